#pragma once
// The attempts a station has still to send to the serial registry, kept on disk in
// "LineOutbox.csv" in the working directory, so that attempts made while the registry
// was away, or just before the program was killed, reach it later, each once.
//
// Each attempt gets the station's next number when it is added; the registry keeps
// (station, number) unique, so an attempt sent twice (the program died after the
// registry took it, before the file said so) is recorded once.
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
// file holds no attempt); then "id=" and the identity; then one line for each change, in
// the order they were made:
//  - an attempt: one CSV record, the number, then the journal's thirteen columns;
//  - "reserved=" and reservations made, as SER_1:SER_0 in hexadecimal, separated by
//    blanks ("reserved=0042:1230 0042:1231");
//  - "released=" and reservations settled, in the same form;
//  - "sent=N": the attempts numbered up to N have reached the registry.
// A change is one line appended, written with one call and flushed to the disk, so that
// an attempt costs the same however many wait. The file is written whole again
// (atomically) with only what is held (the attempts that wait, and the reservations in
// one "reserved=" line) when nothing waits any more, when the lines it holds for nothing
// (sent attempts, settled reservations, "sent=") outnumber the attempts that wait by more
// than kOutboxDeadLines, after a write that failed (the file may hold the start of a
// line) and when Load found its last line cut short. That whole form is the file earlier
// versions wrote at every change: theirs are read as they are and go on from there.
//
// A kill may cut the line being appended short at any byte (and a power cut may leave
// zeros after it). Load keeps every whole line and drops the cut one (nothing of it was
// sent: an attempt goes to the registry only once the file holds it); a number the cut
// line shows is not given again. Anything else that is not of this form (a line in the
// middle, a cut that holds an LF, which no field holds) makes the file one that cannot be
// read whole.
//
// The file holds at most kOutboxMaxBytes. An attempt that would carry it past that is
// kept in memory only, as after a failed write (Persisted() is false), until Sent makes
// room for it; a larger file is not read.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "line/Registry.h"
#include "store/AtomicFile.h"

namespace kb::line {

inline constexpr std::string_view kOutboxFileName = "LineOutbox.csv";

// The largest outbox file: about 600,000 attempts of about 110 bytes.
inline constexpr std::size_t kOutboxMaxBytes = std::size_t{64} * 1024 * 1024;

// The lines the file may hold for nothing beyond as many as wait, before it is written
// whole again: a rewrite costs what waits, paid for by as many lines appended before it.
inline constexpr std::size_t kOutboxDeadLines = 4096;

class Outbox {
 public:
  // Reads the file in `workDir`; a missing file is an empty outbox. A file that cannot
  // be read whole is kept as it is (nothing is numbered over it) and Problem() says so.
  // A file without an identity gets one, and a file whose last line a kill cut short is
  // written whole without it, at once.
  void Load(const std::filesystem::path& workDir, const store::WriteStepHook& hook = {});
  // Numbers the attempt (after the highest of the file's and `atLeast`) and appends it to
  // the file. The attempt is kept in memory whether or not the file could be written.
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
  // Writes the file again, whole, when the last write did not reach the disk.
  store::WriteResult Retry(const store::WriteStepHook& hook = {});
  // Every waiting attempt numbered up to this one is in the file (those after it, when
  // Persisted() is false, live only in memory): these may go to the registry.
  [[nodiscard]] std::int64_t OnDiskThrough() const { return onDiskThrough_; }

  // The reservations this folder holds unsettled, oldest first.
  [[nodiscard]] const std::vector<Serial>& Reserved() const { return reserved_; }
  // A reservation made, or settled (sent to the registry, or left to it as it stands).
  store::WriteResult NoteReserved(Serial serial, const store::WriteStepHook& hook = {});
  store::WriteResult ForgetReserved(const std::vector<Serial>& serials,
                                    const store::WriteStepHook& hook = {});

 private:
  // Reads the file; true when its last line was cut short (and dropped).
  bool Read(const std::filesystem::path& workDir);
  // Records a change whose line is `line`: appended when that can be done, else the whole
  // file written anew.
  store::WriteResult Save(std::string_view line, const store::WriteStepHook& hook);
  store::WriteResult Append(std::string_view line, const store::WriteStepHook& hook);
  store::WriteResult Rewrite(const store::WriteStepHook& hook);
  [[nodiscard]] std::string HeaderText() const;

  std::filesystem::path file_;
  std::vector<Attempt> waiting_;
  // The bytes of each waiting attempt's line, and their sum.
  std::vector<std::size_t> lineBytes_;
  std::size_t waitingBytes_ = 0;
  std::vector<Serial> reserved_;
  std::string id_;
  std::int64_t last_ = 0;
  std::string problem_;
  bool persisted_ = true;
  std::int64_t onDiskThrough_ = 0;
  // The file as this outbox last left it (meaningful while persisted_): its size, and the
  // lines after the identity.
  std::size_t fileBytes_ = 0;
  std::size_t fileLines_ = 0;
};

}  // namespace kb::line
