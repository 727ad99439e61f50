// The simulated programmer seen from the host: through SerialLink and the
// simulated port, on a virtual clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "card/CardImage.h"
#include "controls/VirtualClock.h"
#include "programmer/Protocol.h"
#include "programmer/SerialLink.h"
#include "sim/SimulatedProgrammer.h"
#include "sim/SimulatedSerialDevice.h"

namespace kb::sim {
namespace {

using programmer::FrameBuffer;
using programmer::OpenResult;
using Bytes = std::vector<std::uint8_t>;

ChipWords NumberedWords(std::uint16_t base) {
  ChipWords words{};
  for (std::size_t i = 0; i < words.size(); ++i) words[i] = static_cast<std::uint16_t>(base + i);
  return words;
}

// What a card holds after the words were programmed: the programmer makes Key2's
// words 2 and 3 the chip's transport code.
ChipWords AsProgrammed(ChipWords words) {
  words[card::word::Transport0] = words[card::word::Key2 + 2];
  words[card::word::Transport1] = words[card::word::Key2 + 3];
  return words;
}

Bytes IdentificationBytes() {
  Bytes bytes(programmer::kIdentificationText.begin(), programmer::kIdentificationText.end());
  bytes.insert(bytes.end(), {0x09, 0x04, 0x25, 0x01});
  return bytes;
}

class SimulatedProgrammerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(link.OpenPort(2), OpenResult::Opened);
    ASSERT_TRUE(link.ConfigurePort());
  }

  // Writes a command letter (and, one tick later, its frame) like the run does.
  void Send(char command) {
    programmer::PutCommand(frame, command);
    const auto written = link.WriteBytes(frame, 1);
    ASSERT_TRUE(written.ok);
    ASSERT_EQ(written.count, 1);
  }
  void SendFrame(int length) {
    const auto written = link.WriteBytes(frame, length);
    ASSERT_TRUE(written.ok);
    ASSERT_EQ(written.count, length);
  }
  Bytes Read(int n) {
    const auto read = link.ReadBytes(frame, n);
    EXPECT_TRUE(read.ok);
    const auto span = frame.First(read.count);
    return {span.begin(), span.end()};
  }
  // A command without a frame, answered within the run's shortest wait.
  Bytes Ask(char command, int replyLength) {
    Send(command);
    clock.Advance(200);
    return Read(replyLength);
  }
  // An action: letter, frame 300 ms later, result read 2 s after the frame.
  Bytes Act(char command, const std::function<void(FrameBuffer&)>& build) {
    Send(command);
    clock.Advance(300);
    build(frame);
    SendFrame(programmer::FrameLengthAfter(command));
    clock.Advance(2000);
    return Read(1);
  }
  Bytes Program(const ChipWords& words) {
    return Act('P', [&](FrameBuffer& f) { programmer::FillProgramFrame(f, words); });
  }

  controls::VirtualClock clock;
  SimulatedProgrammer unit{clock};
  SimulatedSerialDevice port{unit};
  std::vector<std::string> messages;
  programmer::SerialLink link{port, [this](const std::string& m) { messages.push_back(m); }};
  FrameBuffer frame;
};

TEST_F(SimulatedProgrammerTest, IdentifiesItselfAndItsBytesArriveOnlyAfterTheirTransmissionTime) {
  Send('Q');
  // The letter arrives after 1.042 ms, the device works 5 ms, then byte k of the
  // reply arrives k x 1.042 ms later: the first at 7.084 ms, the last at 41.459 ms.
  clock.AdvanceTo(7);
  EXPECT_EQ(unit.ReadableCount(), 0);
  clock.AdvanceTo(8);
  EXPECT_EQ(unit.ReadableCount(), 1);
  clock.AdvanceTo(41);
  EXPECT_EQ(unit.ReadableCount(), 33);
  clock.AdvanceTo(42);
  EXPECT_EQ(unit.ReadableCount(), 34);

  EXPECT_EQ(Read(programmer::kIdentificationReplyLength), IdentificationBytes());
  const auto identity = programmer::CheckIdentity(frame);
  EXPECT_TRUE(identity.textMatches);
  EXPECT_TRUE(identity.versionMatches);
  EXPECT_EQ(unit.CommandHistory(), (std::vector<CommandRecord>{{1, 'Q'}}));
}

TEST_F(SimulatedProgrammerTest, ProgramResultComesAfterTheFrameAndTheWorkTime) {
  unit.InsertBlankCard();
  Send('P');
  clock.Advance(300);
  programmer::FillProgramFrame(frame, NumberedWords(0x100));
  SendFrame(programmer::kProgramFrameLength);
  // 40 bytes take 41.667 ms and programming 650 ms: the card is written at
  // 691.667 ms; the result byte takes 1.042 ms more: readable at 692.709 ms.
  clock.Advance(691);
  EXPECT_EQ(Read(1), Bytes{});
  EXPECT_EQ(unit.Card(), ChipWords{}) << "nothing is written before the work is done";
  clock.Advance(1);
  EXPECT_EQ(Read(1), Bytes{});
  EXPECT_EQ(unit.Card(), AsProgrammed(NumberedWords(0x100)));
  clock.Advance(1);
  EXPECT_EQ(Read(1), Bytes{'S'});
  EXPECT_EQ(unit.Card(), AsProgrammed(NumberedWords(0x100)));
}

TEST_F(SimulatedProgrammerTest, KeyTableReplyCarriesAValidChecksumUnlessTheFaultIsSet) {
  EXPECT_EQ(Ask('L', 82).size(), 82u);
  EXPECT_TRUE(programmer::ChecksumMatches(frame, programmer::kKeyTableDataLength));
  FrameBuffer expected;
  int pos = 1;
  for (const std::uint16_t word : SimulatedProgrammer::kFactoryKeyTable)
    programmer::PutWord(expected, pos, word);
  for (int p = 1; p <= 80; ++p) EXPECT_EQ(frame.Byte(p), expected.Byte(p)) << "byte " << p;

  Faults faults;
  faults.badKeyTableChecksum = true;
  unit.SetFaults(faults);
  EXPECT_EQ(Ask('L', 82).size(), 82u);
  EXPECT_FALSE(programmer::ChecksumMatches(frame, programmer::kKeyTableDataLength));
}

TEST_F(SimulatedProgrammerTest, AStoredKeyTableIsWhatTheNextReadGives) {
  card::ManufacturerKeyTable table;
  table.Entry(card::KeyList::Key1, 0) = "0123456789ABCDEF";
  table.Entry(card::KeyList::Key2, 4) = "FEDCBA9876543210";
  EXPECT_EQ(Act('S', [&](FrameBuffer& f) { programmer::FillKeyTableFrame(f, table); }), Bytes{'S'});

  Ask('L', 82);
  ASSERT_TRUE(programmer::ChecksumMatches(frame, programmer::kKeyTableDataLength));
  const card::ManufacturerKeyTable back = programmer::ReadKeyTableFrame(frame);
  EXPECT_EQ(back.lists, table.lists);

  // A frame whose checksum does not match is refused with 'I' and changes nothing.
  const KeyTableWords before = unit.KeyTable();
  EXPECT_EQ(Act('S',
                [&](FrameBuffer& f) {
                  programmer::FillKeyTableFrame(f, card::ManufacturerKeyTable{});
                  f.SetByte(82, static_cast<std::uint8_t>(f.Byte(82) ^ 0x10));
                }),
            Bytes{'I'});
  EXPECT_EQ(unit.KeyTable(), before);
}

TEST_F(SimulatedProgrammerTest, ProgrammedWordsAreReadBackAndTheSlotIsPolled) {
  EXPECT_EQ(Ask('W', 1), Bytes{'N'});
  EXPECT_EQ(Program(NumberedWords(0x10)), Bytes{'E'}) << "no card to program";

  unit.InsertBlankCard();
  EXPECT_EQ(Ask('W', 1), Bytes{'Y'});
  ChipWords words = NumberedWords(0x1000);
  words[card::word::Config] = 0x12A0;
  EXPECT_EQ(Program(words), Bytes{'S'});
  EXPECT_EQ(unit.Card(), AsProgrammed(words));
  EXPECT_EQ((*unit.Card())[card::word::Transport0], 0x100A);

  EXPECT_EQ(Ask('R', 14).size(), 14u);
  EXPECT_EQ(programmer::ReadCardData(frame),
            (std::array<std::uint16_t, 7>{0x12A0, 0x1006, 0x1007, 0x100C, 0x100D, 0x100E, 0x100F}));

  unit.RemoveCard();
  EXPECT_EQ(Ask('W', 1), Bytes{'N'});
}

TEST_F(SimulatedProgrammerTest, DeleteAndModifyCheckTheCardsTransportCode) {
  ChipWords words = NumberedWords(0x2000);
  words[card::word::Transport0] = 0xAAAA;
  words[card::word::Transport1] = 0xBBBB;
  unit.InsertCard(words);

  EXPECT_EQ(Act('D', [](FrameBuffer& f) { programmer::FillDeleteFrame(f, 0xAAAA, 0xBBBC); }),
            Bytes{'T'});
  EXPECT_EQ(unit.Card(), words);
  EXPECT_EQ(Act('M',
                [](FrameBuffer& f) {
                  programmer::FillModifyFrame(f, {1, 2, 3, 4, 5, 6, 7, 0xBBBB, 0xAAAA});
                }),
            Bytes{'T'});
  EXPECT_EQ(unit.Card(), words);

  EXPECT_EQ(Act('M',
                [](FrameBuffer& f) {
                  programmer::FillModifyFrame(f, {1, 2, 3, 4, 5, 6, 7, 0xAAAA, 0xBBBB});
                }),
            Bytes{'S'});
  ChipWords modified = words;
  modified[card::word::Config] = 1;
  modified[card::word::Ser0] = 2;
  modified[card::word::Ser1] = 3;
  for (std::size_t u = 0; u < 4; ++u)
    modified[card::word::User0 + u] = static_cast<std::uint16_t>(4 + u);
  EXPECT_EQ(unit.Card(), modified) << "keys, counter, hop, reserved and transport stay";

  EXPECT_EQ(Act('D', [](FrameBuffer& f) { programmer::FillDeleteFrame(f, 0xAAAA, 0xBBBB); }),
            Bytes{'S'});
  EXPECT_EQ(unit.Card(), ChipWords{}) << "a deleted card is blank";
}

TEST_F(SimulatedProgrammerTest, ForcedResultsReplaceTheActionAndLeaveTheCardAlone) {
  unit.InsertBlankCard();
  for (const std::uint8_t result : {std::uint8_t{'E'}, std::uint8_t{'I'}, std::uint8_t{'T'},
                                    std::uint8_t{0x80}, std::uint8_t{0x95}}) {
    Faults faults;
    faults.forcedResult = result;
    unit.SetFaults(faults);
    EXPECT_EQ(Program(NumberedWords(0x300)), Bytes{result}) << int{result};
    EXPECT_EQ(unit.Card(), ChipWords{}) << int{result};
  }
  Faults faults;
  faults.forcedResult = 0x85;
  unit.SetFaults(faults);
  EXPECT_EQ(Act('M', [](FrameBuffer& f) { programmer::FillModifyFrame(f, {}); }), Bytes{0x85});

  unit.ClearFaults();
  EXPECT_EQ(Program(NumberedWords(0x300)), Bytes{'S'});
}

TEST_F(SimulatedProgrammerTest, IdentificationFaults) {
  struct Case {
    const char* name;
    Faults faults;
    bool textMatches;
    bool versionMatches;
  };
  Faults wrongText;
  wrongText.identificationText = "zorvan hcs410 programmer.";
  Faults nulText;
  nulText.identificationText = std::string("ZORVAN HCS410 PROGRAMMER.    ") + '\0';
  Faults wrongVersion;
  wrongVersion.versionWords = std::array<std::uint16_t, 2>{1033, 294};
  const Case cases[] = {
      {"wrong text", wrongText, false, true},
      {"four blanks and a NUL", nulText, false, true},
      {"version 1033/294", wrongVersion, true, false},
  };
  for (const Case& c : cases) {
    unit.SetFaults(c.faults);
    EXPECT_EQ(Ask('Q', 34).size(), 34u) << c.name;
    const auto identity = programmer::CheckIdentity(frame);
    EXPECT_EQ(identity.textMatches, c.textMatches) << c.name;
    EXPECT_EQ(identity.versionMatches, c.versionMatches) << c.name;
  }
}

TEST_F(SimulatedProgrammerTest, SilenceAndALateReply) {
  Faults silent;
  silent.silent = true;
  unit.SetFaults(silent);
  unit.InsertBlankCard();
  EXPECT_EQ(Program(NumberedWords(0x40)), Bytes{}) << "no reply at all";
  EXPECT_EQ(unit.Card(), AsProgrammed(NumberedWords(0x40))) << "the command still acted";
  clock.Advance(5000);
  EXPECT_EQ(Read(1), Bytes{});

  Faults late;
  late.lateByMs = 2500;
  unit.SetFaults(late);
  EXPECT_EQ(Program(NumberedWords(0x50)), Bytes{}) << "not within the usual 2 s";
  clock.Advance(1300);  // 3.3 s after the frame: beyond 41.7 + 650 + 2500 + 1 ms
  EXPECT_EQ(Read(1), Bytes{'S'});
}

TEST_F(SimulatedProgrammerTest, StrayExtraAndMissingBytes) {
  // A stray byte between exchanges shows up in the next read.
  unit.SendStrayByte(0xA5);
  clock.Advance(2);
  EXPECT_EQ(Read(1), Bytes{0xA5});

  Faults extra;
  extra.extraByteAfterReply = 0x00;
  unit.SetFaults(extra);
  EXPECT_EQ(Ask('W', 1), Bytes{'N'});
  EXPECT_EQ(Read(1), Bytes{0x00}) << "the extra byte waits for the next read";

  Faults stray;
  stray.strayByteBeforeReply = 0xFF;
  unit.SetFaults(stray);
  EXPECT_EQ(Ask('Q', 34).size(), 34u);
  EXPECT_FALSE(programmer::CheckIdentity(frame).textMatches);
  EXPECT_EQ(Read(34), Bytes{0x01}) << "the reply was pushed one byte on";

  Faults cut;
  cut.cutShortBy = 1;
  unit.SetFaults(cut);
  EXPECT_EQ(Ask('Q', 34).size(), 33u);
  EXPECT_EQ(Ask('W', 1), Bytes{});
}

TEST_F(SimulatedProgrammerTest, ModemLinesAreIdleUnlessTheFaultSetsThem) {
  EXPECT_EQ(link.CheckLines().active, false);
  for (const std::uint8_t line : {programmer::kModemCts, programmer::kModemDsr,
                                  programmer::kModemRing, programmer::kModemDcd}) {
    Faults faults;
    faults.activeModemLines = line;
    unit.SetFaults(faults);
    const auto check = link.CheckLines();
    EXPECT_TRUE(check.ok);
    EXPECT_TRUE(check.active) << int{line};
  }
}

TEST_F(SimulatedProgrammerTest, TheRtsPulseIsRecordedAndRtsOffHoldsTheDeviceInReset) {
  clock.Advance(100);
  ASSERT_TRUE(link.DropRts());
  clock.Advance(200);
  Send('W');  // sent while held in reset: lost
  clock.Advance(200);
  EXPECT_EQ(Read(1), Bytes{});
  ASSERT_TRUE(link.RaiseRts());
  EXPECT_EQ(unit.LineHistory(),
            (std::vector<LineChange>{{0, true, true}, {100, true, false}, {500, true, true}}));
  EXPECT_TRUE(unit.CommandHistory().empty());

  // A reply on its way when RTS falls is cut off; what already arrived stays.
  Send('Q');
  clock.Advance(20);
  const int arrived = unit.ReadableCount();
  EXPECT_GT(arrived, 0);
  EXPECT_LT(arrived, 34);
  ASSERT_TRUE(link.DropRts());
  clock.Advance(200);
  EXPECT_EQ(Read(34).size(), static_cast<std::size_t>(arrived));
  ASSERT_TRUE(link.RaiseRts());
  EXPECT_EQ(Ask('W', 1), Bytes{'N'});
}

TEST_F(SimulatedProgrammerTest, ClosingDropsQueuedBytesAndLetsTheLinesFall) {
  Send('Q');
  clock.Advance(200);
  link.ClosePort(false);
  EXPECT_FALSE(unit.RtsOn());
  EXPECT_FALSE(unit.DtrOn());
  ASSERT_EQ(link.OpenPort(2), OpenResult::Opened);
  ASSERT_TRUE(link.ConfigurePort());
  EXPECT_EQ(Read(34), Bytes{});
  EXPECT_EQ(Ask('Q', 34), IdentificationBytes());
}

TEST_F(SimulatedProgrammerTest, AnUnconfiguredPortIsNotUnderstood) {
  link.ClosePort(false);
  SimulatedSerialDevice fresh(unit);
  programmer::SerialLink raw(fresh, [](const std::string&) {});
  ASSERT_EQ(raw.OpenPort(2), OpenResult::Opened);
  programmer::PutCommand(frame, 'Q');
  EXPECT_EQ(raw.WriteBytes(frame, 1).count, 1);
  clock.Advance(200);
  EXPECT_EQ(raw.ReadBytes(frame, 34).count, 0) << "1200 baud 7E1 garbles every byte";
  EXPECT_TRUE(unit.CommandHistory().empty());
}

TEST_F(SimulatedProgrammerTest, AFrameThatNeverComesIsForgotten) {
  Send('D');
  clock.Advance(1100);
  EXPECT_EQ(Ask('W', 1), Bytes{'N'}) << "taken as a new command, not as a frame byte";
  EXPECT_EQ(unit.CommandHistory().size(), 2u);

  // Within the limit the same byte is frame data.
  Send('D');
  clock.Advance(300);
  Send('W');
  clock.Advance(200);
  EXPECT_EQ(Read(1), Bytes{});
}

TEST_F(SimulatedProgrammerTest, TheObserverHearsOfCardAndTableChanges) {
  int changes = 0;
  unit.SetObserver([&] { ++changes; });
  unit.InsertBlankCard();
  EXPECT_EQ(changes, 1);
  Program(NumberedWords(0x77));
  EXPECT_EQ(changes, 2);
  Ask('W', 1);
  EXPECT_EQ(changes, 2) << "a poll changes nothing";
  unit.RemoveCard();
  EXPECT_EQ(changes, 3);
}

TEST_F(SimulatedProgrammerTest, TheCommandHistoryKeepsTheLatestEntries) {
  const std::size_t polls = 3 * SimulatedProgrammer::kHistoryLimit;
  unit.ReceiveFromHost(Bytes(polls, 'W'));
  clock.Advance(60'000);  // the device works 3 ms on each: done after about 37 s
  const auto& history = unit.CommandHistory();
  EXPECT_GE(history.size(), SimulatedProgrammer::kHistoryLimit);
  EXPECT_LE(history.size(), 2 * SimulatedProgrammer::kHistoryLimit);
  ASSERT_FALSE(history.empty());
  EXPECT_EQ(history.back().command, 'W');
  EXPECT_GT(history.back().atMs, 36'000) << "the newest poll is kept, not the oldest";
  EXPECT_EQ(unit.ReadableCount(), static_cast<int>(polls));
}

TEST_F(SimulatedProgrammerTest, PortFaultsReachTheLinkAsSystemFailures) {
  port.SetFailing(SerialCall::Read, true);
  EXPECT_FALSE(link.ReadBytes(frame, 1).ok);
  port.SetFailing(SerialCall::Read, false);
  port.SetFailing(SerialCall::GetModemStatus, true);
  EXPECT_FALSE(link.CheckLines().ok);
  EXPECT_EQ(messages,
            (std::vector<std::string>{"\"ReadFile\" Error", "\"GetCommModemStatus\" Error"}));

  port.SetWriteLimit(0);
  programmer::PutCommand(frame, 'Q');
  const auto written = link.WriteBytes(frame, 1);
  EXPECT_TRUE(written.ok);
  EXPECT_EQ(written.count, 0);

  link.ClosePort(false);
  port.SetOpenOutcome(OpenResult::Unavailable);
  EXPECT_EQ(link.OpenPort(2), OpenResult::Unavailable);
}

}  // namespace
}  // namespace kb::sim
