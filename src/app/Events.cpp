// Connects the controls' events to the window's handlers.
#include "app/HcsMain.h"
#include "card/Ser0Twin.h"

namespace kb::app {

void TKbrn::WireEvents() {
  Sdsn.OnChange = [this] { card::Ser0FromDecimal(*this); };
  Sdsn.OnKeyPress = [this](char&) { SuppressSer0Write = false; };
  Sdsn.OnClick = [this] { SuppressSer0Write = false; };
  CBsn.OnClick = [this] { card::Ser0CheckToggled(*this); };
}

}  // namespace kb::app
