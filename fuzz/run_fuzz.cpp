// The programming run fed by a programmer whose every reply (and every outcome of
// the serial port) comes from the fuzzer's input, with operator events in between:
// identification, key table, presence bytes, card data and result bytes all reach
// the run through the serial link. Whatever arrives, the run only ever sits in one
// of its states, and the controls keep what must always hold of them.
#include <fuzzer/FuzzedDataProvider.h>
#include <stdlib.h>

#include <filesystem>
#include <set>
#include <string>

#include "FuzzCheck.h"
#include "FuzzedSerialDevice.h"
#include "app/ControlRules.h"
#include "app/HcsMain.h"
#include "controls/VirtualClock.h"

namespace {

using namespace kb;

// On a memory file system where there is one: the run saves workfiles, and a disk's
// flushes would make every input slow.
const std::filesystem::path& WorkingDirectory() {
  static const std::filesystem::path dir = [] {
    const std::filesystem::path base = std::filesystem::is_directory("/dev/shm")
                                           ? "/dev/shm"
                                           : std::filesystem::temp_directory_path();
    std::string pattern = (base / "keyburn-run-fuzz-XXXXXX").string();
    FUZZ_CHECK(mkdtemp(pattern.data()) != nullptr);
    return std::filesystem::path(pattern);
  }();
  return dir;
}

// Every state the run can be in between two ticks.
const std::set<int>& KnownStates() {
  static const std::set<int> states = [] {
    std::set<int> s;
    for (int first : {100, 200, 300, 400, 500, 600, 700, 900}) {
      const int last = first == 100   ? 113
                       : first == 200 ? 205
                       : first == 300 ? 304
                       : first == 400 ? 403
                       : first == 500 ? 503
                       : first == 600 ? 605
                       : first == 700 ? 704
                                      : 901;
      for (int state = first; state <= last; ++state) s.insert(state);
    }
    for (int state : {180, 181, 250, 310, 311, 320, 321, 710, 920, 921, 922}) s.insert(state);
    return s;
  }();
  return states;
}

void CheckInvariants(app::TKbrn& k) {
  FUZZ_CHECK(KnownStates().contains(k.Run.State));
  FUZZ_CHECK(!k.Eres.Enabled());
  for (app::Edit* field : k.CurrentDataFields()) FUZZ_CHECK(!field->Enabled());
  FUZZ_CHECK(k.RGem.Enabled());
  FUZZ_CHECK(k.Bext.Enabled());
  if (k.Run.FirstCard && k.RGem.ItemIndex() == app::kModeInputFromFile) {
    FUZZ_CHECK(!k.CBma.Enabled());
    FUZZ_CHECK(!k.CBma.Checked());
  }
  for (app::Edit* field : k.WordFields()) FUZZ_CHECK(field->Text().size() == 4);
  FUZZ_CHECK(k.Workfile.CardCount >= 0 && k.Workfile.CardCount <= 50);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  // Each input starts from an empty working directory, so inputs do not depend on
  // what earlier ones recorded.
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(WorkingDirectory(), ignored))
    std::filesystem::remove_all(entry.path(), ignored);

  controls::VirtualClock clock;
  controls::CountingBeeper beeper;
  fuzz::FuzzedSerialDevice device(input);
  bool terminated = false;
  app::TKbrn k(
      app::Host{clock, beeper, device, WorkingDirectory(), [&terminated] { terminated = true; }});
  CheckInvariants(k);

  for (int step = 0; step < 400 && !terminated && input.remaining_bytes() > 0; ++step) {
    switch (input.ConsumeIntegralInRange(0, 15)) {
      case 0: k.Bprg.Click(); break;
      case 1: k.Bdel.Click(); break;
      case 2: k.RGem.Click(input.ConsumeIntegralInRange(0, 2)); break;
      case 3: k.CBma.Click(); break;
      case 4: k.Cpsp.OperatorSelect(input.ConsumeIntegralInRange(0, 7)); break;
      case 5: {
        app::Edit* fields[] = {&k.Ens0, &k.Ek10, &k.Enu0, &k.Eot0};
        app::Edit* field = fields[input.ConsumeIntegralInRange(0, 3)];
        field->SetCaret(input.ConsumeIntegralInRange(0, 4));
        field->TypeKey(input.ConsumeIntegral<char>());
        break;
      }
      case 6:
        if (input.ConsumeIntegralInRange(0, 7) == 0) k.Bext.Click();
        break;
      default: clock.AdvanceTo(k.Tsht.DueAtMs()); break;
    }
    CheckInvariants(k);
  }
  return 0;
}
