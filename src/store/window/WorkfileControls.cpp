#include "store/window/WorkfileControls.h"

#include <cstdio>

#include "app/ControlRules.h"
#include "app/HcsMain.h"
#include "card/window/CardDisplay.h"
#include "card/window/StampPanels.h"
#include "card/window/WordField.h"
#include "store/WorkfileFiles.h"
#include "store/WorkfileName.h"
#include "store/window/CardPaging.h"
#include "texts/window/MessagePanel.h"

namespace kb::store {
namespace {

StampWords TakeStampWords(app::TKbrn& kbrn) {
  card::TakeStamp(kbrn);
  return {kbrn.CurrentStamp.date, kbrn.CurrentStamp.time};
}

// Shows what became of a card that was to be recorded, and saves a change.
RecordOutcome ReportRecord(app::TKbrn& kbrn, RecordOutcome outcome, card::Stamp stampBefore) {
  switch (outcome) {
    case RecordOutcome::Replaced:
    case RecordOutcome::Inserted:
      card::ShowStamp(kbrn, kbrn.Clan.ItemIndex());
      ShowCardCount(kbrn);
      SaveWorkfile(kbrn);
      break;
    case RecordOutcome::Full:
      kbrn.CurrentStamp = stampBefore;
      texts::ShowNotice(kbrn, texts::Notice::WorkfileFull);
      break;
    case RecordOutcome::SerialReserved:
      kbrn.CurrentStamp = stampBefore;
      texts::ShowProblem(kbrn, std::string(kSerialReservedText));
      break;
  }
  return outcome;
}

}  // namespace

void ListWorkfiles(app::TKbrn& kbrn) {
  const auto& dir = kbrn.GetHost().workDir;
  std::vector<std::string> names = ListWorkfileNames(dir);
  if (names.empty()) {
    kbrn.Workfile.SelectedName = std::string(kNewWorkfileName);
    const WriteResult created = CreateEmptyWorkfile(dir, kNewWorkfileName, TakeStampWords(kbrn),
                                                    kbrn.Workfile, kbrn.WriteHook);
    if (!created.Ok()) texts::ShowProblem(kbrn, created.error);
    names.emplace_back(kNewWorkfileName);
  }
  kbrn.Ccdf.SetItems(std::move(names));
  kbrn.Ccdf.SetItemIndex(0);
  kbrn.Workfile.SelectedName = CutWorkfileName(kbrn.Ccdf.Text());
}

void OpenSelectedWorkfile(app::TKbrn& kbrn) {
  const std::string& selected = kbrn.Workfile.SelectedName;
  const auto& items = kbrn.Ccdf.Items();
  int index = -1;
  for (std::size_t i = 0; i < items.size() && index < 0; ++i)
    if (SameNameIgnoringCase(items[i], selected)) index = static_cast<int>(i);
  if (index < 0) {
    kbrn.Ccdf.AddItem(selected);
    index = static_cast<int>(kbrn.Ccdf.Items().size()) - 1;
  }
  kbrn.Ccdf.SetItemIndex(index);

  const OpenOutcome outcome = OpenWorkfileFiles(
      kbrn.GetHost().workDir, kbrn.Workfile, [&kbrn] { return TakeStampWords(kbrn); },
      kbrn.WriteHook);
  if (outcome != OpenOutcome::AlreadyOpen) {
    if (outcome == OpenOutcome::AccessError) kbrn.Pmsg.SetCaption(std::string(kAccessErrorText));
    ShowCardCount(kbrn);
  }
  app::ApplyWorkfileOpenedRule(kbrn);
}

void ShowCardCount(app::TKbrn& kbrn) {
  char text[16];
  std::snprintf(text, sizeof text, "%5d", kbrn.Workfile.CardCount);
  kbrn.Pcdn.SetCaption(text);
}

bool SaveWorkfile(app::TKbrn& kbrn) {
  const WriteResult result =
      WriteWorkfileFiles(kbrn.GetHost().workDir, kbrn.Workfile, kbrn.WriteHook);
  if (!result.Ok()) texts::ShowProblem(kbrn, result.error);
  return result.Ok();
}

RecordOutcome RecordCard(app::TKbrn& kbrn, std::uint16_t ser0, std::uint16_t ser1) {
  const card::Stamp before = kbrn.CurrentStamp;
  const card::CardImage image = card::BuildCardImage(kbrn);
  return ReportRecord(kbrn, RecordCardInTable(kbrn.Workfile, ser0, ser1, image), before);
}

RecordOutcome RecordProgrammedCard(app::TKbrn& kbrn) {
  const card::Stamp before = kbrn.CurrentStamp;
  const card::CardImage image = card::BuildCardImage(kbrn);
  return ReportRecord(kbrn, RecordProgrammedCardInTable(kbrn.Workfile, image), before);
}

bool DeleteCardRecord(app::TKbrn& kbrn, std::uint16_t ser0, std::uint16_t ser1) {
  if (kbrn.Workfile.CardCount == 0) {
    texts::ShowNotice(kbrn, texts::Notice::WorkfileEmpty);
    return false;
  }
  if (!DeleteCard(kbrn.Workfile, ser0, ser1)) return false;
  ShowCard(kbrn, kbrn.Workfile.CurrentPosition);
  ShowCardCount(kbrn);
  SaveWorkfile(kbrn);
  return true;
}

void RememberCardSerial(app::TKbrn& kbrn) {
  kbrn.Workfile.RememberedSerial = {card::ReadWordField(kbrn.Eos0), card::ReadWordField(kbrn.Eos1)};
}

}  // namespace kb::store
