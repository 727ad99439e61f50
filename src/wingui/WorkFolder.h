#pragma once
// Where keyburn.exe keeps its files. Started from the Start menu (no console, no
// --workdir) it works in Documents\Keyburn, made on the first start with the example
// key file beside it so that the form of HcsKeys.txt is at hand; from a console, in
// the current folder; with --workdir, in the folder named. Never inside the program's
// own folder (Program Files).
//
// Every file name Keyburn writes must fit the system's MAX_PATH with the folder before
// it: a folder too long for that is refused before anything is written.

#include <windows.h>

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

namespace kb::wingui {

// The folder Documents\Keyburn of the user (the Documents known folder); none when
// the system cannot say where Documents is.
[[nodiscard]] std::optional<std::filesystem::path> DocumentsFolder();

// The user's profile folder, for a leading "~" in --workdir.
[[nodiscard]] std::filesystem::path ProfileFolder();

// The system's text for an error, in the user's language (UTF-8).
[[nodiscard]] std::string SystemMessage(const std::error_code& error);

// The longest path Keyburn writes in `dir` ("Journal-2026-12.csv", a workfile name at
// its longest with ".kbw", ...), in UTF-16 characters.
[[nodiscard]] std::size_t LongestPathIn(const std::filesystem::path& dir);

// The text that refuses `dir` because a file in it would pass MAX_PATH; empty when it fits.
[[nodiscard]] std::string PathTooLong(const std::filesystem::path& dir);

// Copies the example key file from the program's folder into `dir` unless one is
// there already (nothing when the program's folder holds none).
void PlaceExampleKeys(const std::filesystem::path& programFolder, const std::filesystem::path& dir);

}  // namespace kb::wingui
