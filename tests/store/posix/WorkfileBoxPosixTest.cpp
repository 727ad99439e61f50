// The workfile box where file names are case-sensitive: two workfiles whose names differ
// only in letter case are two workfiles, and the box shows the one that is open.
#include <gtest/gtest.h>

#include "store/TestFiles.h"
#include "store/WorkfileFiles.h"
#include "store/WorkfileTestCards.h"
#include "support/TestWindow.h"

namespace kb::store {
namespace {

using kb::testing::TestWindow;
using testing::TableOf;
using testing::WriteRawFile;

TEST(WorkfileBoxPosix, OfTwoNamesThatDifferInCaseTheBoxShowsTheOneOpened) {
  TestWindow w;
  WriteRawFile(w.dir.Path() / "Beta.kbw", SerializeWorkfile(TableOf(1)));
  WriteRawFile(w.dir.Path() / "beta.kbw", SerializeWorkfile(TableOf(3)));
  w.Start();
  ASSERT_EQ(w->Ccdf.Items(), (std::vector<std::string>{"Beta", "Newfile", "beta"}));
  ASSERT_EQ(w->Workfile.OpenName, "Beta");

  w->Ccdf.OperatorSelect(2);
  w->Bopn.Click();
  EXPECT_EQ(w->Workfile.OpenName, "beta");
  EXPECT_EQ(w->Workfile.CardCount, 3);
  EXPECT_EQ(w->Ccdf.Text(), "beta");
  EXPECT_EQ(w->Ccdf.ItemIndex(), 2);
}

}  // namespace
}  // namespace kb::store
