#include "texts/ControlCaptions.h"

namespace kb::texts {
namespace {

constexpr std::array<std::string_view, kLanguageCount> kNoGroup{};
constexpr std::array<std::string_view, kLanguageCount> kKey1{"Key1 word", "Key1 szó", "Key1 Wort"};
constexpr std::array<std::string_view, kLanguageCount> kKey2{"Key2 word", "Key2 szó", "Key2 Wort"};
constexpr std::array<std::string_view, kLanguageCount> kTransport{
    "Transport Code", "Transport Code", "Transport Code"};

// clang-format off
constexpr std::array kTable{
    // DATA TO PROGRAM: the word rows.
    ControlCaption{"Edsc", "Label26", "Label24", kNoGroup},
    ControlCaption{"Encw", "Label11", "Label24", kNoGroup},
    ControlCaption{"Ens1", "Label13", "Label24", kNoGroup},
    ControlCaption{"Ens0", "Label12", "Label24", kNoGroup},
    ControlCaption{"Enu3", "Label17", "Label24", kNoGroup},
    ControlCaption{"Enu2", "Label16", "Label24", kNoGroup},
    ControlCaption{"Enu1", "Label15", "Label24", kNoGroup},
    ControlCaption{"Enu0", "Label14", "Label24", kNoGroup},
    ControlCaption{"Ehop", "Label18", "Label24", kNoGroup},
    ControlCaption{"Eres", "Label19", "Label24", kNoGroup},
    // DATA TO PROGRAM: the key words and the transport code, by the digit beside them.
    ControlCaption{"Ek13", "Label6", "Label24", kKey1},
    ControlCaption{"Ek12", "Label5", "Label24", kKey1},
    ControlCaption{"Ek11", "Label4", "Label24", kKey1},
    ControlCaption{"Ek10", "Label3", "Label24", kKey1},
    ControlCaption{"Ek23", "Label10", "Label24", kKey2},
    ControlCaption{"Ek22", "Label9", "Label24", kKey2},
    ControlCaption{"Ek21", "Label8", "Label24", kKey2},
    ControlCaption{"Ek20", "Label7", "Label24", kKey2},
    ControlCaption{"Eot1", "Label23", "Label24", kTransport},
    ControlCaption{"Eot0", "Label22", "Label24", kTransport},
    // CURRENT DATA: the same row labels, on the other side.
    ControlCaption{"Eocw", "Label11", "Label25", kNoGroup},
    ControlCaption{"Eos1", "Label13", "Label25", kNoGroup},
    ControlCaption{"Eos0", "Label12", "Label25", kNoGroup},
    ControlCaption{"Eou3", "Label17", "Label25", kNoGroup},
    ControlCaption{"Eou2", "Label16", "Label25", kNoGroup},
    ControlCaption{"Eou1", "Label15", "Label25", kNoGroup},
    ControlCaption{"Eou0", "Label14", "Label25", kNoGroup},
    // Boxes and panels under their labels.
    ControlCaption{"Cpsp", "Label34", "", kNoGroup},
    ControlCaption{"Clan", "Label30", "", kNoGroup},
    ControlCaption{"Cmc1", "Label1", "", kNoGroup},
    ControlCaption{"Ckg1", "Label27", "", kNoGroup},
    ControlCaption{"Cmc2", "Label2", "", kNoGroup},
    ControlCaption{"Ckg2", "Label28", "", kNoGroup},
    ControlCaption{"Sdsn", "Label29", "", kNoGroup},
    ControlCaption{"Pdat", "Label31", "", kNoGroup},
    ControlCaption{"Ptim", "Label32", "", kNoGroup},
    ControlCaption{"Pcdn", "Label33", "", kNoGroup},
};
// clang-format on

}  // namespace

std::span<const ControlCaption> ControlCaptions() { return kTable; }

const ControlCaption* FindControlCaption(std::string_view control) {
  for (const ControlCaption& entry : kTable) {
    if (entry.control == control) return &entry;
  }
  return nullptr;
}

}  // namespace kb::texts
