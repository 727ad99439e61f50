#pragma once
// What the launch asks of the system it runs on: where the user's folders are, whether
// there is a console to report to, the system's limit on a path's length and its words
// for an error, and where a command that needs no window writes. Each program's main()
// supplies one (gui/PosixPlatform for the Linux program, wingui/WorkFolder for
// keyburn.exe), so that every program launches through the same PrepareLaunch.

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <system_error>

namespace kb::app {

class Platform {
 public:
  Platform() = default;
  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;
  virtual ~Platform() = default;

  // The user's home folder, for a leading "~" in --workdir.
  [[nodiscard]] virtual std::filesystem::path HomeFolder() const = 0;

  // Whether the program was started from a console (or with its output redirected): it
  // then works in the current folder. A program started without one (from the Start
  // menu) has no current folder of its own and works in Documents/Keyburn instead.
  [[nodiscard]] virtual bool HasConsole() const = 0;

  // The user's Documents folder; none when the system cannot say where it is.
  [[nodiscard]] virtual std::optional<std::filesystem::path> DocumentsFolder() const = 0;

  // The text that refuses `dir` because a file Keyburn writes in it would pass the
  // system's limit on a path's length; empty when every file fits.
  [[nodiscard]] virtual std::string PathTooLong(const std::filesystem::path& dir) const = 0;

  // Puts the example key file into `dir`, the working folder just made for a start
  // without a console, so that the form of the key file is at hand.
  virtual void PlaceExampleKeys(const std::filesystem::path& dir) = 0;

  // The system's text for an error, in UTF-8.
  [[nodiscard]] virtual std::string SystemMessage(const std::error_code& error) const = 0;

  // Where a command that needs no window writes: its output (bytes as they are) and
  // its problems.
  virtual std::error_code Out(std::string_view bytes) = 0;
  virtual std::ostream& Err() = 0;
};

}  // namespace kb::app
