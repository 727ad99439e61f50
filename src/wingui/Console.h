#pragma once
// Where keyburn.exe writes its texts for a terminal (--help, --version, --export and
// mistakes on the command line). A GUI program gets no console of its own: its output
// goes to standard output and error where they were redirected (a file, a pipe), else
// to the console of the program that started it (AttachConsole), else nowhere.

#include <string_view>

namespace kb::wingui {

class Console {
 public:
  // Attaches to the starting program's console when the standard handles lead nowhere.
  Console();

  // Whether Keyburn was started from a console or with its output redirected.
  [[nodiscard]] bool Present() const { return out_ != nullptr || err_ != nullptr; }

  // Writes UTF-8 text, its lines ended with CR LF as Windows programs end them.
  void Out(std::string_view text) const;
  void Err(std::string_view text) const;
  // Writes the bytes as they are: an export's, whose format decides its line ends.
  void OutBytes(std::string_view bytes) const;

  // Lets go of the console attached to, for a program that goes on with its window. The
  // console's Ctrl+C, Ctrl+Break and close belong to the programs it runs (cmd did not
  // wait for Keyburn) and would end Keyburn at once, a card under way with it, unsaved.
  // Output redirected to a file or pipe stays.
  void ReleaseAttached();

 private:
  void* out_ = nullptr;
  void* err_ = nullptr;
  void* attached_ = nullptr;  // the attached console's output, when attached
};

}  // namespace kb::wingui
