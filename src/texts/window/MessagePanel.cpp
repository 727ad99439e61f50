#include "texts/window/MessagePanel.h"

#include <algorithm>

#include "app/HcsMain.h"
#include "texts/BatchTexts.h"
#include "texts/InterfaceTexts.h"
#include "texts/LineTexts.h"
#include "texts/Notices.h"
#include "texts/RunStatusTexts.h"
#include "texts/StorageNotices.h"

namespace kb::texts {

Language CurrentLanguage(const app::TKbrn& kbrn) {
  return LanguageFromIndex(kbrn.Clan.ItemIndex());
}

namespace {

inline constexpr int kNoticePolls = 10;

}  // namespace

void ShowNotice(app::TKbrn& kbrn, Notice notice) {
  ShowProblem(kbrn, std::string(NoticeText(notice, CurrentLanguage(kbrn))));
}

void ShowRunMessage(app::TKbrn& kbrn, std::string text) {
  kbrn.Messages.NoticeCountdown = 0;
  kbrn.Pmsg.SetCaption(std::move(text));
}

void ClearPanel(app::TKbrn& kbrn) { ShowRunMessage(kbrn, "   "); }

const std::string& PanelDetail(const app::TKbrn& kbrn) { return kbrn.Messages.Detail; }

void AddToPanelDetail(app::TKbrn& kbrn, const std::string& line) {
  ShowPanelDetail(kbrn, kbrn.Messages.Detail + "\n" + line);
}

bool NoticeStanding(const app::TKbrn& kbrn) { return kbrn.Messages.NoticeCountdown != 0; }

void ShowPanelDetail(app::TKbrn& kbrn, std::string detail) {
  kbrn.Messages.Detail = std::move(detail);
  kbrn.Pmsg.SetHint(kbrn.Messages.Detail);
}

void ShowProblem(app::TKbrn& kbrn, std::string text, std::string detail) {
  kbrn.Beep();
  ShowPanelDetail(kbrn, detail.empty() ? text : std::move(detail));
  kbrn.Pmsg.SetCaption(std::move(text));
  kbrn.Messages.NoticeCountdown = kNoticePolls;
}

void RaiseNotice(app::TKbrn& kbrn, std::string text, std::string detail) {
  if (!kbrn.Run.FirstCard) kbrn.Messages.PendingNotices.emplace_back(text, detail);
  ShowProblem(kbrn, std::move(text), std::move(detail));
}

void ShowFileNotWritten(app::TKbrn& kbrn, std::string detail) {
  ShowProblem(kbrn, StorageNoticeText(StorageNotice::FileNotWritten, CurrentLanguage(kbrn)),
              std::move(detail));
}

std::string StandingMessage(app::TKbrn& kbrn) {
  const Language language = CurrentLanguage(kbrn);
  const store::Workfile& workfile = kbrn.Workfile;
  if (workfile.UnsavedCards > 0)
    return StorageNoticeText(StorageNotice::CardsNotSaved, language, workfile.UnsavedCards);
  if (kbrn.Station.journal.Kept() > 0)
    return BatchTextIn(BatchText::JournalNotSaved, language, kbrn.Station.journal.Kept());
  switch (workfile.Blocked) {
    case store::RecordBlock::Damaged:
      return StorageNoticeText(StorageNotice::WorkfileDamaged, language);
    case store::RecordBlock::InUse:
      return StorageNoticeText(StorageNotice::WorkfileInUse, language);
    case store::RecordBlock::None: break;
  }
  if (kbrn.KeyTableStandIn) return StorageNoticeText(StorageNotice::DefaultKeysUnusable, language);
  if (kbrn.Line.Away()) return LineTextIn(LineText::NoRegistry, language);
  return StopPanelText(kbrn.Station.autoStop.cause, language);
}

namespace {

// What the panel shows when the run has nothing to say: the next kept notice, else the
// standing message, else `blank`.
void ShowNothingToSay(app::TKbrn& kbrn, const std::string& blank) {
  if (!kbrn.Messages.PendingNotices.empty()) {
    auto [notice, detail] = std::move(kbrn.Messages.PendingNotices.front());
    kbrn.Messages.PendingNotices.pop_front();
    ShowProblem(kbrn, std::move(notice), std::move(detail));
    return;
  }
  const std::string standing = StandingMessage(kbrn);
  // A stop of programming on insertion brings its own hint back: what went wrong and F8.
  const programmer::AutoProgramStop& stop = kbrn.Station.autoStop;
  if (stop.Stopped() && standing == StopPanelText(stop.cause, CurrentLanguage(kbrn)))
    ShowPanelDetail(kbrn, StopHintText(stop.cause, stop.detail, CurrentLanguage(kbrn)));
  kbrn.Pmsg.SetCaption(standing.empty() ? blank : standing);
}

}  // namespace

void WithdrawMessages(app::TKbrn& kbrn, const std::vector<std::string>& texts) {
  const auto over = [&texts](const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
  };
  std::erase_if(kbrn.Messages.PendingNotices,
                [&over](const auto& kept) { return over(kept.first); });
  if (!over(kbrn.Pmsg.Caption())) return;
  kbrn.Messages.NoticeCountdown = 0;
  kbrn.Messages.Detail.clear();
  const InterfaceText* ownHint = FindInterfaceText("Pmsg", TextKind::Hint);
  kbrn.Pmsg.SetHint(ownHint != nullptr ? std::string(ownHint->In(CurrentLanguage(kbrn)))
                                       : std::string{});
  const std::string standing = StandingMessage(kbrn);
  kbrn.Pmsg.SetCaption(standing.empty() ? "   " : standing);
}

void NoticeTick(app::TKbrn& kbrn) {
  if (kbrn.Messages.NoticeCountdown <= 0) return;
  if (--kbrn.Messages.NoticeCountdown == 0) ShowNothingToSay(kbrn, "   ");
}

void ShowRunStatus(app::TKbrn& kbrn, RunStatus status) {
  std::string text(RunStatusText(status, CurrentLanguage(kbrn)));
  kbrn.Messages.NoticeCountdown = 0;
  if (status != RunStatus::Clear && status != RunStatus::CardInserted) {
    kbrn.Pmsg.SetCaption(std::move(text));
    return;
  }
  ShowNothingToSay(kbrn, text);
}

}  // namespace kb::texts
