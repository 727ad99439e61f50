#include "texts/window/MessagePanel.h"

#include "app/HcsMain.h"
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

void ShowProblem(app::TKbrn& kbrn, std::string text, std::string detail) {
  kbrn.Beep();
  kbrn.PanelDetail = detail.empty() ? text : std::move(detail);
  kbrn.Pmsg.SetHint(kbrn.PanelDetail);
  kbrn.Pmsg.SetCaption(std::move(text));
  kbrn.Run.NoticeCountdown = kNoticePolls;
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
  switch (workfile.Blocked) {
    case store::RecordBlock::Damaged:
      return StorageNoticeText(StorageNotice::WorkfileDamaged, language);
    case store::RecordBlock::InUse:
      return StorageNoticeText(StorageNotice::WorkfileInUse, language);
    case store::RecordBlock::None: break;
  }
  if (kbrn.KeyTableStandIn) return StorageNoticeText(StorageNotice::DefaultKeysUnusable, language);
  return {};
}

namespace {

// What the panel shows when the run has nothing to say.
void ShowBlankOrStanding(app::TKbrn& kbrn, const std::string& blank) {
  const std::string standing = StandingMessage(kbrn);
  kbrn.Pmsg.SetCaption(standing.empty() ? blank : standing);
}

}  // namespace

void NoticeTick(app::TKbrn& kbrn) {
  if (kbrn.Run.NoticeCountdown <= 0) return;
  if (--kbrn.Run.NoticeCountdown == 0) ShowBlankOrStanding(kbrn, "   ");
}

void ShowRunStatus(app::TKbrn& kbrn, RunStatus status) {
  std::string text(RunStatusText(status, CurrentLanguage(kbrn)));
  kbrn.Run.NoticeCountdown = 0;
  if (status != RunStatus::Clear && status != RunStatus::CardInserted) {
    kbrn.Pmsg.SetCaption(std::move(text));
    return;
  }
  if (kbrn.PendingNotice) {
    auto [notice, detail] = std::move(*kbrn.PendingNotice);
    kbrn.PendingNotice.reset();
    ShowProblem(kbrn, std::move(notice), std::move(detail));
    return;
  }
  ShowBlankOrStanding(kbrn, text);
}

}  // namespace kb::texts
