// Every entry into and exit from a function of the core while a route is traced: the
// core is compiled with -finstrument-functions, which calls these two hooks. Each event
// is kept as its function's offset in the program (so addr2line can name the function
// and its file) in plain arrays: no code here may itself be instrumented, or the hooks
// would call themselves.
#include "route/TraceHook.h"

#include <dlfcn.h>

#include <cstdint>
#include <cstdio>

namespace {

constexpr long kMaxEvents = 4'000'000;
bool tracing = false;
long count = 0;
std::uintptr_t programBase = 0;
std::uintptr_t offsets[kMaxEvents];
char kinds[kMaxEvents];

__attribute__((no_instrument_function)) void Record(char kind, void* function) {
  if (!tracing || count >= kMaxEvents) return;
  if (programBase == 0) {
    Dl_info info{};
    if (dladdr(function, &info) == 0) return;
    programBase = reinterpret_cast<std::uintptr_t>(info.dli_fbase);
  }
  kinds[count] = kind;
  offsets[count++] = reinterpret_cast<std::uintptr_t>(function) - programBase;
}

}  // namespace

extern "C" {
__attribute__((no_instrument_function)) void __cyg_profile_func_enter(void* function, void*) {
  Record('>', function);
}
__attribute__((no_instrument_function)) void __cyg_profile_func_exit(void* function, void*) {
  Record('<', function);
}
}

namespace kb::route {

void StartTrace() {
  count = 0;
  tracing = true;
}

bool StopTrace(const char* file) {
  tracing = false;
  std::FILE* out = std::fopen(file, "w");
  if (out == nullptr) return false;
  for (long i = 0; i < count; ++i)
    std::fprintf(out, "%c %lx\n", kinds[i], static_cast<unsigned long>(offsets[i]));
  const bool whole = count < kMaxEvents;
  return std::fclose(out) == 0 && whole;
}

}  // namespace kb::route
