#include "texts/MessagePanel.h"

#include "app/HcsMain.h"
#include "controls/Caption.h"
#include "texts/InterfaceTexts.h"
#include "texts/Notices.h"
#include "texts/RunStatusTexts.h"

namespace kb::texts {
namespace {

inline constexpr int kNoticePolls = 10;

Language CurrentLanguage(const app::TKbrn& kbrn) {
  return LanguageFromIndex(kbrn.Clan.ItemIndex());
}

}  // namespace

void ApplyInterfaceTexts(app::TKbrn& kbrn) {
  const Language language = CurrentLanguage(kbrn);
  for (const InterfaceText& entry : InterfaceTexts()) {
    controls::Control* control = kbrn.FindControl(entry.control);
    if (control == nullptr) continue;
    std::string text(entry.In(language));
    switch (entry.kind) {
      case TextKind::Caption: controls::SetCaption(*control, std::move(text)); break;
      case TextKind::Hint: control->SetHint(std::move(text)); break;
      case TextKind::RadioItem:
        if (auto* radio = dynamic_cast<controls::RadioGroup*>(control))
          radio->SetItemText(entry.item, std::move(text));
        break;
      case TextKind::ComboItem: break;  // combo items are the same in every language
    }
  }
}

void ShowNotice(app::TKbrn& kbrn, char letter) {
  kbrn.Beep();
  kbrn.Pmsg.SetCaption(std::string(NoticeText(letter, CurrentLanguage(kbrn))));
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

void ShowRunStatus(app::TKbrn& kbrn, int number) {
  kbrn.Pmsg.SetCaption(std::string(RunStatusText(number, CurrentLanguage(kbrn))));
  kbrn.Run.NoticeCountdown = 0;
}

}  // namespace kb::texts
