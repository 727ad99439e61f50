// A station on a line started again after a kill: the journal line it was writing, cut
// short or never begun, reaches the journal whole from the outbox, and the registry once.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "app/HcsMain.h"
#include "controls/Beeper.h"
#include "controls/VirtualClock.h"
#include "line/Outbox.h"
#include "sim/SimulatedProgrammer.h"
#include "sim/SimulatedSerialDevice.h"
#include "simulation/RegistryBackend.h"
#include "store/AtomicFile.h"
#include "store/CsvRecords.h"
#include "store/Journal.h"
#include "support/TempDir.h"

namespace kb {
namespace {

TEST(LineRecovery, AJournalLineTheKillCutOrNeverBeganComesWholeFromTheOutbox) {
  struct Case {
    const char* name;
    std::size_t journalHas;  // bytes of the line that reached the journal
  };
  store::JournalEntry entry;
  entry.time = {2026, 12, 14, 10, 20, 15};
  entry.action = "program";
  entry.result = "ok";
  entry.verify = "match";
  entry.ser0 = "0300";
  entry.ser1 = "0042";
  entry.workfile = "Győr, =1";  // quoted in the journal: a cut may fall inside the quotes
  entry.port = "COM2";
  const std::string line = store::FormatJournalLine(entry);
  for (const Case& c :
       {Case{"never begun", 0}, Case{"cut inside the quoted field", line.find("Gy") + 2},
        Case{"cut before its line end", line.size() - 2}}) {
    SCOPED_TRACE(c.name);
    testing::TempDir dir;
    {
      std::ofstream ini(dir.Path() / "Keyburn.ini", std::ios::binary);
      ini << "[station]\r\njournal=true\r\n[line]\r\nregistry=simulated\r\nstation=S1\r\n";
      std::ofstream journal(dir.Path() / "Journal-2026-12.csv", std::ios::binary);
      journal << store::kJournalHeader << line.substr(0, c.journalHas);
    }
    line::Outbox outbox;
    outbox.Load(dir.Path());
    ASSERT_TRUE(outbox.Add(entry).Ok());

    controls::VirtualClock clock;
    controls::CountingBeeper beeper;
    sim::SimulatedProgrammer programmer{clock};
    sim::SimulatedSerialDevice port{programmer};
    simulation::MemoryBackend registry;
    app::Host host{clock, beeper, port, dir.Path(), [] {}};
    const bool killed = false;
    std::int64_t waited = 0;
    host.makeRegistry = [&](const std::string&, const std::string& station,
                            const std::string& id) -> std::unique_ptr<line::Registry> {
      return std::make_unique<simulation::ProcessRegistry>(registry.Open(station, id, 1), registry,
                                                           killed, &waited);
    };
    app::TKbrn kbrn(std::move(host));

    const auto journal = store::ReadWholeFile(dir.Path() / "Journal-2026-12.csv");
    ASSERT_TRUE(journal);
    const auto records = store::ParseCsvText(*journal);
    std::string shown;
    for (const char ch : *journal) shown += ch == '\r' ? std::string("<CR>") : std::string(1, ch);
    ASSERT_TRUE(records) << shown;  // every line readable, the cut one closed
    EXPECT_THAT(*journal, ::testing::EndsWith(line));
    const auto tables = registry.Snapshot();
    ASSERT_EQ(tables.attempts.size(), 1u);
    EXPECT_EQ(tables.attempts.begin()->second.entry.workfile, "Győr, =1");
  }
}

}  // namespace
}  // namespace kb
