#include "texts/MessagePanel.h"

#include "app/HcsMain.h"
#include "controls/Caption.h"
#include "texts/InterfaceTexts.h"
#include "texts/Notices.h"
#include "texts/RunStatusTexts.h"
#include "texts/StorageNotices.h"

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
      case TextKind::Hint:
        // The panel's hint keeps the detail of the last message in any language.
        if (control == &kbrn.Pmsg && !kbrn.PanelDetail.empty()) break;
        control->SetHint(std::move(text));
        break;
      case TextKind::RadioItem:
        if (auto* radio = dynamic_cast<controls::RadioGroup*>(control))
          radio->SetItemText(entry.item, std::move(text));
        break;
      case TextKind::ComboItem: break;  // combo items are the same in every language
    }
  }
}

void ShowNotice(app::TKbrn& kbrn, char letter) {
  ShowProblem(kbrn, std::string(NoticeText(letter, CurrentLanguage(kbrn))));
}

void ShowProblem(app::TKbrn& kbrn, std::string text, std::string detail) {
  kbrn.Beep();
  kbrn.PanelDetail = detail.empty() ? text : std::move(detail);
  kbrn.Pmsg.SetHint(kbrn.PanelDetail);
  kbrn.Pmsg.SetCaption(std::move(text));
  kbrn.Run.NoticeCountdown = kNoticePolls;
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
void ShowBlankOrStanding(app::TKbrn& kbrn, std::string blank) {
  const std::string standing = StandingMessage(kbrn);
  kbrn.Pmsg.SetCaption(standing.empty() ? std::move(blank) : standing);
}

}  // namespace

void NoticeTick(app::TKbrn& kbrn) {
  if (kbrn.Run.NoticeCountdown <= 0) return;
  if (--kbrn.Run.NoticeCountdown == 0) ShowBlankOrStanding(kbrn, "   ");
}

void ShowRunStatus(app::TKbrn& kbrn, int number) {
  std::string text(RunStatusText(number, CurrentLanguage(kbrn)));
  kbrn.Run.NoticeCountdown = 0;
  if (number != 0 && number != 5) {
    kbrn.Pmsg.SetCaption(std::move(text));
    return;
  }
  if (kbrn.PendingNotice) {
    auto [notice, detail] = std::move(*kbrn.PendingNotice);
    kbrn.PendingNotice.reset();
    ShowProblem(kbrn, std::move(notice), std::move(detail));
    return;
  }
  ShowBlankOrStanding(kbrn, std::move(text));
}

}  // namespace kb::texts
