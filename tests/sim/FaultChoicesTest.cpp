// Each fault the simulator window offers sets the device fault it names, and only it.
#include <gtest/gtest.h>

#include "programmer/SerialDevice.h"
#include "sim/FaultChoices.h"

namespace kb::sim {
namespace {

TEST(FaultChoices, EachChoiceSetsTheFaultItNames) {
  auto with = [](auto change) {
    Faults faults;
    change(faults);
    return faults;
  };
  const struct {
    std::string_view startsWith;
    Faults faults;
  } rows[] = {
      {"none", {}},
      {"silence", with([](Faults& f) { f.silent = true; })},
      {"late", with([](Faults& f) { f.lateByMs = 700; })},
      {"wrong identification",
       with([](Faults& f) { f.identificationText = "ACME HCS410 PROGRAMMER."; })},
      {"wrong version", with([](Faults& f) {
         f.versionWords = std::array<std::uint16_t, 2>{1033, 294};
       })},
      {"bad key table", with([](Faults& f) { f.badKeyTableChecksum = true; })},
      {"reply 'E'", with([](Faults& f) { f.forcedResult = 'E'; })},
      {"reply 'I'", with([](Faults& f) { f.forcedResult = 'I'; })},
      {"reply 'T'", with([](Faults& f) { f.forcedResult = 'T'; })},
      {"card programming error", with([](Faults& f) { f.forcedResult = 140; })},
      {"a modem-status line", with([](Faults& f) { f.activeModemLines = programmer::kModemCts; })},
      {"a stray byte", with([](Faults& f) { f.strayByteBeforeReply = 0x00; })},
      {"an extra byte", with([](Faults& f) { f.extraByteAfterReply = 0x00; })},
      {"replies cut short", with([](Faults& f) { f.cutShortBy = 1; })},
      {"SER_0 reads back", with([](Faults& f) { f.readBackWord = 1; })},
  };
  ASSERT_EQ(std::size(rows), kFaultChoices.size());
  for (std::size_t i = 0; i < kFaultChoices.size(); ++i) {
    EXPECT_TRUE(kFaultChoices[i].starts_with(rows[i].startsWith)) << kFaultChoices[i];
    EXPECT_EQ(FaultsFor(static_cast<int>(i), 700, 140), rows[i].faults) << kFaultChoices[i];
  }
  EXPECT_EQ(FaultsFor(static_cast<int>(kFaultChoices.size()), 700, 140), Faults{});
}

}  // namespace
}  // namespace kb::sim
