#pragma once
// A main window model on a virtual clock, a counting beeper, the simulated
// programmer on every serial port and an empty working directory of its own: what
// most model tests start from.

#include <memory>

#include "app/HcsMain.h"
#include "controls/Beeper.h"
#include "controls/VirtualClock.h"
#include "line/RegistryLink.h"
#include "line/SerialRegistry.h"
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
  // How a line's registry is reached: by default it answers on the window's thread, at
  // once on the virtual clock; a test of the waits puts a link of its own here.
  line::LinkMaker makeLink =
      [](const std::string& connection, const std::string& station,
         const std::string& stationId) -> std::unique_ptr<line::RegistryLink> {
    return std::make_unique<line::DirectLink>(
        std::make_unique<line::SerialRegistry>(connection, station, stationId));
  };
  std::unique_ptr<app::TKbrn> kbrn;

  TestWindow() { Start(); }

  // (Re)creates the window, running its start-up in the working directory.
  void Start() {
    kbrn.reset();
    app::Host host{clock, beeper, port, dir.Path(), [this] { terminated = true; }};
    host.makeLink = makeLink;
    kbrn = std::make_unique<app::TKbrn>(std::move(host));
  }

  app::TKbrn& operator*() { return *kbrn; }
  app::TKbrn* operator->() { return kbrn.get(); }
};

}  // namespace kb::testing
