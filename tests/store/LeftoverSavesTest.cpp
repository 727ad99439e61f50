// The temporary files a save cut short leaves: cards they hold that the workfile lacks
// are found, and such a file is kept aside, never removed.
#include <gtest/gtest.h>

#include "store/AtomicFile.h"
#include "store/LeftoverSaves.h"
#include "store/TestFiles.h"
#include "store/WorkfileFiles.h"
#include "store/WorkfileTestCards.h"

namespace kb::store {
namespace {

using testing::Card;
using testing::TableOf;
using testing::TempDir;
using testing::WriteRawFile;

TEST(LeftoverSaves, CardsTheTableLacksOrHoldsOtherwiseAreFoundInWholeLines) {
  const Workfile saved = TableOf(3);  // SER_0 2, 4, 6
  Workfile next = saved;
  RecordCardInTable(next, 5, 1, Card(5, 1));          // a new card
  RecordCardInTable(next, 6, 1, Card(6, 1, 9));       // a card recorded again
  const std::string bytes = SerializeWorkfile(next);  // 2, 4, 5, 6 and the end line
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<SerialNumber> cards;
  };
  const Case cases[] = {
      {"whole", bytes, {{5, 1}, {6, 1}}},
      {"cut inside the fourth line", bytes.substr(0, 3 * 46 + 20), {{5, 1}}},
      {"cut before the new card", bytes.substr(0, 2 * 46 + 45), {}},
      {"the same table", SerializeWorkfile(saved), {}},
      {"empty", "", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(CardsNotInTable(c.bytes, saved), c.cards) << c.name;
}

TEST(LeftoverSaves, AFileWithNewCardsIsKeptAsideAndOneWithoutIsRemoved) {
  TempDir dir;
  const Workfile saved = TableOf(2);
  Workfile next = saved;
  RecordCardInTable(next, 3, 1, Card(3, 1));
  // Killed before the main file's rename; an older leftover was kept before.
  WriteRawFile(dir / "W.kbw.tmp", SerializeWorkfile(next));
  WriteRawFile(dir / "W.kbw.tmp.unsaved", "older");
  // The backup's temporary file holds what the main file holds already.
  WriteRawFile(dir / "W.bak.tmp", SerializeWorkfile(saved));

  const auto found = KeepLeftoverSaves(dir.Path(), "W", saved);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].file, dir / "W.kbw.tmp");
  EXPECT_EQ(found[0].keptAs, dir / "W.kbw.tmp.unsaved2");
  EXPECT_EQ(found[0].cards, (std::vector<SerialNumber>{{3, 1}}));
  EXPECT_EQ(ReadWholeFile(dir / "W.kbw.tmp.unsaved2"), SerializeWorkfile(next));
  EXPECT_EQ(ReadWholeFile(dir / "W.kbw.tmp.unsaved"), "older");
  EXPECT_FALSE(std::filesystem::exists(dir / "W.kbw.tmp"));
  EXPECT_FALSE(std::filesystem::exists(dir / "W.bak.tmp"));
}

TEST(LeftoverSaves, OpeningAWorkfileKeepsItsLeftoverBeforeAnythingIsWritten) {
  // The main file is missing, so the open writes it again from the backup: the
  // leftover must be examined first, or that write would remove it.
  TempDir dir;
  const Workfile saved = TableOf(2);
  Workfile next = saved;
  RecordCardInTable(next, 3, 1, Card(3, 1));
  WriteRawFile(dir / "W.bak", SerializeWorkfile(saved));
  WriteRawFile(dir / "W.kbw.tmp", SerializeWorkfile(next));
  Workfile workfile;
  workfile.SelectedName = "W";
  WorkfileLock lock;
  const OpenReport report =
      OpenWorkfileFiles(dir.Path(), workfile, lock, [] { return StampWords{}; });
  EXPECT_EQ(report, OpenOutcome::Opened);
  ASSERT_EQ(report.leftovers.size(), 1u);
  EXPECT_EQ(report.leftovers[0].cards, (std::vector<SerialNumber>{{3, 1}}));
  EXPECT_EQ(ReadWholeFile(dir / "W.kbw.tmp.unsaved"), SerializeWorkfile(next));
  EXPECT_EQ(ReadWholeFile(dir / "W.kbw"), SerializeWorkfile(saved));
}

// A folder of a temporary file's name was never written by a save: it holds no card, is
// not reported as one, and is left with what it holds. A save cannot make its temporary
// file there and says what is in the way.
TEST(LeftoverSaves, AFolderOfATemporaryFilesNameIsNoCardAndIsLeftAlone) {
  TempDir dir;
  const Workfile saved = TableOf(2);
  WriteRawFile(dir / "W.kbw", SerializeWorkfile(saved));
  std::filesystem::create_directory(dir / "W.kbw.tmp");
  WriteRawFile(dir / "W.kbw.tmp" / "notes.txt", "mine");
  std::filesystem::create_directory(dir / "W.bak.tmp");
  Workfile workfile;
  workfile.SelectedName = "W";
  WorkfileLock lock;
  const OpenReport report =
      OpenWorkfileFiles(dir.Path(), workfile, lock, [] { return StampWords{}; });
  EXPECT_EQ(report, OpenOutcome::Opened);
  EXPECT_TRUE(report.leftovers.empty());
  EXPECT_EQ(ReadWholeFile(dir / "W.kbw.tmp" / "notes.txt"), "mine");
  EXPECT_TRUE(std::filesystem::is_directory(dir / "W.bak.tmp"));

  EXPECT_EQ(WriteWorkfileFiles(dir.Path(), workfile).error,
            "Cannot write \"W.kbw\": \"W.kbw.tmp\" is in the way and is not a regular file");
  EXPECT_EQ(ReadWholeFile(dir / "W.kbw.tmp" / "notes.txt"), "mine");
  EXPECT_EQ(ReadWholeFile(dir / "W.bak"), SerializeWorkfile(saved)) << "an empty folder goes";
}

}  // namespace
}  // namespace kb::store
