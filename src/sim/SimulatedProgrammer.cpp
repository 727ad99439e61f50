#include "sim/SimulatedProgrammer.h"

#include <algorithm>

#include "card/CardImage.h"
#include "programmer/Protocol.h"

namespace kb::sim {

namespace {

namespace cmd = programmer::command;
namespace rep = programmer::reply;

// Words travel low byte first: bytes 34 12 (hex) give 0x1234. The index is not checked, so the
// caller must know that both bytes are there.
std::uint16_t WordAt(const std::vector<std::uint8_t>& bytes, std::size_t index) {
  return static_cast<std::uint16_t>(bytes[2 * index] | (bytes[2 * index + 1] << 8));
}

void AppendWord(std::vector<std::uint8_t>& bytes, std::uint16_t word) {
  bytes.push_back(static_cast<std::uint8_t>(word & 0xFF));
  bytes.push_back(static_cast<std::uint8_t>(word >> 8));
}

constexpr std::size_t Index(int word) { return static_cast<std::size_t>(word); }

// Appends to a history, forgetting the oldest entries beyond the limit (in
// batches, so appending stays cheap).
template <typename T>
void Remember(std::vector<T>& history, const T& entry) {
  // With a limit of 100, for example, the 200 entries present are cut to the newest 99, and the
  // new one makes 100. Between cuts the history may therefore grow to twice the limit.
  if (history.size() >= 2 * SimulatedProgrammer::kHistoryLimit)
    history.erase(
        history.begin(),
        history.end() - static_cast<std::ptrdiff_t>(SimulatedProgrammer::kHistoryLimit) + 1);
  history.push_back(entry);
}

}  // namespace

int SimulatedProgrammer::ProcessingMs(char command) {
  switch (command) {
    case cmd::kIdentify: return kIdentifyMs;
    case cmd::kReadKeyTable: return kReadKeyTableMs;
    case cmd::kPollCard: return kPollCardMs;
    case cmd::kReadCard: return kReadCardMs;
    case cmd::kProgramCard: return kProgramCardMs;
    case cmd::kDeleteCard: return kDeleteCardMs;
    case cmd::kModifyCard: return kModifyCardMs;
    case cmd::kStoreKeyTable: return kStoreKeyTableMs;
    default: return 0;
  }
}

int SimulatedProgrammer::WorkingMs(char command) const {
  return workingMs_[static_cast<unsigned char>(command)].value_or(ProcessingMs(command));
}

void SimulatedProgrammer::SetWorkingMs(char command, int ms) {
  Update();
  workingMs_[static_cast<unsigned char>(command)] = std::max(0, ms);
}

SimulatedProgrammer::SimulatedProgrammer(controls::Clock& clock)
    : clock_(clock), keyTable_(kFactoryKeyTable) {}

// --- The wire ------------------------------------------------------------------

void SimulatedProgrammer::ReceiveFromHost(std::span<const std::uint8_t> bytes) {
  Update();
  if (bytes.empty()) return;
  const std::int64_t start = std::max(NowUs(), hostLineFreeUs_);
  std::int64_t k = 0;
  for (const std::uint8_t byte : bytes) {
    ++k;
    if (hostLog_.size() == kHostLogLimit) hostLog_.pop_front();
    hostLog_.push_back(byte);
    // Bytes that arrive while the device is held in reset are lost.
    if (Running()) toDevice_.push_back({start + ByteOffsetUs(k), byte});
  }
  hostLineFreeUs_ = start + ByteOffsetUs(k);
}

std::vector<std::uint8_t> SimulatedProgrammer::TakeHostBytes() {
  std::vector<std::uint8_t> bytes(hostLog_.begin(), hostLog_.end());
  hostLog_.clear();
  return bytes;
}

int SimulatedProgrammer::TakeForHost(std::span<std::uint8_t> buffer) {
  Update();
  const std::int64_t now = NowUs();
  std::size_t count = 0;
  // The queue is in time order, so the first byte that has not arrived yet ends the search.
  while (count < buffer.size() && !toHost_.empty() && toHost_.front().atUs <= now) {
    buffer[count++] = toHost_.front().byte;
    toHost_.pop_front();
  }
  return static_cast<int>(count);
}

int SimulatedProgrammer::ReadableCount() {
  Update();
  const std::int64_t now = NowUs();
  return static_cast<int>(std::count_if(toHost_.begin(), toHost_.end(),
                                        [now](const TimedByte& b) { return b.atUs <= now; }));
}

// Also discards reply bytes still on their way, but not work in progress, whose reply arrives
// later as usual.
void SimulatedProgrammer::DropHostQueue() {
  Update();
  toHost_.clear();
}

void SimulatedProgrammer::SetHostLines(bool dtrOn, bool rtsOn) {
  Update();
  // Setting the lines to the state they already have must leave no history entry and must not
  // disturb a command under way.
  if (dtrOn == dtrOn_ && rtsOn == rtsOn_) return;
  const bool wasRunning = Running();
  dtrOn_ = dtrOn;
  rtsOn_ = rtsOn;
  Remember(lineHistory_, LineChange{clock_.NowMs(), dtrOn_, rtsOn_});
  // Only the step from running to held clears the exchange; changes while already held have
  // nothing new to reset.
  if (wasRunning && !Running()) Reset(NowUs());
  Notify();
}

programmer::ModemStatus SimulatedProgrammer::ModemInputs() const {
  return {static_cast<std::uint8_t>(faults_.activeModemLines & programmer::kModemAllInputs)};
}

// --- Card slot, key table, faults ------------------------------------------------

void SimulatedProgrammer::InsertBlankCard() { InsertCard(ChipWords{}); }

void SimulatedProgrammer::InsertCard(const ChipWords& words) {
  Update();
  card_ = words;
  Notify();
}

void SimulatedProgrammer::RemoveCard() {
  Update();
  card_.reset();
  Notify();
}

void SimulatedProgrammer::SetKeyTable(const KeyTableWords& words) {
  Update();
  keyTable_ = words;
  Notify();
}

void SimulatedProgrammer::SetFaults(const Faults& faults) {
  Update();
  faults_ = faults;
  Notify();
}

// Goes straight to the line, so the reply faults do not alter it; if a reply is still being sent,
// the byte follows it.
void SimulatedProgrammer::SendStrayByte(std::uint8_t byte) {
  Update();
  Transmit({byte}, NowUs());
}

// --- Working ---------------------------------------------------------------------

void SimulatedProgrammer::Update() {
  // Guards against re-entry while the loop runs. Changes made meanwhile are only noted, and the
  // observer is called once at the end, when the state is settled and it may call back in.
  if (updating_) return;
  updating_ = true;
  const std::int64_t now = NowUs();
  for (;;) {
    if (work_) {
      if (work_->dueUs > now) break;
      const Work done = std::move(*work_);
      work_.reset();
      // The device becomes free when the work was due, not when this call happened to notice it,
      // so the timing does not depend on how often the host polls.
      freeAtUs_ = done.dueUs;
      Finish(done);
      continue;
    }
    if (toDevice_.empty() || toDevice_.front().atUs > now) break;
    const TimedByte next = toDevice_.front();
    toDevice_.pop_front();
    // A byte that arrived during work is handled once the work ends: arriving at 10 ms with work
    // due at 50 ms, it counts as taken at 50 ms.
    TakeByte(next.byte, std::max(next.atUs, freeAtUs_));
  }
  updating_ = false;
  if (changed_) {
    changed_ = false;
    if (observer_) observer_();
  }
}

void SimulatedProgrammer::Notify() {
  if (updating_) {
    changed_ = true;
    return;
  }
  if (observer_) observer_();
}

// While a frame is being collected, a byte within the time limit, counted from the command,
// belongs to it whatever its value. A later byte drops the frame and is then itself examined as a
// possible command letter.
void SimulatedProgrammer::TakeByte(std::uint8_t byte, std::int64_t atUs) {
  if (receiving_) {
    if (atUs - receiving_->startUs <= std::int64_t{kFrameTimeoutMs} * 1000) {
      receiving_->frame.push_back(byte);
      const auto length =
          static_cast<std::size_t>(programmer::FrameLengthAfter(receiving_->command));
      if (receiving_->frame.size() == length) {
        Receiving complete = std::move(*receiving_);
        receiving_.reset();
        StartWork(complete.command, std::move(complete.frame), atUs);
      }
      return;
    }
    receiving_.reset();  // the frame never came: forget the command
  }
  const auto command = static_cast<char>(byte);
  if (programmer::ReplyLength(command) == 0) return;  // not a command letter
  Remember(commands_, CommandRecord{atUs / 1000, command});
  if (programmer::FrameLengthAfter(command) == 0)
    StartWork(command, {}, atUs);
  else
    receiving_ = Receiving{command, atUs, {}};
}

void SimulatedProgrammer::StartWork(char command, std::vector<std::uint8_t> frame,
                                    std::int64_t atUs) {
  const std::int64_t delayMs = WorkingMs(command) + std::max(0, faults_.lateByMs);
  work_ = Work{command, std::move(frame), atUs + delayMs * 1000};
}

void SimulatedProgrammer::Finish(const Work& work) { Reply(Answer(work), work.dueUs); }

std::vector<std::uint8_t> SimulatedProgrammer::Answer(const Work& work) {
  switch (work.command) {
    case cmd::kIdentify: return IdentificationReply();
    case cmd::kReadKeyTable: return KeyTableReply();
    case cmd::kPollCard: return {card_ ? rep::kCardPresent : rep::kCardAbsent};
    case cmd::kReadCard: return CardDataReply();
    default: break;
  }
  if (work.command == cmd::kProgramCard || work.command == cmd::kModifyCard) {
    // The serial number stands at the same place in both frames: SER_0, then SER_1.
    const std::size_t ser0At = work.command == cmd::kProgramCard ? Index(card::word::Ser0) : 1;
    CardWrite write{work.dueUs / 1000, static_cast<char>(work.command), WordAt(work.frame, ser0At),
                    WordAt(work.frame, ser0At + 1), false};
    std::uint8_t result = 0;
    if (faults_.forcedResult)
      result = *faults_.forcedResult;
    else
      result = work.command == cmd::kProgramCard ? ProgramCard(work.frame) : ModifyCard(work.frame);
    write.written = !faults_.forcedResult && result == rep::kDone;
    cardWrites_.push_back(write);
    return {result};
  }
  if (faults_.forcedResult) return {*faults_.forcedResult};
  switch (work.command) {
    case cmd::kDeleteCard: return {DeleteCard(work.frame)};
    case cmd::kStoreKeyTable: return {StoreKeyTable(work.frame)};
    default: return {};
  }
}

std::vector<std::uint8_t> SimulatedProgrammer::IdentificationReply() const {
  std::string text(
      faults_.identificationText.value_or(std::string(programmer::kIdentificationText)));
  // Padding or cutting to the standard length keeps the version words at their fixed place, even
  // with a text of another length.
  text.resize(programmer::kIdentificationText.size(), ' ');
  std::vector<std::uint8_t> bytes(text.begin(), text.end());
  const std::array<std::uint16_t, 2> versions =
      faults_.versionWords.value_or(std::array<std::uint16_t, 2>{
          programmer::kProtocolVersionWord1, programmer::kProtocolVersionWord2});
  AppendWord(bytes, versions[0]);
  AppendWord(bytes, versions[1]);
  return bytes;
}

std::vector<std::uint8_t> SimulatedProgrammer::KeyTableReply() const {
  std::vector<std::uint8_t> bytes;
  std::uint16_t sum = 0;
  for (const std::uint16_t word : keyTable_) {
    AppendWord(bytes, word);
    // The sum wraps at 16 bits: 0xFFFF plus 2 gives 1. The checksum fault spoils only this sum,
    // while the key words stay correct.
    sum = static_cast<std::uint16_t>(sum + word);
  }
  if (faults_.badKeyTableChecksum) sum = static_cast<std::uint16_t>(sum + 1);
  AppendWord(bytes, sum);
  return bytes;
}

std::vector<std::uint8_t> SimulatedProgrammer::CardDataReply() const {
  namespace w = card::word;
  std::vector<std::uint8_t> bytes;
  // With no card the reading lines float high.
  const ChipWords words = card_.value_or([] {
    ChipWords all{};
    all.fill(0xFFFF);
    return all;
  }());
  int position = 0;
  for (const int index :
       {w::Config, w::Ser0, w::Ser1, w::User0, w::User0 + 1, w::User0 + 2, w::User0 + 3}) {
    std::uint16_t word = words[Index(index)];
    // The position counts words in the order sent, and the flip alters the reply alone; the card
    // keeps its value.
    if (faults_.readBackWord == position++) word ^= faults_.readBackFlip;
    AppendWord(bytes, word);
  }
  return bytes;
}

std::uint8_t SimulatedProgrammer::ProgramCard(const std::vector<std::uint8_t>& frame) {
  namespace w = card::word;
  if (!card_) return rep::kFailed;
  ChipWords words{};
  for (std::size_t i = 0; i < words.size(); ++i) words[i] = WordAt(frame, i);
  // The programmer gives a newly programmed chip Key2's words 2 and 3 as its
  // transport code, the code that later deletes and modifications must quote.
  words[Index(w::Transport0)] = words[Index(w::Key2 + 2)];
  words[Index(w::Transport1)] = words[Index(w::Key2 + 3)];
  card_ = words;
  Notify();
  return rep::kDone;
}

// The frame's two words must match the card's transport code; otherwise the card is left
// untouched.
std::uint8_t SimulatedProgrammer::DeleteCard(const std::vector<std::uint8_t>& frame) {
  namespace w = card::word;
  if (!card_) return rep::kFailed;
  if (WordAt(frame, 0) != (*card_)[Index(w::Transport0)] ||
      WordAt(frame, 1) != (*card_)[Index(w::Transport1)])
    return rep::kWrongTransportCode;
  card_ = ChipWords{};
  Notify();
  return rep::kDone;
}

// Words 0 to 6 of the frame are the new configuration, serial and user words, and words 7 and 8
// quote the transport code. Keys and transport code stay as programmed, so the same code works for
// the next change.
std::uint8_t SimulatedProgrammer::ModifyCard(const std::vector<std::uint8_t>& frame) {
  namespace w = card::word;
  if (!card_) return rep::kFailed;
  if (WordAt(frame, 7) != (*card_)[Index(w::Transport0)] ||
      WordAt(frame, 8) != (*card_)[Index(w::Transport1)])
    return rep::kWrongTransportCode;
  ChipWords& words = *card_;
  words[Index(w::Config)] = WordAt(frame, 0);
  words[Index(w::Ser0)] = WordAt(frame, 1);
  words[Index(w::Ser1)] = WordAt(frame, 2);
  for (std::size_t u = 0; u < 4; ++u) words[Index(w::User0) + u] = WordAt(frame, 3 + u);
  Notify();
  return rep::kDone;
}

std::uint8_t SimulatedProgrammer::StoreKeyTable(const std::vector<std::uint8_t>& frame) {
  KeyTableWords words{};
  std::uint16_t sum = 0;
  for (std::size_t i = 0; i < words.size(); ++i) {
    words[i] = WordAt(frame, i);
    sum = static_cast<std::uint16_t>(sum + words[i]);
  }
  // Checked before the table is replaced, so a damaged frame leaves the old keys in force.
  if (sum != WordAt(frame, words.size())) return rep::kIntegrityError;
  keyTable_ = words;
  Notify();
  return rep::kDone;
}

// The faults combine in this order: an extra byte is added before the cut, so cutting one byte
// removes exactly that extra one. The cut is limited to the reply's length, and a one-byte reply
// cut by one sends nothing.
void SimulatedProgrammer::Reply(std::vector<std::uint8_t> bytes, std::int64_t startUs) {
  if (faults_.silent) return;
  if (faults_.strayByteBeforeReply) bytes.insert(bytes.begin(), *faults_.strayByteBeforeReply);
  if (faults_.extraByteAfterReply) bytes.push_back(*faults_.extraByteAfterReply);
  const auto cut = static_cast<std::size_t>(std::max(0, faults_.cutShortBy));
  bytes.resize(bytes.size() - std::min(cut, bytes.size()));
  Transmit(bytes, startUs);
}

void SimulatedProgrammer::Transmit(const std::vector<std::uint8_t>& bytes, std::int64_t startUs) {
  if (bytes.empty()) return;
  // Replies never overlap: a new one starts when the line is free, and the time of its last byte
  // becomes the next free moment.
  const std::int64_t start = std::max(startUs, deviceLineFreeUs_);
  std::int64_t k = 0;
  for (const std::uint8_t byte : bytes) toHost_.push_back({start + ByteOffsetUs(++k), byte});
  deviceLineFreeUs_ = start + ByteOffsetUs(k);
}

// Forgets unread commands, a partial frame and work in progress. Reply bytes that had arrived by
// then stay readable, while those still on the wire are lost. Card and key table survive.
void SimulatedProgrammer::Reset(std::int64_t atUs) {
  toDevice_.clear();
  receiving_.reset();
  work_.reset();
  std::erase_if(toHost_, [atUs](const TimedByte& b) { return b.atUs > atUs; });
  // Pulled back so that the next reply does not wait for bytes that were just dropped.
  deviceLineFreeUs_ = std::min(deviceLineFreeUs_, atUs);
  freeAtUs_ = std::min(freeAtUs_, atUs);
}

}  // namespace kb::sim
