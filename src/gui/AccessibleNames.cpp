// What assistive technology reads for each control: the label an operator sees
// beside it, with the column for the word fields.
#include <map>
#include <string>

#include "gui/MainWindowView.h"

namespace kb::gui {

QString AccessibleNameOf(const std::string& controlName) {
  static const std::map<std::string, const char*> names = {
      {"Edsc", "Data to program: discrimination counter"},
      {"Encw", "Data to program: configuration word"},
      {"Ens1", "Data to program: SER_1"},
      {"Ens0", "Data to program: SER_0"},
      {"Enu0", "Data to program: USR_0"},
      {"Enu1", "Data to program: USR_1"},
      {"Enu2", "Data to program: USR_2"},
      {"Enu3", "Data to program: USR_3"},
      {"Ehop", "Data to program: HOP code"},
      {"Eres", "Data to program: reserved word"},
      {"Ek10", "Key1 word 0"},
      {"Ek11", "Key1 word 1"},
      {"Ek12", "Key1 word 2"},
      {"Ek13", "Key1 word 3"},
      {"Ek20", "Key2 word 0"},
      {"Ek21", "Key2 word 1"},
      {"Ek22", "Key2 word 2"},
      {"Ek23", "Key2 word 3"},
      {"Eot0", "Transport code word 0"},
      {"Eot1", "Transport code word 1"},
      {"Eocw", "Current data: configuration word"},
      {"Eos0", "Current data: SER_0"},
      {"Eos1", "Current data: SER_1"},
      {"Eou0", "Current data: USR_0"},
      {"Eou1", "Current data: USR_1"},
      {"Eou2", "Current data: USR_2"},
      {"Eou3", "Current data: USR_3"},
      {"Cpsp", "Port"},
      {"Clan", "Language"},
      {"Cmc1", "Source for Key1"},
      {"Ckg1", "Key1 type"},
      {"Cmc2", "Source for Key2"},
      {"Ckg2", "Key2 type"},
      {"Ccdf", "Workfile"},
      {"Sdsn", "Decimal SER_0"},
      {"CBsn", "Auto check SER_0"},
      {"CBma", "Modify all data"},
      {"RGem", "Data input mode"},
      {"Bprg", "Program"},
      {"Bdel", "Delete"},
      {"Bext", "Exit"},
      {"Bfst", "First card"},
      {"Bprr", "Prior card"},
      {"Bnxt", "Next card"},
      {"Blst", "Last card"},
      {"Bopn", "Open workfile"},
      {"Bsrc", "Search by serial number"},
      {"Pmsg", "Messages"},
      {"Pdat", "Date"},
      {"Ptim", "Time"},
      {"Pcdn", "Cards"},
  };
  const auto found = names.find(controlName);
  return found != names.end() ? QString::fromUtf8(found->second)
                              : QString::fromStdString(controlName);
}

}  // namespace kb::gui
