#pragma once
// What the journal says about a card action that the program did not live to finish.
//
// A card action writes a "started" line just before the card is sent its data and a
// line with its outcome afterwards. One program at a time holds a workfile (its lock),
// and its actions follow one another, so the last line of a workfile's actions in the
// journal is an outcome, unless the program ended between the two lines: a kill, a power
// loss, a crash. Then the card may or may not hold what was sent, and its record may or
// may not be in the workfile.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "store/Journal.h"

namespace kb::store {

struct UnfinishedAttempt {
  std::string fileName;   // the journal that holds the started line
  std::string startedAt;  // its time column, as written
  JournalEntry entry;     // its other columns (the time left unset)
  // The line is "interrupted": a start before this one has said so already. The card
  // may still hold what was sent.
  bool closed = false;
};

// The journal files that are looked at: the newest two "Journal-YYYY-MM.csv" in `dir`
// (by name, which is by month), newest first. An attempt older than the month before
// the newest journal is not looked for.
inline constexpr int kJournalsSearched = 2;

// The started line of `workfile`'s last action when no outcome follows it; nullopt when
// the last line of that workfile is an outcome, or it has none in the files searched. A
// last line "interrupted" (the start that closed it was cut short too) is given as well,
// marked closed.
// Each file is read from its end, so the usual case reads only its last lines, and no
// further back than its index covers (below): the index names the workfile's last line
// before that, or says it has none. Lines that do not parse (a torn line, say) are passed
// over. The index is not written here.
[[nodiscard]] std::optional<UnfinishedAttempt> FindUnfinishedAttempt(
    const std::filesystem::path& dir, std::string_view workfile);

// Whether a program's or modify's journal result leaves its card holding the serial sent,
// or maybe holding it: done ("ok"), or no outcome known ("started", "interrupted",
// "abandoned", a run error such as "45 SERIAL COMMUNICATION ERROR": the programmer may
// have written the card). Refusals before anything was sent, and the programmer's own
// refusals ('E' 12, 'T' 19, 'I', card error numbers 128 to 149), leave it as it was.
[[nodiscard]] bool ResultMayLeaveSerialOnCard(std::string_view result);

// The journal's index: what the search below found in a journal up to some length, so
// that a later search reads only the lines after it. One file beside each journal,
// "Journal-YYYY-MM.csv.index", holding for every workfile in it where its last line begins
// (for FindUnfinishedAttempt) and the serials of its last program, modify or delete lines:
// a card may hold it, or a delete has cleared it since (which still matters when the month
// before is searched after it).
//
// It covers the journal's first `covered` bytes, which end with a line end, never inside
// a line: a torn last line is read again every time, as the line the next append closes
// it into. It is used only while the journal still begins with the same bytes: its
// length is at least `covered`, and its first and its last 4 KiB up to `covered` are
// those the index was made from (their hashes). A journal replaced, truncated, repaired or
// begun anew under it fails that check, and so does a damaged or cut index (each part has
// a hash of its own): then the whole journal is read. The program only appends to the
// journal, so a change elsewhere in it is a hand's edit that keeps its length and those
// 8 KiB, which the check does not see.
//
// It is rewritten, atomically (AtomicFile.h), only when the lines it does not cover reach
// `indexStep` bytes, so that no search reads more than that beyond the index, and a
// journal shorter than that has none. Finding a workfile reads the index's header, a few
// entries of its table (sorted by the name's hash, searched by halves) and that
// workfile's own serials: the search costs the same in a long month as in a short one.
// Rewriting it reads and writes the whole index, once every `indexStep` bytes. The
// journal stays the truth: an index that cannot be written, or a crash while it is, only
// makes the next search read the journal again.
inline constexpr std::size_t kJournalIndexStep = std::size_t{512} * 1024;

// The serial numbers (SER_0, SER_1) that the workfile's journal lines say a card may
// carry: those with a program or modify line whose result is as above and no delete of
// that serial after it (refusals and the programmer's own failures after it change
// nothing). However many lines came after, so that a station
// started again never hands them out by itself. Sorted by SER_0, then SER_1.
// The index is consulted and rewritten as described above; `hook` is passed to its
// write.
[[nodiscard]] std::vector<std::pair<std::uint16_t, std::uint16_t>> SerialsCardsMayHold(
    const std::filesystem::path& dir, std::string_view workfile, const WriteStepHook& hook = {},
    std::size_t indexStep = kJournalIndexStep);

// How many times `line` (with its CR LF) stands at the end of the journal `fileName` in
// `dir`, one after another, counting at most `atMost`; a last one cut before its line end
// counts.
[[nodiscard]] std::size_t TrailingJournalLines(const std::filesystem::path& dir,
                                               const std::string& fileName, const std::string& line,
                                               std::size_t atMost);

}  // namespace kb::store
