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
#include <sstream>
#include <string>
#include <system_error>

#include "app/Platform.h"
#include "wingui/Console.h"

namespace kb::wingui {

// The user's Documents known folder; none when the system cannot say where it is.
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

// keyburn.exe's answers to the launch (app::Platform): the known folders above, MAX_PATH,
// the console it was started from (or none), and the system's texts for errors.
class WindowsPlatform final : public app::Platform {
 public:
  // console: where the texts for a terminal go; programFolder: keyburn.exe's own folder,
  // which holds the example key file.
  WindowsPlatform(const Console& console, std::filesystem::path programFolder);
  ~WindowsPlatform() override;

  [[nodiscard]] std::filesystem::path HomeFolder() const override { return ProfileFolder(); }
  [[nodiscard]] bool HasConsole() const override { return console_.Present(); }
  [[nodiscard]] std::optional<std::filesystem::path> DocumentsFolder() const override;
  [[nodiscard]] std::string PathTooLong(const std::filesystem::path& dir) const override {
    return wingui::PathTooLong(dir);
  }
  void PlaceExampleKeys(const std::filesystem::path& dir) override {
    wingui::PlaceExampleKeys(programFolder_, dir);
  }
  [[nodiscard]] std::string SystemMessage(const std::error_code& error) const override {
    return wingui::SystemMessage(error);
  }
  std::error_code Out(std::string_view bytes) override;
  // Collected and written to the console's error output whole when flushed (the launch
  // flushes it once a command has run): a console shows UTF-16, so no character of the
  // UTF-8 text may be cut in two.
  std::ostream& Err() override { return errors_; }

 private:
  class LineBuffer final : public std::stringbuf {
   public:
    explicit LineBuffer(const Console& console) : console_(console) {}
    int sync() override;

   private:
    const Console& console_;
  };

  const Console& console_;
  std::filesystem::path programFolder_;
  LineBuffer errorLines_;
  std::ostream errors_;
};

}  // namespace kb::wingui
