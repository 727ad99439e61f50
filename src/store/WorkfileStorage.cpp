#include "store/WorkfileStorage.h"

#include <cstdio>
#include <optional>

#include "app/HcsMain.h"
#include "card/CardDisplay.h"
#include "card/StampDisplay.h"
#include "card/WordField.h"
#include "store/Cp1250.h"
#include "store/Navigation.h"
#include "store/WorkfileFiles.h"
#include "store/WorkfileName.h"
#include "texts/MessagePanel.h"

namespace kb::store {
namespace {

// The lower-case Windows-1250 byte of a letter, or the byte itself.
unsigned char LowerCp1250(unsigned char b) {
  if (b >= 'A' && b <= 'Z') return static_cast<unsigned char>(b + 0x20);
  if (b >= 0xC0 && b <= 0xDE && b != 0xD7) return static_cast<unsigned char>(b + 0x20);
  switch (b) {
    case 0x8A:
    case 0x8C:
    case 0x8D:
    case 0x8E:
    case 0x8F:  // Š Ś Ť Ž Ź
      return static_cast<unsigned char>(b + 0x10);
    case 0xA3: return 0xB3;  // Ł
    case 0xA5: return 0xB9;  // Ą
    case 0xAA: return 0xBA;  // Ş
    case 0xAF: return 0xBF;  // Ż
    case 0xBC: return 0xBE;  // Ľ
    default: return b;
  }
}

// The name in lower-case Windows-1250 bytes; nullopt when it holds a character that
// Windows-1250 lacks.
std::optional<std::string> FoldedName(std::string_view name) {
  std::string bytes = Utf8ToCp1250(name);
  if (Cp1250ToUtf8(bytes) != name) return std::nullopt;
  for (char& c : bytes) c = static_cast<char>(LowerCp1250(static_cast<unsigned char>(c)));
  return bytes;
}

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
      texts::ShowNotice(kbrn, 'F');
      break;
    case RecordOutcome::SerialReserved:
      kbrn.CurrentStamp = stampBefore;
      texts::ShowProblem(kbrn, std::string(kSerialReservedText));
      break;
  }
  return outcome;
}

}  // namespace

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  if (a == b) return true;
  const auto foldedA = FoldedName(a);
  const auto foldedB = FoldedName(b);
  return foldedA && foldedB && *foldedA == *foldedB;
}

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

  const OpenOutcome outcome =
      store::OpenSelectedWorkfile(kbrn.GetHost().workDir, kbrn.Workfile, kbrn.WorkfileHold,
                                  [&kbrn] { return TakeStampWords(kbrn); }, kbrn.WriteHook)
          .outcome;
  if (outcome != OpenOutcome::AlreadyOpen) {
    if (outcome == OpenOutcome::AccessError) kbrn.Pmsg.SetCaption(std::string(kAccessErrorText));
    ShowCardCount(kbrn);
  }
  kbrn.Bopn.SetEnabled(false);
}

void ShowCardCount(app::TKbrn& kbrn) {
  char text[16];
  std::snprintf(text, sizeof text, "%5d", kbrn.Workfile.CardCount);
  kbrn.Pcdn.SetCaption(text);
}

bool SaveWorkfile(app::TKbrn& kbrn) {
  const WriteResult result =
      store::SaveWorkfile(kbrn.GetHost().workDir, kbrn.Workfile, kbrn.WriteHook);
  if (!result.Ok()) texts::ShowProblem(kbrn, result.error);
  return result.Ok();
}

RecordOutcome RecordCard(app::TKbrn& kbrn, std::uint16_t ser0, std::uint16_t ser1) {
  const card::Stamp before = kbrn.CurrentStamp;
  const card::CardImage image = card::BuildCardImage(kbrn);
  return ReportRecord(kbrn, store::RecordCard(kbrn.Workfile, ser0, ser1, image), before);
}

RecordOutcome RecordProgrammedCard(app::TKbrn& kbrn) {
  const card::Stamp before = kbrn.CurrentStamp;
  const card::CardImage image = card::BuildCardImage(kbrn);
  return ReportRecord(kbrn, store::RecordProgrammedCard(kbrn.Workfile, image), before);
}

bool DeleteCardRecord(app::TKbrn& kbrn, std::uint16_t ser0, std::uint16_t ser1) {
  if (kbrn.Workfile.CardCount == 0) {
    texts::ShowNotice(kbrn, 'E');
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
