/*
 * Carries words between the window's fields and the shared frame buffer kbrn.Frame. The builders
 * overwrite that buffer with an outgoing frame, while ShowCurrentData decodes a reply from it, so
 * a reply has to be shown before the next frame is built. MarkReadBackDifferences compares what
 * the fields show, not the buffer, and therefore needs ShowCurrentData to have run first. The red
 * font doubles as the record that a field carries a verify mark.
 */
#include "programmer/window/CardFrames.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "app/HcsMain.h"
#include "card/WordText.h"
#include "card/window/CardDisplay.h"
#include "card/window/WordField.h"
#include "programmer/Protocol.h"
#include "texts/StationTexts.h"
#include "texts/window/MessagePanel.h"

namespace kb::programmer {

using card::ReadWordField;

namespace {

void MarkField(app::TKbrn& kbrn, controls::Edit& field, std::uint16_t sent) {
  controls::Font font = field.GetFont();
  font.color = controls::Color::Red;
  field.SetFont(font);
  field.SetHint(texts::StationTextWith(texts::StationText::SentWord, texts::CurrentLanguage(kbrn),
                                       card::FormatWordText(sent)));
}

// Writes a CURRENT DATA field; one that shows another text loses its verify mark.
void ShowInCurrentData(controls::Edit& field, std::string text) {
  // The same text again leaves the field alone, including any mark it has; a mark goes only when
  // the shown text changes.
  if (text == field.Text()) return;
  field.SetText(std::move(text));
  if (field.GetFont().color != controls::Color::Red) return;
  // The font is fetched, changed in colour only and put back, so its other attributes stay.
  controls::Font font = field.GetFont();
  font.color = controls::Color::Black;
  field.SetFont(font);
  field.SetHint({});
}

}  // namespace

void BuildKeyTableFrame(app::TKbrn& kbrn) { FillKeyTableFrame(kbrn.Frame, kbrn.KeyTable); }

card::ChipWords BuildProgramFrame(app::TKbrn& kbrn) {
  const card::ChipWords words = card::ReadChipWords(kbrn);
  FillProgramFrame(kbrn.Frame, words);
  return words;
}

void BuildDeleteFrame(app::TKbrn& kbrn) {
  FillDeleteFrame(kbrn.Frame, ReadWordField(kbrn.Eot0), ReadWordField(kbrn.Eot1));
}

card::ChipWords BuildModifyFrame(app::TKbrn& kbrn) {
  const card::ChipWords words = card::ReadChipWords(kbrn);
  // The words the card reads back, then the transport code.
  const card::ReadBackWords readBack = card::ReadBackWordsOf(words);
  // Seven read-back words plus two transport words make 9 words, the 18 bytes of the frame; the
  // transport code lands at indexes 7 and 8.
  std::array<std::uint16_t, card::kReadBackWords + 2> frameWords{};
  std::copy(readBack.begin(), readBack.end(), frameWords.begin());
  frameWords[card::kReadBackWords] = words[card::word::Transport0];
  frameWords[card::kReadBackWords + 1] = words[card::word::Transport1];
  FillModifyFrame(kbrn.Frame, frameWords);
  return words;
}

void ShowCurrentData(app::TKbrn& kbrn) {
  const auto words = ReadCardData(kbrn.Frame);
  const auto fields = kbrn.CurrentDataFields();
  for (std::size_t i = 0; i < fields.size(); ++i)
    ShowInCurrentData(*fields[i], card::FormatWordText(words[i]));
}

void ClearCurrentData(app::TKbrn& kbrn) {
  // The blanks go through the same helper, so a marked field that showed a word turns black and
  // loses its hint as well.
  for (app::Edit* field : kbrn.CurrentDataFields()) ShowInCurrentData(*field, "    ");
}

bool MarkReadBackDifferences(app::TKbrn& kbrn, const card::ReadBackWords& sent) {
  const auto fields = kbrn.CurrentDataFields();
  card::ReadBackWords read{};
  // Fields and read-back words share one order, so index i names the same word in fields, read,
  // sent and differs.
  for (std::size_t i = 0; i < read.size(); ++i) read[i] = ReadWordField(*fields[i]);
  const auto differs = card::DifferingWords(sent, read);
  bool mismatch = false;
  for (std::size_t i = 0; i < differs.size(); ++i) {
    // The loop runs on after a difference, so every differing field is marked, not just the first.
    if (!differs[i]) continue;
    mismatch = true;
    MarkField(kbrn, *fields[i], sent[i]);
  }
  return mismatch;
}

}  // namespace kb::programmer
