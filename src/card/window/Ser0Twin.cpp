#include "card/window/Ser0Twin.h"

#include <algorithm>

#include "app/HcsMain.h"
#include "card/WordText.h"
#include "card/window/WordField.h"

namespace kb::card {
namespace {

void SetDecimalFromProgram(app::TKbrn& kbrn, int value) {
  kbrn.SuppressSer0Write = true;
  kbrn.Sdsn.SetValue(value);
  kbrn.SuppressSer0Write = false;
}

std::string Ser0Text(int value, bool withCheckDigit) {
  if (withCheckDigit) return WithXMarker(FormatWordText(static_cast<std::uint16_t>(value * 16)));
  return FormatWordText(static_cast<std::uint16_t>(value));
}

}  // namespace

void RefreshDecimalSer0(app::TKbrn& kbrn) {
  int value = ReadWordField(kbrn.Ens0);
  const std::string& text = kbrn.Ens0.Text();
  if (text.size() >= 4 && text[3] == 'X') value /= 16;
  SetDecimalFromProgram(kbrn, value);
}

void ShowSer0(app::TKbrn& kbrn, std::string_view text) {
  kbrn.Ens0.SetText(kbrn.CBsn.Checked() ? WithXMarker(text) : std::string(text));
  RefreshDecimalSer0(kbrn);
}

bool DecimalSer0Takes(const app::TKbrn& kbrn, int value) {
  return !kbrn.CBsn.Checked() || value <= kMaxCheckedSerial;
}

void Ser0FromDecimal(app::TKbrn& kbrn) {
  int value = kbrn.Sdsn.Value();
  if (kbrn.CBsn.Checked() && value > kMaxCheckedSerial) {
    kbrn.SuppressSer0Write = false;
    kbrn.Sdsn.SetValue(kMaxCheckedSerial);
    value = kMaxCheckedSerial;
  }
  if (kbrn.SuppressSer0Write) {
    kbrn.SuppressSer0Write = false;
    return;
  }
  kbrn.Ens0.SetText(Ser0Text(value, kbrn.CBsn.Checked()));
}

void Ser0CheckToggled(app::TKbrn& kbrn) {
  int value = kbrn.Sdsn.Value();
  if (kbrn.CBsn.Checked()) value = std::min(value, kMaxCheckedSerial);
  kbrn.Ens0.SetText(Ser0Text(value, kbrn.CBsn.Checked()));
  SetDecimalFromProgram(kbrn, value);
}

}  // namespace kb::card
