#pragma once
// The captions, hints and radio items of the window that follow the language box.

namespace kb::app {
class TKbrn;
}

namespace kb::texts {

// Sets the 51 captions, hints and radio items of the current language, in table
// order. Radio items change in place: the selection stays and nothing fires.
void ApplyInterfaceTexts(app::TKbrn& kbrn);

}  // namespace kb::texts
