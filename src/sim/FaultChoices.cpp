/*
 * Turns a numbered choice into one set fault on otherwise default settings, so choice 0 and
 * unknown numbers leave the device without faults.
 */
#include "sim/FaultChoices.h"

#include "programmer/SerialDevice.h"

namespace kb::sim {

Faults FaultsFor(int choice, int delayMs, int cardErrorNumber) {
  Faults faults;
  switch (choice) {
    case 1: faults.silent = true; break;
    case 2: faults.lateByMs = delayMs; break;
    case 3: faults.identificationText = "ACME HCS410 PROGRAMMER."; break;
    case 4: faults.versionWords = std::array<std::uint16_t, 2>{1033, 294}; break;
    case 5: faults.badKeyTableChecksum = true; break;
    case 6: faults.forcedResult = 'E'; break;
    case 7: faults.forcedResult = 'I'; break;
    case 8: faults.forcedResult = 'T'; break;
    // The number is itself the reply byte: 133 goes out as 0x85.
    case 9: faults.forcedResult = static_cast<std::uint8_t>(cardErrorNumber); break;
    case 10: faults.activeModemLines = programmer::kModemCts; break;
    case 11: faults.strayByteBeforeReply = 0x00; break;
    case 12: faults.extraByteAfterReply = 0x00; break;
    case 13: faults.cutShortBy = 1; break;
    // Counts words of the card data reply, not of the card image: 0 is the configuration word, 1
    // is SER_0.
    case 14: faults.readBackWord = 1; break;
    default: break;
  }
  return faults;
}

}  // namespace kb::sim
