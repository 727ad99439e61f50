// The CSV export of a workfile: every card with its words, stamp and, when asked, keys;
// the backup when the main file is damaged; an error and status 1 when neither reads.
#include <gtest/gtest.h>

#include <sstream>

#include "card/WordText.h"
#include "store/TestFiles.h"
#include "store/WorkfileExport.h"
#include "store/WorkfileFiles.h"
#include "store/WorkfileTestCards.h"

namespace kb::store {
namespace {

using testing::TempDir;
using testing::WriteRawFile;

// Two cards with every exported word distinct, stamped 14 Dec 2026 10:20:14.
Workfile TwoCards() {
  Workfile workfile;
  Clear(workfile, {1, 1});
  for (std::size_t n : {1U, 2U}) {
    card::CardImage card{};
    for (std::size_t i = 0; i < card.size(); ++i)
      card[i] = static_cast<std::uint16_t>(n * 0x1000 + i * 0x11);
    // As after a program: the transport code is Key2's words 2 and 3.
    card[card::word::Transport0] = card[card::word::Key2 + 2];
    card[card::word::Transport1] = card[card::word::Key2 + 3];
    card[card::word::Date] = std::uint16_t{(2026 - 2000) * 384 + 11 * 32 + 14};
    card[card::word::Time] = std::uint16_t{10 * 1800 + 20 * 30 + 7};
    RecordCardInTable(workfile, card[card::word::Ser0], card[card::word::Ser1], card);
  }
  return workfile;
}

// Without keys no column holds key material, the transport code included.
const char* const kWithoutKeys =
    "ser0,ser1,config,usr0,usr1,usr2,usr3,discrimination,date,time\r\n"
    "1066,1077,1055,10CC,10DD,10EE,10FF,1044,2026-12-14,10:20:14\r\n"
    "2066,2077,2055,20CC,20DD,20EE,20FF,2044,2026-12-14,10:20:14\r\n";

TEST(WorkfileExport, WritesEveryCardAndTheKeyMaterialOnlyWhenAsked) {
  std::ostringstream plain;
  WriteWorkfileCsv(plain, TwoCards(), false);
  EXPECT_EQ(plain.str(), kWithoutKeys);
  // No word of either key of either card is in it.
  const Workfile cards = TwoCards();
  for (int p = 1; p <= cards.CardCount; ++p)
    for (const int key : {card::word::Key1, card::word::Key2})
      for (int i = 0; i < 4; ++i) {
        const std::string word =
            card::FormatWordText(cards.Slot(p)[static_cast<std::size_t>(key + i)]);
        EXPECT_EQ(plain.str().find(word), std::string::npos) << word;
      }

  std::ostringstream keyed;
  WriteWorkfileCsv(keyed, TwoCards(), true);
  EXPECT_EQ(keyed.str(),
            "ser0,ser1,config,usr0,usr1,usr2,usr3,discrimination,date,time,transport_code,key1,"
            "key2\r\n"
            "1066,1077,1055,10CC,10DD,10EE,10FF,1044,2026-12-14,10:20:14,10BB10AA,"
            "1033102210111000,10BB10AA10991088\r\n"
            "2066,2077,2055,20CC,20DD,20EE,20FF,2044,2026-12-14,10:20:14,20BB20AA,"
            "2033202220112000,20BB20AA20992088\r\n");
}

TEST(WorkfileExport, ReadsTheBackupWhenTheMainFileIsDamagedAndFailsWhenBothAre) {
  TempDir dir;
  Workfile workfile = TwoCards();
  workfile.OpenName = "Batch";
  ASSERT_TRUE(WriteWorkfileFiles(dir.Path(), workfile).Ok());
  WriteRawFile(dir / "Batch.kbw", "cut");

  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(ExportWorkfile(dir.Path(), "Batch", false, out, err), 0);
  EXPECT_EQ(out.str(), kWithoutKeys);
  EXPECT_EQ(err.str(), "");

  WriteRawFile(dir / "Batch.bak", "cut too");
  for (const char* name : {"Batch", "Missing"}) {
    std::ostringstream noOut;
    std::ostringstream message;
    EXPECT_EQ(ExportWorkfile(dir.Path(), name, false, noOut, message), 1) << name;
    EXPECT_EQ(noOut.str(), "") << name;
    EXPECT_NE(message.str().find(name), std::string::npos) << message.str();
  }
}

}  // namespace
}  // namespace kb::store
