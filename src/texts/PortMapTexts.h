#pragma once
// What the message panel says about the port map file Ports.txt, in English,
// Hungarian and German: one short panel text that fits the panel (how many lines were
// ignored, or that the file cannot be read), and a hint that stays readable however
// long the file is: at most kPortMapHintLines ignored lines, each cut to
// kPortMapHintWidth characters, then how many more there are.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "texts/Language.h"

namespace kb::texts {

// Why a line or the file was not taken. Kinds follow programmer::PortMapProblem and
// programmer::PortMapReadError by name, so texts/ needs no programmer/ header.
enum class PortMapText {
  NotAPortName,  // not COM1..COM16
  NoDevice,      // nothing after the port name
  NotAbsolute,   // the device is not an absolute path
  GivenTwice,    // "%s": the port, given on an earlier line
  NotAFile,      // the file is a folder or a device
  Unreadable,    // the file cannot be read
  TooLarge,      // too large for a port map
};

struct IgnoredPortLine {
  int line = 0;           // 1-based
  std::string_view text;  // the line as written
  PortMapText why = PortMapText::NotAPortName;
  std::string_view port;  // for GivenTwice: the port's name
};

inline constexpr std::size_t kPortMapHintLines = 10;
inline constexpr std::size_t kPortMapHintWidth = 60;

// The panel text for `count` ignored lines: "Ports.txt: 5 lines ignored".
[[nodiscard]] std::string PortMapIgnoredText(Language language, std::size_t count);

// The panel text for a file that cannot be read: "Ports.txt cannot be read".
[[nodiscard]] std::string PortMapUnreadableText(Language language);

// The hint for ignored lines: the panel text, then one line per ignored line
// ("line 3: COM9 /dev/x (not a port name COM1..COM16)") up to kPortMapHintLines, then
// "and N more".
[[nodiscard]] std::string PortMapIgnoredHint(Language language,
                                             const std::vector<IgnoredPortLine>& lines);

// The hint for a file that cannot be read: the panel text and why, in the system's own
// words when it gave them.
[[nodiscard]] std::string PortMapUnreadableHint(Language language, PortMapText why,
                                                std::string_view systemReason);

}  // namespace kb::texts
