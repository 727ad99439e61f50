#include "texts/window/MessagePanel.h"

#include "app/HcsMain.h"
#include "texts/Notices.h"
#include "texts/RunStatusTexts.h"

namespace kb::texts {

Language CurrentLanguage(const app::TKbrn& kbrn) {
  return LanguageFromIndex(kbrn.Clan.ItemIndex());
}

namespace {

inline constexpr int kNoticePolls = 10;

}  // namespace

void ShowNotice(app::TKbrn& kbrn, Notice notice) {
  kbrn.Beep();
  kbrn.Pmsg.SetCaption(std::string(NoticeText(notice, CurrentLanguage(kbrn))));
  kbrn.Run.NoticeCountdown = kNoticePolls;
}

void ShowProblem(app::TKbrn& kbrn, std::string text) {
  kbrn.Beep();
  kbrn.Pmsg.SetCaption(std::move(text));
  kbrn.Run.NoticeCountdown = kNoticePolls;
}

void NoticeTick(app::TKbrn& kbrn) {
  if (kbrn.Run.NoticeCountdown <= 0) return;
  if (--kbrn.Run.NoticeCountdown == 0) kbrn.Pmsg.SetCaption("   ");
}

void ShowRunStatus(app::TKbrn& kbrn, RunStatus status) {
  kbrn.Pmsg.SetCaption(std::string(RunStatusText(status, CurrentLanguage(kbrn))));
  kbrn.Run.NoticeCountdown = 0;
}

}  // namespace kb::texts
