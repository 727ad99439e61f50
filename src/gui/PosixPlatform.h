#pragma once
// The Linux program's answers to the launch (app::Platform). Its paths stay the bytes
// the system gave; it is always started in a folder of the user's choosing (a terminal's
// current folder, or the one its menu entry names with --workdir), so it never needs a
// folder of its own under Documents; the system refuses a path that is too long when the
// folder is made, in its own words.

#include "app/Platform.h"

namespace kb::gui {

class PosixPlatform final : public app::Platform {
 public:
  // $HOME, else the home path Qt finds.
  [[nodiscard]] std::filesystem::path HomeFolder() const override;
  [[nodiscard]] bool HasConsole() const override { return true; }
  [[nodiscard]] std::optional<std::filesystem::path> DocumentsFolder() const override {
    return std::nullopt;
  }
  [[nodiscard]] std::string PathTooLong(const std::filesystem::path& /*dir*/) const override {
    return {};
  }
  void PlaceExampleKeys(const std::filesystem::path& /*dir*/) override {}
  [[nodiscard]] std::string SystemMessage(const std::error_code& error) const override {
    return error.message();
  }
  std::error_code Out(std::string_view bytes) override;
  std::ostream& Err() override;
};

}  // namespace kb::gui
