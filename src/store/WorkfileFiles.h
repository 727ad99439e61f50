#pragma once
// A workfile on disk: the main file (name + ".kbw") and its backup (name + ".bak") in
// the working directory, with identical content.
//
// Format, byte for byte: one line per card in table order, then the end line, then an
// empty line, every line ended by CR LF. A card's or the end marker's line is the 44
// bytes of its 22 words, each low byte first; they are raw bytes, so 0D, 0A and 1A can
// occur inside and are read back exactly. n cards take (n + 1) x 46 + 2 bytes; an empty
// workfile takes 48.
//
// Every file is replaced atomically (see AtomicFile.h), the main file before the
// backup, so a crash at any instant leaves each of them holding either the last
// completed save or the one in progress.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "store/AtomicFile.h"
#include "store/LeftoverSaves.h"
#include "store/Workfile.h"
#include "store/WorkfileLock.h"
#include "store/WorkfileName.h"

namespace kb::store {

// The file content of the table: slots 1, 2, ... each as 44 bytes and CR LF, up to and
// including the first slot whose SER_0 is FFFF, slot CardCount + 1 or slot 51, whichever
// comes first; then one more CR LF.
[[nodiscard]] std::string SerializeWorkfile(const Workfile& workfile);

// What can be wrong with a workfile's file. Any of these means the file was not read
// whole: the cards it holds are not all known, so it must never be overwritten.
enum class WorkfileDamage {
  None,          // read whole
  Unreadable,    // it exists but cannot be opened or read (permissions, say)
  NotAFile,      // it is no regular file (a folder, a FIFO, a device)
  TooLarge,      // larger than 50 cards and the end line can be
  Cut,           // it ends inside a line, or before the end line
  BadLineEnd,    // a record's 44 bytes are not followed by CR LF
  OutOfOrder,    // a card does not follow the one before it in serial-number order
  DataAfterEnd,  // more follows the end line and the empty line
  TooManyCards,  // 51 lines without an end line
};

// The state of one of the two files: missing, or read whole, or damaged (with the line
// at which the fault was found, counted from 1; 0 for the whole file).
struct FileCheck {
  bool missing = false;
  WorkfileDamage damage = WorkfileDamage::None;
  int line = 0;

  [[nodiscard]] bool Whole() const { return !missing && damage == WorkfileDamage::None; }
  explicit operator bool() const { return Whole(); }
};

// The largest workfile: 50 cards, the end line and the empty line.
inline constexpr std::size_t kMaxWorkfileBytes = (kMaxCards + 1) * 46 + 2;

// Reads file content into the table. The content must be exactly what SerializeWorkfile
// writes: lines of 44 bytes and CR LF, cards in ascending serial-number order, the end
// line (SER_0 FFFF) after at most 50 cards, then the empty line and nothing more. A file
// that ends after the end line's CR LF, or right after the end line itself, is accepted
// too: what is missing carries nothing. CardCount becomes the
// number of cards, CurrentPosition 1 if there are cards, else 0. On any damage the
// workfile is left untouched. Only the table changes (not the names or flags).
FileCheck ParseWorkfile(std::string_view bytes, Workfile& workfile);

// What reading a workfile's two files gave.
struct WorkfileLoad {
  FileCheck main;    // name + ".kbw"
  FileCheck backup;  // name + ".bak"; not examined (missing) when the main file is whole

  // Whether the table was read, from either file.
  [[nodiscard]] bool Read() const { return main.Whole() || backup.Whole(); }
  explicit operator bool() const { return Read(); }
};

// Reads the workfile `name` from `dir`: the main file, else the backup, each with the
// size limit of the format. The table changes only when one of them is read whole. A
// name that IsValidWorkfileName refuses reads as two missing files.
WorkfileLoad LoadWorkfile(const std::filesystem::path& dir, std::string_view name,
                          Workfile& workfile);

// Writes the table under OpenName: the main file, then the backup (both are attempted;
// see WriteMainAndBackup), created owner-only since they hold the cards' keys. Fails with
// a text naming the file(s) when a write fails, when no workfile is open, when OpenName
// is refused by IsValidWorkfileName, or when the workfile takes no records (Blocked):
// its files on disk are then never touched. The table in memory is never changed.
[[nodiscard]] WriteResult WriteWorkfileFiles(const std::filesystem::path& dir,
                                             const Workfile& workfile,
                                             const WriteStepHook& hook = {});

// Makes the table empty (see Clear) with this stamp in the end marker, then writes the
// main file of `name` only (48 bytes); the backup is not written. The table is emptied
// even when the write fails or the name is refused.
[[nodiscard]] WriteResult CreateEmptyWorkfile(const std::filesystem::path& dir,
                                              std::string_view name, StampWords stamp,
                                              Workfile& workfile, const WriteStepHook& hook = {});

enum class OpenOutcome {
  AlreadyOpen,  // SelectedName is OpenName and takes records: nothing was done
  Opened,       // read whole from its main file, or from its backup when the main file is
                // missing (the main file is then written again from the backup)
  BackupUsed,   // the main file is damaged and the backup whole: the backup's cards are
                // open, the damaged main file was kept under KeptAs and the main file
                // written again from the backup
  Created,      // neither file exists: a new empty workfile was made and read back
  AccessError,  // it could not be made or read back: the table is empty
  Damaged,      // a file exists but none could be read whole: the table is empty and
                // Blocked is Damaged; the files stay exactly as they are
  InUse,        // another program holds the workfile: its cards are shown when they can
                // be read, and Blocked is InUse
};

struct OpenReport {
  OpenOutcome outcome = OpenOutcome::AlreadyOpen;
  WorkfileLoad load;
  std::filesystem::path keptAs;  // BackupUsed: where the damaged main file now is
  // Opened, BackupUsed, Created: saves cut short whose temporary files held cards the
  // workfile lacks, now kept aside (see LeftoverSaves.h).
  std::vector<LeftoverSave> leftovers;

  friend bool operator==(const OpenReport& report, OpenOutcome expected) {
    return report.outcome == expected;
  }
};

// Makes SelectedName the open workfile, unless it already is (exact comparison) and
// takes records: sets OpenName, releases the lock of the workfile open before and takes
// the lock of this one (see WorkfileLock.h), loads it, and when neither file exists
// creates it empty and loads it again. A workfile whose files exist but are damaged is
// never created anew or written: see OpenOutcome. Before anything is written, the
// temporary files of a save cut short are looked at (KeepLeftoverSaves). The stamp for a new end marker is
// asked of `takeStamp` only when one is needed. Blocked and UnsavedCards start afresh.
OpenReport OpenWorkfileFiles(const std::filesystem::path& dir, Workfile& workfile,
                             WorkfileLock& lock, const std::function<StampWords()>& takeStamp,
                             const WriteStepHook& hook = {});

// The names of the workfiles in `dir`: every regular file whose name ends in ".kbw"
// (exactly: on a case-sensitive file system "X.KBW" is not listed, since it could not
// be opened under its name), its name cut to its first 24 characters and then before
// its first '.', as text (see DiskNameText). Names that could not be opened (see
// CheckWorkfileName; a name that is only too long is listed) are left out. Sorted by name, so that the order does not
// depend on the file system; a name that two files give appears twice. Empty when
// there is none or the directory cannot be read; the caller then makes "Newfile".
[[nodiscard]] std::vector<std::string> ListWorkfileNames(const std::filesystem::path& dir);

}  // namespace kb::store
