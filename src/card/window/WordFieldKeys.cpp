#include "card/window/WordFieldKeys.h"

#include "app/HcsMain.h"
#include "card/KeyDerivation.h"
#include "card/WordEntry.h"
#include "card/window/KeyFields.h"
#include "card/window/Ser0Twin.h"
#include "card/window/WordField.h"

namespace kb::card {
namespace {

// Writes an accepted entry back into the field: count first, so that the change
// handling of the text already sees the new count.
void Store(controls::Edit& field, const WordFieldState& state) {
  field.SetTag(state.count);
  field.SetText(state.text);
  field.SetCaret(state.caret);
}

}  // namespace

char EnterWordKey(controls::Edit& field, char key) {
  WordFieldState state{field.Text(), field.Caret(), field.Tag()};
  const char result = WordEntryKey(state, key);
  if (result == kKeyConsumed) Store(field, state);
  return result;
}

char EnterSer0Key(app::TKbrn& kbrn, char key) {
  WordFieldState state{kbrn.Ens0.Text(), kbrn.Ens0.Caret(), kbrn.Ens0.Tag()};
  char result = WordEntryKey(state, key);
  if (result == kKeyConsumed) {
    // Checked before the text is written, so the reserved serial never reaches
    // the change handling (and the key derivation) even for a moment.
    if (ApplyFfffRule(state.text)) result = kKeyBell;
    Store(kbrn.Ens0, state);
  }
  RefreshDecimalSer0(kbrn);
  return result;
}

char EnterKeyWordKey(app::TKbrn& kbrn, KeyList list, int row, char key) {
  const bool key1 = list == KeyList::Key1;
  controls::Edit& field = *kbrn.KeyFields(list)[static_cast<std::size_t>(row)];
  const char result = EnterWordKey(field, key);
  kbrn.Run.KeysEdited = true;
  const int source = (key1 ? kbrn.Cmc1 : kbrn.Cmc2).ItemIndex();
  if (source >= 0 && source < ManufacturerKeyTable::kEntries) {
    SetKeyTextWord(kbrn.KeyTable.Entry(list, source), row, ReadWordField(field));
    // A key the operator typed is one somebody chose, even in a stand-in table.
    kbrn.KeysTyped[key1 ? 0 : 1][static_cast<std::size_t>(source)] = true;
  }
  if (result == kKeyConsumed) ShowKeyCheckHints(kbrn);
  return result;
}

}  // namespace kb::card
