/*
 * Looks in the journal for an attempt on the open workfile that has no outcome after it, tells the
 * operator about that card, then appends an entry that closes the attempt. The checks that decide
 * whether to look come first, and the entry found serves twice: its serial number and action fill
 * the notice, and it is then changed into the closing entry.
 */
#include "programmer/window/UnfinishedActions.h"

#include <string>

#include "app/HcsMain.h"
#include "programmer/PendingAction.h"
#include "programmer/window/StationSteps.h"
#include "store/JournalRecovery.h"
#include "texts/BatchTexts.h"
#include "texts/window/MessagePanel.h"

namespace kb::programmer {
namespace {

// A name that is neither modify nor delete gets the program wording, so the notice has an action
// word for every input.
texts::BatchText ActionWord(const std::string& action) {
  if (action == JournalActionName(StationAction::Modify)) return texts::BatchText::ActionModify;
  if (action == JournalActionName(StationAction::Delete)) return texts::BatchText::ActionDelete;
  return texts::BatchText::ActionProgram;
}

}  // namespace

void ReportUnfinishedAction(app::TKbrn& kbrn) {
  const store::Workfile& workfile = kbrn.Workfile;
  // An action under way in this program is not unfinished: it is still going on.
  if (!kbrn.Station.journal || kbrn.Pending || !workfile.OpenName ||
      workfile.Blocked != store::RecordBlock::None)
    return;
  auto unfinished = store::FindUnfinishedAttempt(kbrn.GetHost().workDir, *workfile.OpenName);
  if (!unfinished) return;
  const texts::Language language = texts::CurrentLanguage(kbrn);
  store::JournalEntry& entry = unfinished->entry;
  const std::string serial = texts::SerialText(entry.ser1, entry.ser0);
  texts::RaiseNotice(
      kbrn, texts::BatchTextIn(texts::BatchText::UnfinishedCard, language, 0, serial),
      unfinished->fileName + ", " + unfinished->startedAt + ", " + serial + ": " +
          texts::BatchTextIn(texts::BatchText::UnfinishedAction, language, 0,
                             texts::BatchTextIn(ActionWord(entry.action), language)) +
          " " + texts::BatchTextIn(texts::BatchText::UnfinishedCheck, language));
  // Reusing the entry keeps its action and serial number on the closing line; the verify text is
  // emptied because this line reports no read-back.
  entry.result = store::kResultInterrupted;
  entry.verify.clear();
  WriteJournal(kbrn, std::move(entry));
}

}  // namespace kb::programmer
