// Files that are no regular files: a FIFO, a folder, a device or a socket where the program
// expects one of its files. None is ever waited on (a FIFO's open waits for a writer,
// forever); each reader takes it for a file that cannot be read and says that it is no
// regular file.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include "app/StationOptions.h"
#include "card/DefaultKeys.h"
#include "line/Outbox.h"
#include "store/AtomicFile.h"
#include "store/DefaultKeysFile.h"
#include "store/FileCalls.h"
#include "store/Journal.h"
#include "store/JournalRecovery.h"
#include "store/LeftoverSaves.h"
#include "store/SettingsFile.h"
#include "store/TestFiles.h"
#include "store/WorkfileFiles.h"
#include "store/WorkfileTestCards.h"
#include "support/TestWindow.h"
#include "support/posix/HangGuard.h"

namespace kb {
namespace {

namespace fs = std::filesystem;
using store::ReadStatus;
using store::testing::TableOf;
using store::testing::TempDir;
using store::testing::WriteRawFile;

void MakeFifo(const fs::path& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0) << path; }

void MakeSocket(const fs::path& path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  ASSERT_LT(path.native().size(), sizeof address.sun_path);
  std::strcpy(address.sun_path, path.c_str());
  EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  ::close(fd);
}

TEST(NotRegularFiles, AreRefusedForReadingAndAppendingWithoutWaiting) {
  const testing::HangGuard guard;
  TempDir dir;
  MakeFifo(dir / "fifo");
  fs::create_directory(dir / "folder");
  fs::create_symlink("/dev/null", dir / "device");
  MakeSocket(dir / "socket");
  fs::create_symlink("fifo", dir / "link to fifo");
  for (const char* name : {"fifo", "folder", "device", "socket", "link to fifo"}) {
    SCOPED_TRACE(name);
    const fs::path path = dir / name;
    const fs::file_type type = fs::status(path).type();
    EXPECT_EQ(store::ReadFileUpTo(path, 100).status, ReadStatus::NotAFile);
    std::error_code error;
    EXPECT_EQ(store::file_calls::OpenForAppending(path, error), -1);
    EXPECT_EQ(error, store::file_calls::NotRegularFile());
    EXPECT_EQ(error.message(), "not a regular file");
    EXPECT_EQ(fs::status(path).type(), type) << "left as it is";
  }
  // A link to a regular file is that file.
  WriteRawFile(dir / "plain", "bytes");
  fs::create_symlink("plain", dir / "link");
  const store::ReadResult read = store::ReadFileUpTo(dir / "link", 100);
  EXPECT_EQ(read.status, ReadStatus::Read);
  EXPECT_EQ(read.bytes, "bytes");
}

TEST(NotRegularFiles, EveryReaderTakesAFifoForAFileThatIsNotRegular) {
  const testing::HangGuard guard;
  TempDir dir;
  for (const char* name : {"HcsStart.txt", "HcsStart.bak", "Keyburn.ini", "HcsKeys.txt", "W.kbw",
                           "W.kbw.tmp", "W.bak.tmp", "Journal-2026-12.csv", "LineOutbox.csv"})
    MakeFifo(dir / name);

  const store::StartSettings settings = store::LoadStartSettings(dir.Path());
  EXPECT_FALSE(settings.content.has_value());
  ASSERT_EQ(settings.passedOver.size(), 2u);
  for (const auto& [file, check] : settings.passedOver)
    EXPECT_EQ(check.fault, store::StartFileFault::NotAFile) << file;

  EXPECT_EQ(app::ReadStationOptions(dir / "Keyburn.ini").status, ReadStatus::NotAFile);
  EXPECT_EQ(store::LoadDefaultKeys(dir / "HcsKeys.txt").error, "HcsKeys.txt: not a regular file");

  // The workfile's main file is damaged, its whole backup is read; the temporary files
  // of that name hold no card and stay as they are.
  const store::Workfile saved = TableOf(2);
  WriteRawFile(dir / "W.bak", store::SerializeWorkfile(saved));
  store::Workfile workfile;
  const store::WorkfileLoad load = store::LoadWorkfile(dir.Path(), "W", workfile);
  EXPECT_EQ(load.main.damage, store::WorkfileDamage::NotAFile);
  EXPECT_TRUE(load.backup.Whole());
  EXPECT_TRUE(store::KeepLeftoverSaves(dir.Path(), "W", saved).empty());
  EXPECT_TRUE(fs::is_fifo(dir / "W.kbw.tmp"));
  EXPECT_TRUE(fs::is_fifo(dir / "W.bak.tmp"));

  // The journal: not searched, not appended to, and not kept aside as damaged.
  EXPECT_FALSE(store::FindUnfinishedAttempt(dir.Path(), "W").has_value());
  const store::JournalAppend appended =
      store::AppendJournalLine(dir.Path(), "Journal-2026-12.csv", "line\r\n");
  EXPECT_EQ(appended.written.error, "Cannot write \"Journal-2026-12.csv\": not a regular file");
  EXPECT_FALSE(appended.reachedFile);
  EXPECT_TRUE(appended.damagedKeptAs.empty());
  EXPECT_TRUE(fs::is_fifo(dir / "Journal-2026-12.csv"));

  line::Outbox outbox;
  outbox.Load(dir.Path());
  EXPECT_TRUE(outbox.Problem().ends_with("LineOutbox.csv: not a regular file; it is left as it is"))
      << outbox.Problem();
}

// The start among FIFOs: its window opens with the built-in settings and every option's
// default, and the panel says which files were no regular files.
TEST(NotRegularFiles, AStartAmongFifosOpensItsWindowAndSaysWhy) {
  const testing::HangGuard guard;
  kb::testing::TestWindow w;  // its first start made Newfile.kbw
  for (const char* name :
       {"HcsStart.txt", "HcsStart.bak", "Keyburn.ini", "Newfile.kbw.tmp", "Journal-2026-12.csv"})
    MakeFifo(w.dir.Path() / name);
  w.Start();
  EXPECT_EQ(w->Station.options, app::StationOptions{});
  EXPECT_EQ(w->Workfile.OpenName, "Newfile");
  std::vector<std::pair<std::string, std::string>> said(w->Messages.PendingNotices.begin(),
                                                        w->Messages.PendingNotices.end());
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"START FILE DAMAGED, DEFAULTS USED",
       "HcsStart.txt: not a regular file. HcsStart.bak: not a regular file. The built-in "
       "settings are used."},
      {"Keyburn.ini NOT READ",
       "Keyburn.ini is not a regular file: every option has its default. A change in the "
       "Station window keeps it aside as Keyburn.ini.damaged first."},
  };
  EXPECT_EQ(said, expected);
  EXPECT_TRUE(fs::is_fifo(w.dir.Path() / "Newfile.kbw.tmp"));
}

}  // namespace
}  // namespace kb
