#pragma once
// Workfile names: their length, which names are safe to use as file names, and the
// paths of a workfile's two files. Names are UTF-8 in memory; on disk they are spelt
// in Windows-1250, the code page of the files of earlier installations.

#include <filesystem>
#include <string>
#include <string_view>

namespace kb::store {

// A workfile name holds at most this many characters.
inline constexpr std::size_t kWorkfileNameLength = 20;

// The first `count` characters (not bytes) of a UTF-8 text.
[[nodiscard]] std::string CutWorkfileName(std::string_view name,
                                          std::size_t count = kWorkfileNameLength);

// False for a name that could reach outside the working directory or name a device
// instead of a file: one holding '/', '\', ':' (a drive such as "C:"), ".." or a
// control character (U+0000..U+001F, U+007F, U+0080..U+009F), or whose part before the
// first '.' is, ignoring letter case and trailing blanks, a Windows device name (CON,
// PRN, AUX, NUL, COM1..COM9, LPT1..LPT9, CONIN$, CONOUT$). Every other name is safe,
// the empty name included (its files are ".kbw" and ".bak").
[[nodiscard]] bool IsSafeWorkfileName(std::string_view name);

// dir / (the name in Windows-1250 followed by `extension`), e.g. ".kbw" or ".bak".
[[nodiscard]] std::filesystem::path WorkfilePath(const std::filesystem::path& dir,
                                                 std::string_view name, std::string_view extension);

// Whether two workfile names are the same ignoring letter case: the letters of
// Windows-1250 (A-Z and the accented ones) in either case are the same; a name with a
// character outside Windows-1250 matches only itself.
[[nodiscard]] bool SameNameIgnoringCase(std::string_view a, std::string_view b);

}  // namespace kb::store
