#pragma once
// A main window model on a virtual clock, a counting beeper, the simulated
// programmer on every serial port and an empty working directory of its own: what
// most model tests start from.

#include <memory>

#include "app/HcsMain.h"
#include "controls/Beeper.h"
#include "controls/VirtualClock.h"
#include "sim/SimulatedProgrammer.h"
#include "sim/SimulatedSerialDevice.h"
#include "support/TempDir.h"

namespace kb::testing {

struct TestWindow {
  TempDir dir;
  controls::VirtualClock clock;
  controls::CountingBeeper beeper;
  sim::SimulatedProgrammer programmer{clock};
  sim::SimulatedSerialDevice port{programmer};
  bool terminated = false;
  std::unique_ptr<app::TKbrn> kbrn;

  TestWindow() { Start(); }

  // (Re)creates the window, running its start-up in the working directory.
  void Start() {
    kbrn.reset();
    kbrn = std::make_unique<app::TKbrn>(
        app::Host{clock, beeper, port, dir.Path(), [this] { terminated = true; }});
  }

  app::TKbrn& operator*() { return *kbrn; }
  app::TKbrn* operator->() { return kbrn.get(); }
};

}  // namespace kb::testing
