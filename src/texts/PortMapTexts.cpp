#include "texts/PortMapTexts.h"

#include <algorithm>
#include <array>

#include "texts/Placeholders.h"

namespace kb::texts {
namespace {

using Row = std::array<std::string_view, kLanguageCount>;  // English, Hungarian, German

std::string_view In(const Row& row, Language language) { return row[LanguageColumn(language)]; }

Row WhyRow(PortMapText why) {
  switch (why) {
    case PortMapText::NotAPortName:
      return {"not a port name COM1..COM16", "nem portnév (COM1..COM16)",
              "kein Portname COM1..COM16"};
    case PortMapText::NoDevice:
      return {"no device after the port name", "a portnév után nincs eszköz",
              "kein Gerät nach dem Portnamen"};
    case PortMapText::NotAbsolute:
      return {"the device is not an absolute path", "az eszköz nem abszolút útvonal",
              "das Gerät ist kein absoluter Pfad"};
    case PortMapText::GivenTwice:
      return {"%s is already given on an earlier line", "a(z) %s egy korábbi sorban már szerepel",
              "%s steht schon in einer früheren Zeile"};
    case PortMapText::NotAFile: return {"not a file", "nem fájl", "keine Datei"};
    case PortMapText::Unreadable:
      return {"the file cannot be read", "a fájl nem olvasható", "die Datei ist nicht lesbar"};
    case PortMapText::TooLarge:
      return {"too large for a port map", "túl nagy egy porttérképhez",
              "zu groß für eine Portzuordnung"};
  }
  return {};
}

constexpr Row kOneLineIgnored = {"Ports.txt: 1 line ignored", "Ports.txt: 1 sor kihagyva",
                                 "Ports.txt: 1 Zeile ignoriert"};
constexpr Row kLinesIgnored = {"Ports.txt: %d lines ignored", "Ports.txt: %d sor kihagyva",
                               "Ports.txt: %d Zeilen ignoriert"};
constexpr Row kUnreadable = {"Ports.txt cannot be read", "A Ports.txt nem olvasható",
                             "Ports.txt nicht lesbar"};
constexpr Row kHintLine = {"line %d: ", "%d. sor: ", "Zeile %d: "};
constexpr Row kMoreLines = {"and %d more", "és még %d", "und %d weitere"};

// The line as written, fit for one line of a hint: control characters (a tab, a
// stray carriage return) as blanks, and cut after kPortMapHintWidth characters.
std::string Quoted(std::string_view line) {
  std::string out;
  std::size_t characters = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const auto byte = static_cast<unsigned char>(line[i]);
    const bool continuation = (byte & 0xC0U) == 0x80U;
    if (!continuation && characters++ == kPortMapHintWidth) {
      out += "\u2026";  // an ellipsis: the line goes on
      break;
    }
    out += byte < 0x20U || byte == 0x7FU ? ' ' : line[i];
  }
  return out;
}

}  // namespace

std::string PortMapIgnoredText(Language language, std::size_t count) {
  if (count == 1) return std::string(In(kOneLineIgnored, language));
  return FillPlaceholders(In(kLinesIgnored, language), {{'d', std::to_string(count)}});
}

std::string PortMapUnreadableText(Language language) {
  return std::string(In(kUnreadable, language));
}

std::string PortMapIgnoredHint(Language language, const std::vector<IgnoredPortLine>& lines) {
  std::string hint = PortMapIgnoredText(language, lines.size());
  const std::size_t shown = std::min(lines.size(), kPortMapHintLines);
  for (std::size_t i = 0; i < shown; ++i) {
    const IgnoredPortLine& line = lines[i];
    hint += '\n';
    hint += FillPlaceholders(In(kHintLine, language), {{'d', std::to_string(line.line)}});
    hint += Quoted(line.text);
    hint += " (" + FillPlaceholders(In(WhyRow(line.why), language), {{'s', line.port}}) + ")";
  }
  if (lines.size() > shown)
    hint += '\n' + FillPlaceholders(In(kMoreLines, language),
                                    {{'d', std::to_string(lines.size() - shown)}});
  return hint;
}

std::string PortMapUnreadableHint(Language language, PortMapText why,
                                  std::string_view systemReason) {
  const std::string reason =
      systemReason.empty() ? std::string(In(WhyRow(why), language)) : std::string(systemReason);
  return PortMapUnreadableText(language) + ": " + reason;
}

}  // namespace kb::texts
