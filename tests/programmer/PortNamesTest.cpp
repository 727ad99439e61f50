#include <gtest/gtest.h>

#include <optional>

#include "programmer/PortNames.h"

namespace kb::programmer {
namespace {

TEST(ParsePortName, TakesComNamesAndBareNumbersOneToSixteen) {
  struct Case {
    const char* text;
    std::optional<int> port;
  };
  const Case cases[] = {
      {"COM5", 5},
      {"com16", 16},
      {"Com1", 1},
      {"7", 7},
      {"COM17", std::nullopt},
      {"COM0", std::nullopt},
      {"", std::nullopt},
      {"COM", std::nullopt},
      {"COMx", std::nullopt},
      {"LPT1", std::nullopt},
      {"COM 3", std::nullopt},
      {"-3", std::nullopt},
      {"COM123", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParsePortName(c.text), c.port) << c.text;
}

}  // namespace
}  // namespace kb::programmer
