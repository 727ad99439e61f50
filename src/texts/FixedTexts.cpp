#include "texts/FixedTexts.h"

#include <array>

namespace kb::texts {

namespace {

using enum TextKind;

// clang-format off
constexpr std::array kTable{
    // Digits beside the Key1 and Key2 word fields.
    FixedText{"Label3", Caption, 0, "0"}, FixedText{"Label4", Caption, 0, "1"},
    FixedText{"Label5", Caption, 0, "2"}, FixedText{"Label6", Caption, 0, "3"},
    FixedText{"Label7", Caption, 0, "0"}, FixedText{"Label8", Caption, 0, "1"},
    FixedText{"Label9", Caption, 0, "2"}, FixedText{"Label10", Caption, 0, "3"},
    // Word row labels; their hints change with the language.
    FixedText{"Label11", Caption, 0, "Config. word"},
    FixedText{"Label12", Caption, 0, "SER_0"},
    FixedText{"Label13", Caption, 0, "SER_1"},
    FixedText{"Label14", Caption, 0, "USR_0"},
    FixedText{"Label15", Caption, 0, "USR_1"},
    FixedText{"Label16", Caption, 0, "USR_2"},
    FixedText{"Label17", Caption, 0, "USR_3"},
    FixedText{"Label18", Caption, 0, "HOP Code"},
    FixedText{"Label19", Caption, 0, "Reserved"},
    FixedText{"Label20", Caption, 0, "Transport"},
    FixedText{"Label21", Caption, 0, "Code"},
    FixedText{"Label22", Caption, 0, "0"},
    FixedText{"Label23", Caption, 0, "1"},
    FixedText{"Label26", Caption, 0, "Discrim. Cntr."},
    FixedText{"Label34", Caption, 0, "Port"},
    // Buttons; "&" marks the access key. PROGRAM starts in role 0.
    FixedText{"Bprg", Caption, 0, "&PROGRAM"},
    FixedText{"Bdel", Caption, 0, "&DELETE"},
    FixedText{"Bext", Caption, 0, "E&XIT"},
    FixedText{"Bfst", Caption, 0, "&FIRST"},
    FixedText{"Bprr", Caption, 0, "PR&IOR"},
    FixedText{"Bnxt", Caption, 0, "&NEXT"},
    FixedText{"Blst", Caption, 0, "&LAST"},
    FixedText{"Bopn", Caption, 0, "&OPEN"},
    FixedText{"Bsrc", Caption, 0, "&SEARCH"},
    // Serial ports.
    FixedText{"Cpsp", ComboItem, 0, "COM1"}, FixedText{"Cpsp", ComboItem, 1, "COM2"},
    FixedText{"Cpsp", ComboItem, 2, "COM3"}, FixedText{"Cpsp", ComboItem, 3, "COM4"},
    FixedText{"Cpsp", ComboItem, 4, "COM5"}, FixedText{"Cpsp", ComboItem, 5, "COM6"},
    FixedText{"Cpsp", ComboItem, 6, "COM7"}, FixedText{"Cpsp", ComboItem, 7, "COM8"},
    // Built-in key source names; the settings file may supply others.
    FixedText{"Cmc1", ComboItem, 0, "ZORVAN1"}, FixedText{"Cmc1", ComboItem, 1, "ManufAA1"},
    FixedText{"Cmc1", ComboItem, 2, "ManufBB1"}, FixedText{"Cmc1", ComboItem, 3, "ManufCC1"},
    FixedText{"Cmc1", ComboItem, 4, "ManufDD1"},
    FixedText{"Cmc2", ComboItem, 0, "ZORVAN2"}, FixedText{"Cmc2", ComboItem, 1, "ManufAA2"},
    FixedText{"Cmc2", ComboItem, 2, "ManufBB2"}, FixedText{"Cmc2", ComboItem, 3, "ManufCC2"},
    FixedText{"Cmc2", ComboItem, 4, "ManufDD2"},
    // Key generation methods, by method index.
    FixedText{"Ckg1", ComboItem, 0, "Zero Key"}, FixedText{"Ckg1", ComboItem, 1, "Simple"},
    FixedText{"Ckg1", ComboItem, 2, "Normal"}, FixedText{"Ckg1", ComboItem, 3, "Secure XOR"},
    FixedText{"Ckg1", ComboItem, 4, "Secure Decrypted"}, FixedText{"Ckg1", ComboItem, 5, "User1"},
    FixedText{"Ckg2", ComboItem, 0, "Zero Key"}, FixedText{"Ckg2", ComboItem, 1, "Simple"},
    FixedText{"Ckg2", ComboItem, 2, "Normal"}, FixedText{"Ckg2", ComboItem, 3, "User2"},
    // Language box: each language by its own name, and a hint in all three.
    FixedText{"Clan", ComboItem, 0, "English"}, FixedText{"Clan", ComboItem, 1, "Magyar"},
    FixedText{"Clan", ComboItem, 2, "Deutsch"},
    FixedText{"Clan", Hint, 0, "Language - Sprache - Nyelv"},
    // The entry mode radio group has a single blank as its caption.
    FixedText{"RGem", Caption, 0, " "},
};
// clang-format on

constexpr std::array<std::string_view, 3> kProgramCaptions{"&PROGRAM", "&MODIFY", "&RESTART"};

}  // namespace

std::span<const FixedText> FixedTexts() { return kTable; }

const FixedText* FindFixedText(std::string_view control, TextKind kind, int item) {
  for (const FixedText& entry : kTable) {
    if (entry.control == control && entry.kind == kind && entry.item == item) return &entry;
  }
  return nullptr;
}

std::vector<std::string_view> FixedComboItems(std::string_view control) {
  std::vector<std::string_view> items;
  for (const FixedText& entry : kTable) {
    if (entry.control == control && entry.kind == ComboItem) items.push_back(entry.text);
  }
  return items;
}

std::string_view ProgramButtonCaption(int role) {
  if (role < 0 || role >= static_cast<int>(kProgramCaptions.size())) return {};
  return kProgramCaptions[static_cast<std::size_t>(role)];
}

}  // namespace kb::texts
