#include <gtest/gtest.h>
#include <sys/stat.h>

#include "store/TestFiles.h"
#include "support/TestWindow.h"

namespace kb::app {
namespace {

TEST(StartUp, WarnsOnceWhenTheDefaultKeysCanBeReadByOtherUsers) {
  for (const mode_t mode : {0600u, 0640u, 0604u}) {
    testing::TestWindow w;
    const auto keys = w.dir.Path() / "HcsKeys.txt";
    store::testing::WriteRawFile(keys, "# keys\n");
    ASSERT_EQ(::chmod(keys.c_str(), mode), 0);
    w.Start();
    const bool shared = mode != 0600u;
    EXPECT_EQ(w->Pmsg.Caption() == "HcsKeys.txt READABLE BY OTHERS", shared) << std::oct << mode;
    EXPECT_EQ(!w->Messages.PendingNotices.empty(), shared) << "said again when the run is idle";
  }
}

}  // namespace
}  // namespace kb::app
