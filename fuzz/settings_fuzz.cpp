// The start settings reader on arbitrary file bytes.
//
// Properties:
//  - reading never fails; no name holds a line end; the workfile name has at most 20
//    characters;
//  - saving what was read and reading that back gives the same content, and saving it
//    again gives the same bytes;
//  - decoding gives every choice within its list and word texts of four accepted
//    characters;
//  - encoding the decoded choices back into the record turns each character that was not
//    accepted into its replacement and keeps every other one (the header and the spare
//    character always), decodes to the same choices, and a second encoding changes
//    nothing;
//  - the replaced choices are exactly the choice characters that encoding changes, each
//    with the item the encoding writes;
//  - a file that has the form of a settings file holds only digits where choices are
//    replaced, and saved again as read, or with its choices put through the controls,
//    it still has the form.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "store/SettingsFile.h"

namespace {

using kb::store::CheckStartFile;
using kb::store::SettingsChoices;
using kb::store::SettingsFileContent;
using kb::store::SettingsRecord;

bool SameContent(const SettingsFileContent& a, const SettingsFileContent& b) {
  return a.record == b.record && a.key1Names == b.key1Names && a.key2Names == b.key2Names &&
         a.workfileName == b.workfileName;
}

bool NoLineEnd(const std::string& name) { return name.find_first_of("\r\n") == std::string::npos; }

// Characters of a UTF-8 text: every byte that does not continue a sequence.
std::size_t Utf8Length(std::string_view text) {
  std::size_t count = 0;
  for (const char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  return count;
}

bool IsWordChar(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || c == 'X'; }

void CheckChoices(const SettingsChoices& choices) {
  FUZZ_CHECK(choices.language >= 0 && choices.language <= 2);
  FUZZ_CHECK(choices.port >= 0 && choices.port <= 7);
  FUZZ_CHECK(choices.source1 >= 0 && choices.source1 <= 4);
  FUZZ_CHECK(choices.method1 >= 0 && choices.method1 <= 4);
  FUZZ_CHECK(choices.source2 >= 0 && choices.source2 <= 4);
  FUZZ_CHECK(choices.method2 >= 0 && choices.method2 <= 3);
  FUZZ_CHECK(choices.entryMode >= 0 && choices.entryMode <= 2);
  for (const std::string& word : choices.words) {
    FUZZ_CHECK(word.size() == 4);
    for (const char c : word) FUZZ_CHECK(IsWordChar(c));
  }
}

// The character a record position holds after its decoded value is encoded back.
char ReencodedChar(std::size_t i, char c) {
  // Language, port, Key1 source and method, Key2 source and method, entry mode.
  constexpr char kLastAccepted[] = {'2', '7', '4', '4', '4', '3', '2'};
  constexpr char kReplacement[] = {'2', '0', '0', '1', '0', '0', '1'};
  if (i < 30 || i == 39) return c;
  if (i < 37) return c >= '0' && c <= kLastAccepted[i - 30] ? c : kReplacement[i - 30];
  if (i < 39) return c == '1' ? '1' : '0';
  return IsWordChar(c) ? c : '0';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  const SettingsFileContent content = kb::store::ReadStartFile(bytes);
  for (const auto& name : content.key1Names) FUZZ_CHECK(NoLineEnd(name));
  for (const auto& name : content.key2Names) FUZZ_CHECK(NoLineEnd(name));
  FUZZ_CHECK(NoLineEnd(content.workfileName));
  FUZZ_CHECK(Utf8Length(content.workfileName) <= 20);

  const std::string saved = kb::store::WriteSettingsFile(content);
  const SettingsFileContent reread = kb::store::ReadStartFile(saved);
  FUZZ_CHECK(SameContent(reread, content));
  FUZZ_CHECK(kb::store::WriteSettingsFile(reread) == saved);

  const SettingsChoices choices = kb::store::DecodeSettings(content.record);
  CheckChoices(choices);

  SettingsRecord encoded = content.record;
  kb::store::EncodeSettings(encoded, choices);
  for (std::size_t i = 0; i < encoded.size(); ++i)
    FUZZ_CHECK(encoded[i] == ReencodedChar(i, content.record[i]));
  FUZZ_CHECK(kb::store::DecodeSettings(encoded) == choices);
  SettingsRecord again = encoded;
  kb::store::EncodeSettings(again, choices);
  FUZZ_CHECK(again == encoded);

  const auto replaced = kb::store::ReplacedChoices(content.record);
  std::size_t next = 0;
  for (std::size_t i = 30; i < 39; ++i) {
    if (encoded[i] == content.record[i]) continue;
    FUZZ_CHECK(next < replaced.size());
    FUZZ_CHECK(replaced[next].column == i - 29);
    FUZZ_CHECK(replaced[next].character == content.record[i]);
    FUZZ_CHECK(replaced[next].used == encoded[i] - '0');
    ++next;
  }
  FUZZ_CHECK(next == replaced.size());

  constexpr auto kTaken = kb::store::StartFileFault::None;
  if (CheckStartFile(bytes).fault == kTaken) {
    for (const auto& choice : replaced)
      FUZZ_CHECK(choice.character >= '0' && choice.character <= '9');
    FUZZ_CHECK(CheckStartFile(saved).fault == kTaken);
    SettingsFileContent applied = content;
    applied.record = encoded;
    FUZZ_CHECK(CheckStartFile(kb::store::WriteSettingsFile(applied)).fault == kTaken);
  }
  return 0;
}
