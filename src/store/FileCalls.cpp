#include "store/FileCalls.h"

#include <cerrno>
#include <string>

namespace kb::store::file_calls {

std::error_code LastError() { return {errno, std::generic_category()}; }

namespace {

class RefusalCategory final : public std::error_category {
 public:
  [[nodiscard]] const char* name() const noexcept override { return "keyburn file"; }
  [[nodiscard]] std::string message(int) const override { return "not a regular file"; }
};

}  // namespace

std::error_code NotRegularFile() {
  static const RefusalCategory category;
  return {1, category};
}

std::error_code OpenFailure(const std::filesystem::path& path) {
  const std::error_code error = LastError();
  if (error == std::errc::no_such_file_or_directory) return error;
  std::error_code ignored;
  const std::filesystem::file_status status = std::filesystem::status(path, ignored);
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
    return NotRegularFile();
  return error;
}

std::error_code WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const long written = WriteSome(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return LastError();
    }
    if (written == 0) return std::make_error_code(std::errc::io_error);
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return {};
}

std::error_code InjectedFailure(const WriteStepHook& hook, WriteStep step,
                                const std::filesystem::path& target) {
  if (!hook) return {};
  const int error = hook(step, target);
  return error == 0 ? std::error_code{} : std::error_code{error, std::generic_category()};
}

}  // namespace kb::store::file_calls
