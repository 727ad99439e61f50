// The CSV export of a workfile: every card with its words and stamp, the key material
// only when asked; the backup when the main file is damaged or missing, with a message;
// the reason and status 1 for a refused name, no whole file, or an output that fails.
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

// An export into a string, with its messages and status.
struct Exported {
  int status = -1;
  std::string out;
  std::string err;
  bool written = false;
};

Exported Export(const std::filesystem::path& dir, std::string_view name,
                std::error_code outputFailure = {}) {
  Exported result;
  std::ostringstream err;
  result.status = ExportWorkfile(
      dir, name, false,
      [&](std::string_view csv) {
        result.written = true;
        result.out = csv;
        return outputFailure;
      },
      err);
  result.err = err.str();
  return result;
}

TEST(WorkfileExport, SaysWhenTheBackupIsExportedAndWhichFileIsDamagedWhere) {
  TempDir dir;
  Workfile workfile = TwoCards();
  workfile.OpenName = "Batch";
  ASSERT_TRUE(WriteWorkfileFiles(dir.Path(), workfile).Ok());
  const std::string whole = SerializeWorkfile(workfile);
  const std::string main = (dir / "Batch.kbw").string();
  const std::string backup = (dir / "Batch.bak").string();

  const Exported plain = Export(dir.Path(), "Batch");
  EXPECT_EQ(plain.status, 0);
  EXPECT_EQ(plain.out, kWithoutKeys);
  EXPECT_EQ(plain.err, "");

  // The backup stands in for a damaged or missing main file, and stderr says so.
  WriteRawFile(dir / "Batch.kbw", whole.substr(0, 100));
  Exported fromBackup = Export(dir.Path(), "Batch");
  EXPECT_EQ(fromBackup.status, 0);
  EXPECT_EQ(fromBackup.out, kWithoutKeys);
  EXPECT_EQ(fromBackup.err,
            "keyburn: " + main + ": cut off in line 3; exporting its backup Batch.bak\n");
  std::filesystem::remove(dir / "Batch.kbw");
  fromBackup = Export(dir.Path(), "Batch");
  EXPECT_EQ(fromBackup.out, kWithoutKeys);
  EXPECT_EQ(fromBackup.err,
            "keyburn: " + main + ": does not exist; exporting its backup Batch.bak\n");

  // Neither file whole: each is named with what is wrong, and nothing is written.
  WriteRawFile(dir / "Batch.kbw", whole.substr(0, 100));
  std::string badLine = whole;
  badLine[46 + 44] = 'x';
  WriteRawFile(dir / "Batch.bak", badLine);
  const Exported damaged = Export(dir.Path(), "Batch");
  EXPECT_EQ(damaged.status, 1);
  EXPECT_FALSE(damaged.written);
  EXPECT_EQ(damaged.err, "keyburn: " + main + ": cut off in line 3\nkeyburn: " + backup +
                             ": line 2 is not a card record\n"
                             "keyburn: the workfile \"Batch\" cannot be exported\n");

  const Exported missing = Export(dir.Path(), "Missing");
  EXPECT_EQ(missing.status, 1);
  EXPECT_FALSE(missing.written);
  EXPECT_EQ(missing.err, "keyburn: no workfile \"Missing\" in " + dir.Path().string() +
                             " (neither Missing.kbw nor Missing.bak exists)\n");
}

TEST(WorkfileExport, ANameThatIsNotAWorkfileNameIsRefusedWithTheReason) {
  TempDir dir;
  Workfile workfile = TwoCards();
  workfile.OpenName = "Batch";
  ASSERT_TRUE(WriteWorkfileFiles(dir.Path(), workfile).Ok());
  const struct {
    const char* name;
    const char* reason;
  } cases[] = {
      {"Batch.kbw", "give it without \".kbw\" (--export Batch)"},
      {"Batch.bak", "give it without \".bak\" (--export Batch)"},
      {"../Batch", "it holds one of < > : \" / \\ | ? * or '.', or a control character"},
      {"", "it is empty"},
      {"-Batch", "it begins with '-'"},
      {"Settings", "its files would be the settings files"},
  };
  for (const auto& c : cases) {
    const Exported refused = Export(dir.Path(), c.name);
    EXPECT_EQ(refused.status, 1) << c.name;
    EXPECT_FALSE(refused.written) << c.name;
    EXPECT_EQ(refused.err, std::string("keyburn: \"") + c.name +
                               "\" is not allowed as a workfile name: " + c.reason + "\n");
  }
}

TEST(WorkfileExport, AnOutputThatCannotBeWrittenIsNamedWithTheReason) {
  TempDir dir;
  Workfile workfile = TwoCards();
  workfile.OpenName = "Batch";
  ASSERT_TRUE(WriteWorkfileFiles(dir.Path(), workfile).Ok());
  const Exported full =
      Export(dir.Path(), "Batch", std::make_error_code(std::errc::no_space_on_device));
  EXPECT_EQ(full.status, 1);
  EXPECT_EQ(full.err, "keyburn: cannot write the export to standard output: " +
                          std::make_error_code(std::errc::no_space_on_device).message() + "\n");
}

}  // namespace
}  // namespace kb::store
