#include "texts/InterfaceTexts.h"

namespace kb::texts {

namespace {

// clang-format off
constexpr std::array<InterfaceText, kInterfaceTextCount> kTable{{
    {"CBma", TextKind::Caption, 0, {"Modify all data", "Minden adat mód.", "Alle Daten abänd."}},  // 1
    {"CBma", TextKind::Hint, 0, {"Enable all data modifications", "Minden módosítás engedélyezése", "Alle Abänderungen ermöglichen"}},  // 2
    {"CBsn", TextKind::Caption, 0, {"Autocheck SER_0", "Autom. sorsz. ell.", "Autoprüf. SER_0"}},  // 3
    {"CBsn", TextKind::Hint, 0, {"Generate auto check data for SER_0", "Automatikus sorszám ellenőrzőjel generálás", "Autocheck Daten für SER_0 erzeugen"}},  // 4
    {"RGem", TextKind::RadioItem, 0, {"Input from file", "Bevitel fájlból", "Eingeb. aus Datei"}},  // 5
    {"RGem", TextKind::RadioItem, 1, {"Manual input", "Kézi bevitel", "Manuell Eingebung"}},  // 6
    {"RGem", TextKind::RadioItem, 2, {"Modify card", "Kártya módosítás", "Karte abändern"}},  // 7
    {"RGem", TextKind::Hint, 0, {"Select mode of data input", "Adatbevitel módja", "Methode der Dateneingebung"}},  // 8
    {"Label1", TextKind::Caption, 0, {"Key1 source", "Key1 forrás", "Key1 Quelle"}},  // 9
    {"Label2", TextKind::Caption, 0, {"Key2 source", "Key2 forrás", "Key2 Quelle"}},  // 10
    {"Label11", TextKind::Hint, 0, {"HCS410 configuration word", "HCS410 konfigurációs adat", "HCS410 Konfigurationswort"}},  // 11
    {"Label12", TextKind::Hint, 0, {"HCS410 serial number word0 (lower)", "HCS410 sorszám 0. szó (alsó)", "HCS410 Serialnummer Wort 0 (unten)"}},  // 12
    {"Label13", TextKind::Hint, 0, {"HCS410 serial number word1 (higher)", "HCS410 sorszám 1. szó (felső)", "HCS410 Serialnummer Wort 1 (oben)"}},  // 13
    {"Label14", TextKind::Hint, 0, {"HCS410 user area word0", "HCS410 felhasználói terület 0. szó", "HCS410 Benutzerzone Wort 0"}},  // 14
    {"Label15", TextKind::Hint, 0, {"HCS410 user area word1", "HCS410 felhasználói terület 1. szó", "HCS410 Benutzerzone Wort 1"}},  // 15
    {"Label16", TextKind::Hint, 0, {"HCS410 user area word2", "HCS410 felhasználói terület 2. szó", "HCS410 Benutzerzone Wort 2"}},  // 16
    {"Label17", TextKind::Hint, 0, {"HCS410 user area word3", "HCS410 felhasználói terület 3. szó", "HCS410 Benutzerzone Wort 3"}},  // 17
    {"Label18", TextKind::Hint, 0, {"HCS410 HOP code", "HCS410 ugrás kód", "HCS410 HOP Code"}},  // 18
    {"Label19", TextKind::Hint, 0, {"HCS410 reserved (not used) word", "HCS410 fenntartott (nem használt) adat", "HCS410 reserviertes (unbenutztes) Wort"}},  // 19
    {"Label20", TextKind::Hint, 0, {"HCS410 transport code", "HCS410 módosítást engedélyező kód", "HCS410 Transport Code"}},  // 20
    {"Label21", TextKind::Hint, 0, {"HCS410 transport code", "HCS410 módosítást engedélyező kód", "HCS410 Transport Code"}},  // 21
    {"Label24", TextKind::Caption, 0, {"DATA TO PROGRAM", "PROGRAMOZANDÓ ADATOK", "PROGRAMMIERENDE DATEN"}},  // 22
    {"Label25", TextKind::Caption, 0, {"CURRENT DATA", "JELENLEGI ADATOK", "AKTUALE DATEN"}},  // 23
    {"Label26", TextKind::Hint, 0, {"HCS410 discrimination counter", "HCS410 diszkriminálás számláló", "HCS410 Diskrimination Zähler"}},  // 24
    {"Label27", TextKind::Caption, 0, {"Key1 type", "Key1 típus", "Key1 Typus"}},  // 25
    {"Label28", TextKind::Caption, 0, {"Key2 type", "Key2 típus", "Key2 Typus"}},  // 26
    {"Label29", TextKind::Caption, 0, {"Decimal SER_0", "Decimális SER_0", "Dezimale SER_0"}},  // 27
    {"Label30", TextKind::Caption, 0, {"Language", "Nyelv", "Sprache"}},  // 28
    {"Label31", TextKind::Caption, 0, {"Date", "Dátum", "Datum"}},  // 29
    {"Label32", TextKind::Caption, 0, {"Time", "Idő", "Zeit"}},  // 30
    {"Label33", TextKind::Caption, 0, {"Cards", "Kártyák", "Karten"}},  // 31
    {"Bfst", TextKind::Hint, 0, {"Select first (smallest serial number) card", "Első (legkisebb sorszámú) kártya kiválasztása", "Erste Karte (mit der niedrigsten Serialnummer) auswählen"}},  // 32
    {"Bprr", TextKind::Hint, 0, {"Select prior (next smaller serial number) card", "Előző (kisebb sorszámú) kártya kiválasztása", "Frühere Karte (mit niedrigerer Serialnummer) auswählen"}},  // 33
    {"Bnxt", TextKind::Hint, 0, {"Select next (next higher serial number) card", "Következő (nagyobb sorszámú) kártya kiválasztása", "Nachfolgende Karte (mit hocherer Serialnummer) auswählen"}},  // 34
    {"Blst", TextKind::Hint, 0, {"Select last (highest serial number) card", "Utolsó (legnagyobb sorszámú) kártya kiválasztása", "Letzte Karte (mit der hochsten Serialnummer) auswählen"}},  // 35
    {"Bopn", TextKind::Hint, 0, {"Open selected workfile", "Kiválasztott munkafájl megnyitása", "Die gewählte Arbeitsdatei öffnen"}},  // 36
    {"Bsrc", TextKind::Hint, 0, {"Search in workfile by serial number", "Keresés a munkafájlban sorszám szerint", "Suchen in der Arbeitsdatei nach Serialnummer"}},  // 37
    {"Bext", TextKind::Hint, 0, {"Exit from HCS410 programmer", "Kilépés a HCS410 programozóból", "HCS410 Programmierung beenden"}},  // 38
    {"Bdel", TextKind::Hint, 0, {"Delete HCS410 programmed data", "HCS410 programozott adatainak törlése", "HCS410 programmierte Daten löschen"}},  // 39
    {"Bprg", TextKind::Hint, 0, {"Program/Modify HCS410 data", "HCS410 adatainak programozása/módosítása", "HCS410 Daten programmieren/abändern"}},  // 40
    {"Cpsp", TextKind::Hint, 0, {"Select computer's serial port", "Soros port kiválasztása", "Serial Port auswählen"}},  // 41
    {"Ccdf", TextKind::Hint, 0, {"Select workfile", "Munkafájl kiválasztása", "Arbeitsdatei auswählen"}},  // 42
    {"Cmc1", TextKind::Hint, 0, {"Select source for generating Key1", "Forrás kiválasztása Key1 generálásához", "Quelle für Key1 Erzeugung auswählen"}},  // 43
    {"Ckg1", TextKind::Hint, 0, {"Select Key1 type", "Key1 típus kiválasztása", "Key1 Typus auswählen"}},  // 44
    {"Cmc2", TextKind::Hint, 0, {"Select source for generating Key2", "Forrás kiválasztása Key2 generálásához", "Quelle für Key2 Erzeugung auswählen"}},  // 45
    {"Ckg2", TextKind::Hint, 0, {"Select Key2 type", "Key2 típus kiválasztása", "Key2 Typus auswählen"}},  // 46
    {"Sdsn", TextKind::Hint, 0, {"HCS410 serial number word0 (lower) in decimal form", "HCS410 sorszám 0. szó (alsó) decimális alakban", "HCS410 Serialnummer Wort 0 (unten) in Dezimalform"}},  // 47
    {"Pdat", TextKind::Hint, 0, {"Date of last modification", "Utolsó módosítás dátuma", "Datum der letzten Änderung"}},  // 48
    {"Ptim", TextKind::Hint, 0, {"Time of last modification", "Utolsó módosítás időpontja", "Zeit der letzten Änderung"}},  // 49
    {"Pmsg", TextKind::Hint, 0, {"Messages from programmer", "Üzenetek a programozótól", "Botschaften von dem Programmer"}},  // 50
    {"Pcdn", TextKind::Hint, 0, {"Total number of card in workfile", "Kártyák száma a munkafájlban", "Zahl den Karten in der Arbeitsdatei"}},  // 51
}};
// clang-format on

}  // namespace

std::span<const InterfaceText, kInterfaceTextCount> InterfaceTexts() { return kTable; }

const InterfaceText* FindInterfaceText(std::string_view control, TextKind kind, int item) {
  for (const InterfaceText& entry : kTable) {
    if (entry.control == control && entry.kind == kind && entry.item == item) return &entry;
  }
  return nullptr;
}

std::string_view EntryModeName(int mode, Language language) {
  const InterfaceText* item = FindInterfaceText("RGem", TextKind::RadioItem, mode);
  return item != nullptr ? item->In(language) : std::string_view{};
}

}  // namespace kb::texts
