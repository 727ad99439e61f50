#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "programmer/SerialLink.h"

namespace kb::programmer {
namespace {

using ::testing::_;
using ::testing::InSequence;
using ::testing::Invoke;
using ::testing::Return;
using ::testing::StrictMock;

class MockSerialDevice : public SerialDevice {
 public:
  MOCK_METHOD(OpenResult, Open, (int port), (override));
  MOCK_METHOD(bool, IsOpen, (), (const, override));
  MOCK_METHOD(SerialResult<LineSettings>, GetLineSettings, (), (override));
  MOCK_METHOD(SerialStatus, SetLineSettings, (const LineSettings& settings), (override));
  MOCK_METHOD(SerialStatus, SetImmediateReadTimeouts, (), (override));
  MOCK_METHOD(SerialResult<int>, Read, (std::span<std::uint8_t> buffer), (override));
  MOCK_METHOD(SerialResult<int>, Write, (std::span<const std::uint8_t> bytes), (override));
  MOCK_METHOD(SerialStatus, SetRts, (bool on), (override));
  MOCK_METHOD(SerialResult<ModemStatus>, GetModemStatus, (), (override));
  MOCK_METHOD(void, Close, (), (override));
};

SerialStatus SystemError() { return SerialStatus::Failure(SerialError::System, 5); }

class SerialLinkTest : public ::testing::Test {
 protected:
  void OpenLink() {
    EXPECT_CALL(device, Open(3)).WillOnce(Return(OpenResult::Opened));
    ASSERT_EQ(link.OpenPort(3), OpenResult::Opened);
    ::testing::Mock::VerifyAndClearExpectations(&device);
  }

  StrictMock<MockSerialDevice> device;
  std::vector<std::string> messages;
  SerialLink link{device, [this](const std::string& m) { messages.push_back(m); }};
  FrameBuffer frame;
};

TEST_F(SerialLinkTest, OpenOutcomes) {
  struct Case {
    OpenResult result;
    bool open;
    std::vector<std::string> messages;
  };
  const Case cases[] = {
      {OpenResult::Opened, true, {}},
      {OpenResult::Unavailable, false, {}},
      {OpenResult::Failed, false, {"\"CreateFile\" Error"}},
  };
  for (const Case& c : cases) {
    StrictMock<MockSerialDevice> port;
    std::vector<std::string> shown;
    SerialLink fresh(port, [&](const std::string& m) { shown.push_back(m); });
    EXPECT_CALL(port, Open(7)).WillOnce(Return(c.result));
    EXPECT_EQ(fresh.OpenPort(7), c.result);
    EXPECT_EQ(fresh.IsOpen(), c.open);
    EXPECT_EQ(fresh.Port(), c.open ? 7 : 0);
    EXPECT_EQ(shown, c.messages);
  }
}

TEST_F(SerialLinkTest, OpeningAgainClosesTheOldHandleFirstWithoutTouchingRts) {
  OpenLink();
  InSequence order;
  EXPECT_CALL(device, Close());
  EXPECT_CALL(device, Open(4)).WillOnce(Return(OpenResult::Opened));
  EXPECT_EQ(link.OpenPort(4), OpenResult::Opened);
  EXPECT_EQ(link.Port(), 4);
}

TEST_F(SerialLinkTest, ConfigureSetsTheProgrammerSettingsAndImmediateReads) {
  OpenLink();
  LineSettings applied{};
  applied.baudRate = 0;
  InSequence order;
  EXPECT_CALL(device, GetLineSettings())
      .WillOnce(Return(SerialResult<LineSettings>::Success(
          LineSettings{115200, 7, Parity::Even, StopBits::Two, false, false, true})));
  EXPECT_CALL(device, SetLineSettings(_)).WillOnce(Invoke([&](const LineSettings& s) {
    applied = s;
    return SerialStatus::Success();
  }));
  EXPECT_CALL(device, SetImmediateReadTimeouts()).WillOnce(Return(SerialStatus::Success()));
  EXPECT_TRUE(link.ConfigurePort());
  EXPECT_EQ(applied, (LineSettings{9600, 8, Parity::None, StopBits::One, true, true, false}));
  EXPECT_TRUE(messages.empty());
}

TEST_F(SerialLinkTest, ConfigureStopsAtTheFirstFailingStepWithItsMessage) {
  struct Case {
    int failingStep;  // 0 get, 1 set, 2 timeouts
    const char* message;
  };
  const Case cases[] = {
      {0, "\"GetCommState\" Error"},
      {1, "\"SetCommState\" Error"},
      {2, "\"SetCommTimeOuts\" Error"},
  };
  for (const Case& c : cases) {
    StrictMock<MockSerialDevice> port;
    std::vector<std::string> shown;
    SerialLink fresh(port, [&](const std::string& m) { shown.push_back(m); });
    EXPECT_CALL(port, Open(1)).WillOnce(Return(OpenResult::Opened));
    ASSERT_EQ(fresh.OpenPort(1), OpenResult::Opened);

    EXPECT_CALL(port, GetLineSettings())
        .WillOnce(Return(c.failingStep == 0 ? SerialResult<LineSettings>::Failure(SystemError())
                                            : SerialResult<LineSettings>::Success({})));
    if (c.failingStep >= 1)
      EXPECT_CALL(port, SetLineSettings(_))
          .WillOnce(Return(c.failingStep == 1 ? SystemError() : SerialStatus::Success()));
    if (c.failingStep >= 2)
      EXPECT_CALL(port, SetImmediateReadTimeouts()).WillOnce(Return(SystemError()));

    EXPECT_FALSE(fresh.ConfigurePort()) << c.message;
    EXPECT_EQ(shown, std::vector<std::string>{c.message});
    EXPECT_TRUE(fresh.IsOpen()) << "a failing step leaves closing to the caller";
  }
}

TEST_F(SerialLinkTest, ReadFillsTheFrameFromByteOneAndReportsWhatArrived) {
  OpenLink();
  std::size_t asked = 0;
  EXPECT_CALL(device, Read(_)).WillOnce(Invoke([&](std::span<std::uint8_t> buffer) {
    asked = buffer.size();
    buffer[0] = 'Y';
    buffer[1] = 'Z';
    return SerialResult<int>::Success(2);
  }));
  const TransferResult read = link.ReadBytes(frame, 34);
  EXPECT_TRUE(read.ok);
  EXPECT_EQ(read.count, 2);
  EXPECT_EQ(asked, 34u);
  EXPECT_EQ(frame.Byte(1), 'Y');
  EXPECT_EQ(frame.Byte(2), 'Z');

  EXPECT_CALL(device, Read(_)).WillOnce(Return(SerialResult<int>::Failure(SystemError())));
  EXPECT_FALSE(link.ReadBytes(frame, 1).ok);
  EXPECT_EQ(messages, std::vector<std::string>{"\"ReadFile\" Error"});
}

TEST_F(SerialLinkTest, WriteSendsBytesOneToNAndReportsTheCount) {
  OpenLink();
  frame.Assign(std::vector<std::uint8_t>{'P', 1, 2, 3});
  std::vector<std::uint8_t> sent;
  EXPECT_CALL(device, Write(_)).WillOnce(Invoke([&](std::span<const std::uint8_t> bytes) {
    sent.assign(bytes.begin(), bytes.end());
    return SerialResult<int>::Success(3);
  }));
  const TransferResult written = link.WriteBytes(frame, 4);
  EXPECT_TRUE(written.ok);
  EXPECT_EQ(written.count, 3);  // a short write is the caller's to judge
  EXPECT_EQ(sent, (std::vector<std::uint8_t>{'P', 1, 2, 3}));
  EXPECT_TRUE(messages.empty());

  EXPECT_CALL(device, Write(_)).WillOnce(Return(SerialResult<int>::Failure(SystemError())));
  EXPECT_FALSE(link.WriteBytes(frame, 1).ok);
  EXPECT_EQ(messages, std::vector<std::string>{"\"WriteFile\" Error"});
}

TEST_F(SerialLinkTest, LineCheckIsActiveWhenAnyInputIsOnAndFailureIsNotIdle) {
  OpenLink();
  for (const std::uint8_t bits : {std::uint8_t{0}, kModemCts, kModemDsr, kModemRing, kModemDcd,
                                  std::uint8_t(kModemCts | kModemDcd)}) {
    EXPECT_CALL(device, GetModemStatus())
        .WillOnce(Return(SerialResult<ModemStatus>::Success(ModemStatus{bits})));
    const LineCheck check = link.CheckLines();
    EXPECT_TRUE(check.ok);
    EXPECT_EQ(check.active, bits != 0) << int{bits};
  }
  EXPECT_TRUE(messages.empty());

  EXPECT_CALL(device, GetModemStatus())
      .WillOnce(Return(SerialResult<ModemStatus>::Failure(SystemError())));
  const LineCheck failed = link.CheckLines();
  EXPECT_FALSE(failed.ok);
  EXPECT_EQ(messages, std::vector<std::string>{"\"GetCommModemStatus\" Error"});
}

TEST_F(SerialLinkTest, RtsFollowsTheCalls) {
  OpenLink();
  InSequence order;
  EXPECT_CALL(device, SetRts(false)).WillOnce(Return(SerialStatus::Success()));
  EXPECT_CALL(device, SetRts(true)).WillOnce(Return(SystemError()));
  EXPECT_TRUE(link.DropRts());
  EXPECT_FALSE(link.RaiseRts());
  EXPECT_TRUE(messages.empty());
}

TEST_F(SerialLinkTest, CloseDropsRtsOnlyWhenAskedAndOnlyOnce) {
  OpenLink();
  {
    InSequence order;
    EXPECT_CALL(device, SetRts(false)).WillOnce(Return(SerialStatus::Success()));
    EXPECT_CALL(device, Close());
  }
  link.ClosePort(true);
  EXPECT_FALSE(link.IsOpen());
  link.ClosePort(true);  // closed: nothing (the strict mock refuses any call)
  link.ClosePort(false);

  OpenLink();
  EXPECT_CALL(device, Close());
  link.ClosePort(false);
  EXPECT_TRUE(messages.empty());
}

TEST_F(SerialLinkTest, AClosedLinkFailsWithItsMessagesAndNeverTouchesTheDevice) {
  // The strict mock fails the test on any device call.
  EXPECT_FALSE(link.IsOpen());
  EXPECT_FALSE(link.WriteBytes(frame, 1).ok);
  EXPECT_FALSE(link.ReadBytes(frame, 1).ok);
  EXPECT_FALSE(link.CheckLines().ok);
  EXPECT_FALSE(link.ConfigurePort());
  EXPECT_FALSE(link.RaiseRts());
  EXPECT_FALSE(link.DropRts());
  link.ClosePort(true);
  EXPECT_EQ(messages,
            (std::vector<std::string>{"\"WriteFile\" Error", "\"ReadFile\" Error",
                                      "\"GetCommModemStatus\" Error", "\"GetCommState\" Error"}));
}

}  // namespace
}  // namespace kb::programmer
