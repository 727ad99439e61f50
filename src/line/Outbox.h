#pragma once
// The attempts a station has still to send to the serial registry, kept on disk in
// "LineOutbox.csv" in the working directory, so that attempts made while the registry
// was away, or just before the program was killed, reach it later, each once.
//
// Each attempt gets the station's next number when it is added; the registry keeps
// (station, number) unique, so an attempt sent twice (the program died after the
// registry took it, before the file was rewritten) is recorded once.
//
// File: UTF-8, CR LF. First line "last_seq=N" (the last number given, kept when the
// file holds no attempt), then one CSV record per attempt: the number, then the journal's
// thirteen columns. The file is replaced whole (atomically) at every change.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "line/Registry.h"
#include "store/AtomicFile.h"

namespace kb::line {

inline constexpr std::string_view kOutboxFileName = "LineOutbox.csv";

class Outbox {
 public:
  // Reads the file in `workDir`; a missing file is an empty outbox. A file that cannot
  // be read whole is kept as it is (nothing is numbered over it) and Problem() says so.
  void Load(const std::filesystem::path& workDir);
  // Numbers the attempt (after the highest of the file's and `atLeast`) and writes the
  // file. The attempt is kept in memory whether or not the file could be written.
  store::WriteResult Add(store::JournalEntry entry, std::int64_t atLeast = 0,
                         const store::WriteStepHook& hook = {});
  // The attempts not yet sent, oldest first.
  [[nodiscard]] const std::vector<Attempt>& Waiting() const { return waiting_; }
  // The first `count` attempts reached the registry: they leave the file.
  store::WriteResult Sent(std::size_t count, const store::WriteStepHook& hook = {});
  [[nodiscard]] std::int64_t LastNumber() const { return last_; }
  [[nodiscard]] const std::string& Problem() const { return problem_; }

 private:
  store::WriteResult Write(const store::WriteStepHook& hook);

  std::filesystem::path file_;
  std::vector<Attempt> waiting_;
  std::int64_t last_ = 0;
  std::string problem_;
};

}  // namespace kb::line
