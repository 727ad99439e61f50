#pragma once
// The attempts a station has still to send to the serial registry, kept on disk in
// "LineOutbox.csv" in the working directory, so that attempts made while the registry
// was away, or just before the program was killed, reach it later, each once.
//
// Each attempt gets the station's next number when it is added; the registry keeps
// (station, number) unique, so an attempt sent twice (the program died after the
// registry took it, before the file was rewritten) is recorded once.
//
// It also keeps the reservations this working folder made and has not settled, so that
// a station started again after a kill gives back only what it knows no card was sent:
// a reservation of its name that it does not hold may be another process's, or its card
// may carry the serial.
//
// And it keeps the station's identity: sixteen hexadecimal digits drawn when the folder's
// outbox is first made, which tell this station from any other given the same name.
//
// File: UTF-8, CR LF. First line "last_seq=N" (the last number given, kept when the
// file holds no attempt); then "id=" and the identity; then, when any is held, "reserved=" and the reservations as
// SER_1:SER_0 in hexadecimal, separated by blanks ("reserved=0042:1230 0042:1231"); then
// one CSV record per attempt: the number, then the journal's thirteen columns. The file is
// replaced whole (atomically) at every change.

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
  // A file without an identity gets one, written at once.
  void Load(const std::filesystem::path& workDir, const store::WriteStepHook& hook = {});
  // Numbers the attempt (after the highest of the file's and `atLeast`) and writes the
  // file. The attempt is kept in memory whether or not the file could be written.
  store::WriteResult Add(store::JournalEntry entry, std::int64_t atLeast = 0,
                         const store::WriteStepHook& hook = {});
  // The attempts not yet sent, oldest first.
  [[nodiscard]] const std::vector<Attempt>& Waiting() const { return waiting_; }
  // The first `count` attempts reached the registry: they leave the file.
  store::WriteResult Sent(std::size_t count, const store::WriteStepHook& hook = {});
  [[nodiscard]] std::int64_t LastNumber() const { return last_; }
  // The station's identity (see above); drawn and written by Load when the file has none.
  [[nodiscard]] const std::string& Id() const { return id_; }
  [[nodiscard]] const std::string& Problem() const { return problem_; }
  // Whether the last write reached the disk: what the file lacks lives only in memory.
  [[nodiscard]] bool Persisted() const { return persisted_; }
  // Writes the file again when the last write did not reach the disk.
  store::WriteResult Retry(const store::WriteStepHook& hook = {});

  // The reservations this folder holds unsettled, oldest first.
  [[nodiscard]] const std::vector<Serial>& Reserved() const { return reserved_; }
  // A reservation made, or settled (sent to the registry, or left to it as it stands).
  store::WriteResult NoteReserved(Serial serial, const store::WriteStepHook& hook = {});
  store::WriteResult ForgetReserved(const std::vector<Serial>& serials,
                                    const store::WriteStepHook& hook = {});

 private:
  void Read(const std::filesystem::path& workDir);
  store::WriteResult Write(const store::WriteStepHook& hook);

  std::filesystem::path file_;
  std::vector<Attempt> waiting_;
  std::vector<Serial> reserved_;
  std::string id_;
  std::int64_t last_ = 0;
  std::string problem_;
  bool persisted_ = true;
};

}  // namespace kb::line
