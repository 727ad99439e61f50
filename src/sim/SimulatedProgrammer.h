#pragma once
// The simulated programmer: a programmer device with a card slot, at the far end of
// a serial cable. It answers the eight commands with the replies of a real one,
// keeps its own manufacturer key table (stored again by 'S'), programs, deletes and
// modifies the card in its slot with the transport code check, and can be made to
// misbehave with switchable faults.
//
// Time. The device runs on the shared Clock and never sleeps. Every byte on the
// wire takes kByteTimeUs (10 bits at 9600 baud, about 1.042 ms) in each
// direction. A command is taken when its last byte (the letter, or the last byte
// of its data frame) has arrived; the device then works for WorkingMs(command)
// (plus Faults::lateByMs) and only then acts and starts its reply; reply byte k
// becomes readable by the host k byte times later. So with the host's write of a
// command at time t, the last reply byte of 'Q' is readable at
//   t + 1 byte time + ProcessingMs('Q') + 34 byte times,
// and not one microsecond before. While the device works, further bytes wait in
// its receive buffer. A data frame that is not complete kFrameTimeoutMs after its
// command letter is dropped, and the next byte starts a new command. Bytes that
// are not command letters are ignored.
//
// Lines. The device runs only while the host holds both DTR and RTS on (they come
// on when the port opens and fall when it closes). While either is off it is held
// in reset: a command being received or worked on is forgotten, reply bytes not
// yet arrived at the host are dropped, and bytes sent to it meanwhile are lost.
// Every change of the two lines is kept in LineHistory() with its time.
//
// Updating. The device catches up with the clock at every call from the wire side,
// at every getter of what it did, and at Update(). The observer runs after the
// card, the key table, the faults or the lines changed; a device whose host has
// gone quiet announces due work only when something calls it (a window can call
// Update() on its own refresh).
//
// Single-threaded, like the rest of the program.

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "controls/Clock.h"
#include "programmer/SerialDevice.h"

namespace kb::sim {

// The twenty chip words of a card, in program frame order.
using ChipWords = std::array<std::uint16_t, 20>;
// The forty words of a manufacturer key table: the Key1 list, then the Key2 list,
// entry by entry, word 0 first.
using KeyTableWords = std::array<std::uint16_t, 40>;

// Misbehaviour, in force for every reply until changed or cleared.
struct Faults {
  // Replies are lost on the way back: commands still act, the host hears nothing.
  bool silent = false;
  // Every reply (and the action behind it) comes this much later than usual.
  int lateByMs = 0;
  // Sent instead of the right identification text (cut or padded with blanks to
  // 30 bytes).
  std::optional<std::string> identificationText;
  // Sent instead of the protocol version words 1033 and 293.
  std::optional<std::array<std::uint16_t, 2>> versionWords;
  // The key table reply carries a checksum one too high.
  bool badKeyTableChecksum = false;
  // The result byte of every 'P', 'D', 'M' and 'S' (for example 'E', 'I', 'T' or
  // a card programming error number 0x80..0x95); the action is not carried out.
  std::optional<std::uint8_t> forcedResult;
  // Modem-status inputs that read as on (programmer::kModem* bits).
  std::uint8_t activeModemLines = 0;
  // A byte sent just before every reply.
  std::optional<std::uint8_t> strayByteBeforeReply;
  // One byte more after every reply.
  std::optional<std::uint8_t> extraByteAfterReply;
  // Every reply loses this many of its last bytes.
  int cutShortBy = 0;
  // The card data reply reports one word other than the card holds, as a chip
  // whose cell did not take the write would: word readBackWord of the reply (0 the
  // configuration word, 1 SER_0, 2 SER_1, 3..6 USR_0..USR_3) with the bits of
  // readBackFlip inverted. The card itself keeps what it was given.
  std::optional<int> readBackWord;
  std::uint16_t readBackFlip = 0x0100;

  friend bool operator==(const Faults&, const Faults&) = default;
};

// A change of a host line, as the device saw it.
struct LineChange {
  std::int64_t atMs = 0;
  bool dtrOn = false;
  bool rtsOn = false;
  friend bool operator==(const LineChange&, const LineChange&) = default;
};

// A command the device took, with the time it took the letter (its arrival, or
// later when the device was still busy with the command before).
struct CommandRecord {
  std::int64_t atMs = 0;
  char command = 0;
  friend bool operator==(const CommandRecord&, const CommandRecord&) = default;
};

// A program or modify frame the device took, with what it made of it.
struct CardWrite {
  std::int64_t atMs = 0;  // when the device acted (or refused)
  char command = 0;       // 'P' or 'M'
  std::uint16_t ser0 = 0;
  std::uint16_t ser1 = 0;
  // The card now holds the frame's words: the device wrote them, whether or not the
  // host hears its answer.
  bool written = false;
};

class SimulatedProgrammer {
 public:
  // One byte on the wire: start bit, 8 data bits, stop bit at 9600 baud, in
  // microseconds (rounded up per byte count, see ByteOffsetUs).
  static constexpr std::int64_t kBitsPerByte = 10;
  static constexpr std::int64_t kBaudRate = 9600;
  static constexpr int kFrameTimeoutMs = 1000;

  // How long the device works on each command before it answers, in ms.
  static constexpr int kIdentifyMs = 5;
  static constexpr int kReadKeyTableMs = 10;
  static constexpr int kPollCardMs = 3;
  static constexpr int kReadCardMs = 40;
  static constexpr int kProgramCardMs = 650;
  static constexpr int kDeleteCardMs = 350;
  static constexpr int kModifyCardMs = 350;
  static constexpr int kStoreKeyTableMs = 150;
  [[nodiscard]] static int ProcessingMs(char command);

  // How long this device works on `command` before it answers: ProcessingMs unless
  // set otherwise, as a faster or slower programmer would.
  [[nodiscard]] int WorkingMs(char command) const;
  // Sets this device's working time for `command` (from now on; negative counts as 0).
  void SetWorkingMs(char command, int ms);

  // Microseconds from the start of a transmission until its k-th byte has arrived.
  [[nodiscard]] static constexpr std::int64_t ByteOffsetUs(std::int64_t k) {
    return (k * kBitsPerByte * 1'000'000 + kBaudRate - 1) / kBaudRate;
  }

  // The key table a new device holds: word w of entry e of list l reads as the
  // hex digits (l + 1), e, w, A, easy to find in the simulator window.
  static constexpr KeyTableWords kFactoryKeyTable = [] {
    KeyTableWords words{};
    std::size_t i = 0;
    for (unsigned list = 0; list < 2; ++list)
      for (unsigned entry = 0; entry < 5; ++entry)
        for (unsigned word = 0; word < 4; ++word)
          words[i++] = static_cast<std::uint16_t>((list + 1) << 12 | entry << 8 | word << 4 | 0xA);
    return words;
  }();

  // The histories keep the latest entries only, so a long session stays small.
  static constexpr std::size_t kHistoryLimit = 4096;

  explicit SimulatedProgrammer(controls::Clock& clock);

  // --- The wire, as the host's port sees it -----------------------------------
  // The host sends bytes now (they queue behind bytes still on the wire).
  void ReceiveFromHost(std::span<const std::uint8_t> bytes);
  // Moves the reply bytes that have arrived by now into buffer; gives the count.
  int TakeForHost(std::span<std::uint8_t> buffer);
  // Bytes readable by the host now.
  [[nodiscard]] int ReadableCount();
  // The host's port drops every byte in its input queue (the port was closed).
  void DropHostQueue();
  // The host sets its DTR and RTS outputs.
  void SetHostLines(bool dtrOn, bool rtsOn);
  // The device's modem-status outputs as the host's inputs read them.
  [[nodiscard]] programmer::ModemStatus ModemInputs() const;

  // --- The card slot -----------------------------------------------------------
  // A blank card reads every word as 0.
  void InsertBlankCard();
  void InsertCard(const ChipWords& words);
  void RemoveCard();
  // The getters of the card, the key table and the command history catch up with
  // the clock first, so they show what the device has done by now.
  [[nodiscard]] bool HasCard() { return Card().has_value(); }
  [[nodiscard]] const std::optional<ChipWords>& Card() {
    Update();
    return card_;
  }

  // --- The key table -----------------------------------------------------------
  [[nodiscard]] const KeyTableWords& KeyTable() {
    Update();
    return keyTable_;
  }
  void SetKeyTable(const KeyTableWords& words);

  // --- Faults ------------------------------------------------------------------
  [[nodiscard]] const Faults& CurrentFaults() const { return faults_; }
  void SetFaults(const Faults& faults);
  void ClearFaults() { SetFaults(Faults{}); }
  // Sends one unasked byte now (line noise), readable one byte time later.
  void SendStrayByte(std::uint8_t byte);

  // --- What the host did -------------------------------------------------------
  [[nodiscard]] bool DtrOn() const { return dtrOn_; }
  [[nodiscard]] bool RtsOn() const { return rtsOn_; }
  [[nodiscard]] bool Running() const { return dtrOn_ && rtsOn_; }
  [[nodiscard]] const std::vector<LineChange>& LineHistory() const { return lineHistory_; }
  [[nodiscard]] const std::vector<CommandRecord>& CommandHistory() {
    Update();
    return commands_;
  }

  // Every program and modify frame taken, oldest first (not cut to kHistoryLimit: a
  // simulated line checks them all).
  [[nodiscard]] const std::vector<CardWrite>& CardWrites() {
    Update();
    return cardWrites_;
  }

  // The bytes the host has sent since the last call, oldest first, whether or not the
  // device could take them (at most kHostLogLimit: older ones are forgotten).
  [[nodiscard]] std::vector<std::uint8_t> TakeHostBytes();
  static constexpr std::size_t kHostLogLimit = 65536;

  // Runs after the card, the key table, the faults or the lines changed.
  void SetObserver(std::function<void()> observer) { observer_ = std::move(observer); }

  // Catches up with the clock: takes arrived bytes, finishes due work.
  void Update();

 private:
  struct TimedByte {
    std::int64_t atUs;
    std::uint8_t byte;
  };
  struct Work {
    char command = 0;
    std::vector<std::uint8_t> frame;
    std::int64_t dueUs = 0;
  };
  struct Receiving {
    char command = 0;
    std::int64_t startUs = 0;
    std::vector<std::uint8_t> frame;
  };

  [[nodiscard]] std::int64_t NowUs() const { return clock_.NowMs() * 1000; }
  void TakeByte(std::uint8_t byte, std::int64_t atUs);
  void StartWork(char command, std::vector<std::uint8_t> frame, std::int64_t atUs);
  void Finish(const Work& work);
  [[nodiscard]] std::vector<std::uint8_t> Answer(const Work& work);
  [[nodiscard]] std::vector<std::uint8_t> IdentificationReply() const;
  [[nodiscard]] std::vector<std::uint8_t> KeyTableReply() const;
  [[nodiscard]] std::vector<std::uint8_t> CardDataReply() const;
  std::uint8_t ProgramCard(const std::vector<std::uint8_t>& frame);
  std::uint8_t DeleteCard(const std::vector<std::uint8_t>& frame);
  std::uint8_t ModifyCard(const std::vector<std::uint8_t>& frame);
  std::uint8_t StoreKeyTable(const std::vector<std::uint8_t>& frame);
  void Reply(std::vector<std::uint8_t> bytes, std::int64_t startUs);
  void Transmit(const std::vector<std::uint8_t>& bytes, std::int64_t startUs);
  void Reset(std::int64_t atUs);
  void Notify();

  controls::Clock& clock_;
  std::array<std::optional<int>, 256> workingMs_{};  // by command letter; empty: ProcessingMs
  std::function<void()> observer_;
  bool updating_ = false;
  bool changed_ = false;  // a change to announce once the update is over

  std::deque<TimedByte> toDevice_;     // bytes on their way in, by arrival time
  std::deque<TimedByte> toHost_;       // reply bytes, by the time they become readable
  std::int64_t hostLineFreeUs_ = 0;    // when the host's last byte has arrived
  std::int64_t deviceLineFreeUs_ = 0;  // when the device's last byte has arrived
  std::int64_t freeAtUs_ = 0;          // when the device finished its last work
  std::optional<Receiving> receiving_;
  std::optional<Work> work_;

  std::optional<ChipWords> card_;
  KeyTableWords keyTable_;
  Faults faults_;
  bool dtrOn_ = false;
  bool rtsOn_ = false;
  std::vector<LineChange> lineHistory_;
  std::vector<CommandRecord> commands_;
  std::vector<CardWrite> cardWrites_;
  std::deque<std::uint8_t> hostLog_;
};

}  // namespace kb::sim
