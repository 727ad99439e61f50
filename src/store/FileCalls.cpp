#include "store/FileCalls.h"

#include <cerrno>

namespace kb::store::file_calls {

std::error_code LastError() { return {errno, std::generic_category()}; }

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
