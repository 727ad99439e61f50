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
#include "store/Workfile.h"
#include "store/WorkfileName.h"

namespace kb::store {

// The file content of the table: slots 1, 2, ... each as 44 bytes and CR LF, up to and
// including the first slot whose SER_0 is FFFF, slot CardCount + 1 or slot 51, whichever
// comes first; then one more CR LF.
[[nodiscard]] std::string SerializeWorkfile(const Workfile& workfile);

// Reads file content into the table: 44 bytes into slot k = 1, 2, ..., after each one
// skipping the rest of the line up to and including its CR LF, stopping after a slot
// whose SER_0 is FFFF or after slot 51, whatever it holds. CardCount becomes k - 1,
// CurrentPosition 1 if there are cards, else 0. Returns false, leaving the workfile
// untouched, when the bytes end before the end line's 44 bytes. Only the table changes
// (not the names or RememberedSerial).
bool ParseWorkfile(std::string_view bytes, Workfile& workfile);

// Reads the workfile `name` from `dir`: the main file, else the backup. Returns false,
// leaving the workfile untouched, when neither can be read whole, and for a name that
// IsSafeWorkfileName refuses.
bool LoadWorkfile(const std::filesystem::path& dir, std::string_view name, Workfile& workfile);

// Writes the table under OpenName: the main file, then the backup (both are attempted;
// see WriteMainAndBackup). Fails with a text naming the file(s) when a write fails, when
// no workfile is open, or when OpenName is refused by IsSafeWorkfileName. The table in
// memory is never changed.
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
  AlreadyOpen,  // SelectedName is OpenName: nothing was done
  Opened,       // the workfile was read from its main file or its backup
  Created,      // neither could be read: a new empty workfile was made and read back
  AccessError,  // it could not be made or read back: the table is empty
};

// Makes SelectedName the open workfile, unless it already is (exact comparison): sets
// OpenName, loads it, and when that fails creates it empty and loads it again. The
// stamp for a new end marker is asked of `takeStamp` only when one is needed. On
// AccessError the caller shows "WORKFILE ACCESS ERROR"; the table is then empty with
// the end marker in slot 1.
OpenOutcome OpenWorkfileFiles(const std::filesystem::path& dir, Workfile& workfile,
                              const std::function<StampWords()>& takeStamp,
                              const WriteStepHook& hook = {});

// The names of the workfiles in `dir`: every regular file whose name ends in ".kbw"
// (exactly: on a case-sensitive file system "X.KBW" is not listed, since it could not
// be opened under its name), its name cut to its first 24 characters and then before
// its first '.', converted from Windows-1250. Sorted by name, so that the order does not
// depend on the file system; a name that two files give appears twice. Empty when
// there is none or the directory cannot be read; the caller then makes "Newfile".
[[nodiscard]] std::vector<std::string> ListWorkfileNames(const std::filesystem::path& dir);

}  // namespace kb::store
