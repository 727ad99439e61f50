#pragma once
// Workfile names: the one rule every name must pass (typed into the workfile box or
// read from a settings file), and the paths of a workfile's two files. Names are UTF-8
// in memory; a name is also written into the Windows-1250 settings file, so it may
// only hold characters that code page has.

#include <filesystem>
#include <string>
#include <string_view>

namespace kb::store {

// A workfile name holds at most this many characters.
inline constexpr std::size_t kWorkfileNameLength = 20;

// The first `count` characters (not bytes) of a UTF-8 text.
[[nodiscard]] std::string CutWorkfileName(std::string_view name,
                                          std::size_t count = kWorkfileNameLength);

// Why a name cannot be a workfile name.
enum class NameProblem {
  None,                // the name is a good workfile name
  Empty,               // its files would be the hidden ".kbw" and ".bak"
  TooLong,             // more than kWorkfileNameLength characters
  ForbiddenCharacter,  // < > : " / \ | ? * '.' or a control character: Windows forbids
                       // the first nine in file names, '.' would hide the name from the
                       // workfile list (which cuts names at their first '.'), and control
                       // characters are invisible
  OuterBlank,          // a blank at the start or the end (Windows drops trailing ones)
  LeadingDash,         // would read as an option to command-line tools
  NotInCodePage,       // a character Windows-1250 lacks: the settings file could not
                       // hold the name, and two names would end up as one
  SettingsFile,        // its ".bak" or ".kbw" is one of the settings files
  DeviceName,          // CON, PRN, AUX, NUL, COM1..9, LPT1..9, CONIN$, CONOUT$ (any case)
};

[[nodiscard]] NameProblem CheckWorkfileName(std::string_view name);

[[nodiscard]] inline bool IsValidWorkfileName(std::string_view name) {
  return CheckWorkfileName(name) == NameProblem::None;
}

// The path of one of the workfile's files: dir / (name + extension), extension ".kbw" or
// ".bak". On Windows the name is the file's Unicode name. On other systems the file
// name on disk is the name's UTF-8; a file of an earlier installation spelt in
// Windows-1250 bytes is used when it exists and the UTF-8 spelling does not.
[[nodiscard]] std::filesystem::path WorkfilePath(const std::filesystem::path& dir,
                                                 std::string_view name, std::string_view extension);

// Whether two workfile names are the same ignoring letter case: the letters of
// Windows-1250 (A-Z and the accented ones) in either case are the same; a name with a
// character outside Windows-1250 matches only itself.
[[nodiscard]] bool SameNameIgnoringCase(std::string_view a, std::string_view b);

}  // namespace kb::store
