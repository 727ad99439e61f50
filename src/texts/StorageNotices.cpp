#include "texts/StorageNotices.h"

#include <array>

#include "texts/Placeholders.h"

namespace kb::texts {
namespace {

using Row = std::array<std::string_view, kLanguageCount>;  // English, Hungarian, German

// A count reads in the singular after 1 in English and German; Hungarian keeps the
// singular after every number.
Row NoticeRow(StorageNotice notice, int number) {
  const bool one = number == 1;
  switch (notice) {
    case StorageNotice::WorkfileDamaged:
      return {"WORKFILE DAMAGED", "SÉRÜLT MUNKAFÁJL", "ARBEITSDATEI DEFEKT"};
    case StorageNotice::BackupUsed:
      return {"MAIN FILE DAMAGED, BACKUP USED", "SÉRÜLT FŐ FÁJL, MÁSOLAT HASZNÁLVA",
              "HAUPTDATEI DEFEKT, SICHERUNG GENUTZT"};
    case StorageNotice::WorkfileInUse:
      return {"WORKFILE IN USE", "MUNKAFÁJL HASZNÁLATBAN", "ARBEITSDATEI IN BENUTZUNG"};
    case StorageNotice::RecordsRefused:
      return {"OPEN ANOTHER WORKFILE", "NYISSON MÁSIK MUNKAFÁJLT", "ANDERE ARBEITSDATEI ÖFFNEN"};
    case StorageNotice::CardsNotSaved:
      if (one)
        return {"NOT SAVED: %d CARD", "NINCS MENTVE: %d KÁRTYA", "NICHT GESPEICHERT: %d KARTE"};
      return {"NOT SAVED: %d CARDS", "NINCS MENTVE: %d KÁRTYA", "NICHT GESPEICHERT: %d KARTEN"};
    case StorageNotice::ExitLosesCards:
      if (one)
        return {"EXIT AGAIN LOSES %d CARD", "ÚJABB KILÉPÉS: %d KÁRTYA ELVÉSZ",
                "NOCHMAL BEENDEN: %d KARTE WEG"};
      return {"EXIT AGAIN LOSES %d CARDS", "ÚJABB KILÉPÉS: %d KÁRTYA ELVÉSZ",
              "NOCHMAL BEENDEN: %d KARTEN WEG"};
    case StorageNotice::SettingsNotSaved:
      return {"SETTINGS NOT SAVED", "BEÁLLÍTÁSOK NINCSENEK MENTVE",
              "EINSTELLUNGEN NICHT GESICHERT"};
    case StorageNotice::ExitLosesSettings:
      return {"EXIT AGAIN: NO SETTINGS SAVED", "ÚJABB KILÉPÉS MENTÉS NÉLKÜL",
              "NOCHMAL BEENDEN: OHNE SICHERN"};
    case StorageNotice::NameRefused:
      return {"NAME NOT ALLOWED", "A NÉV NEM HASZNÁLHATÓ", "NAME UNZULÄSSIG"};
    case StorageNotice::DefaultKeysUnusable:
      return {"NO DEFAULT KEYS: NOT PROGRAMMED", "NINCS ALAPKULCS: NEM PROGRAMOZ",
              "KEINE STANDARDSCHLÜSSEL"};
    case StorageNotice::KeysFileReadable:
      return {"HcsKeys.txt READABLE BY OTHERS", "HcsKeys.txt MÁSOK IS OLVASHATJÁK",
              "HcsKeys.txt FÜR ANDERE LESBAR"};
    case StorageNotice::FileNotWritten:
      return {"CANNOT SAVE FILE", "A FÁJL NEM MENTHETŐ", "DATEI NICHT GESPEICHERT"};
  }
  return {};
}

Row DamageRow(DamageText damage) {
  switch (damage) {
    case DamageText::Unreadable: return {"cannot be read", "nem olvasható", "nicht lesbar"};
    case DamageText::NotAFile:
      return {"not a regular file", "nem közönséges fájl", "keine reguläre Datei"};
    case DamageText::TooLarge:
      return {"too large for a workfile", "túl nagy egy munkafájlhoz",
              "zu groß für eine Arbeitsdatei"};
    case DamageText::Cut:
      return {"cut off in line %d", "a(z) %d. sorban megszakad", "in Zeile %d abgeschnitten"};
    case DamageText::BadLineEnd:
      return {"line %d is not a card record", "a(z) %d. sor nem kártyarekord",
              "Zeile %d ist kein Kartendatensatz"};
    case DamageText::OutOfOrder:
      return {"line %d is out of serial-number order", "a(z) %d. sor nincs sorszám szerinti helyén",
              "Zeile %d steht nicht in Seriennummernfolge"};
    case DamageText::DataAfterEnd:
      return {"data after the end line, from line %d", "adat a záró sor után, a(z) %d. sortól",
              "Daten nach der Endzeile, ab Zeile %d"};
    case DamageText::TooManyCards:
      return {"more than 50 cards", "több mint 50 kártya", "mehr als 50 Karten"};
  }
  return {};
}

Row HintRow(HintSentence sentence) {
  switch (sentence) {
    case HintSentence::DamagedKept:
      return {
          "The files are kept as they are and nothing is recorded into this workfile: open "
          "another one.",
          "A fájlok változatlanok maradnak, ebbe a munkafájlba nem kerül rekord: nyisson "
          "másikat.",
          "Die Dateien bleiben unverändert, in diese Arbeitsdatei wird nichts eingetragen: "
          "öffnen Sie eine andere."};
    case HintSentence::MainKeptAs:
      return {"The damaged main file is kept as %s.", "A sérült fő fájl megmaradt: %s.",
              "Die defekte Hauptdatei bleibt als %s erhalten."};
    case HintSentence::InUseElsewhere:
      return {
          "Another Keyburn has this workfile open; nothing is recorded into it here. Open "
          "another workfile.",
          "Egy másik Keyburn használja ezt a munkafájlt; itt nem kerül bele rekord. Nyisson "
          "másik munkafájlt.",
          "Ein anderes Keyburn hat diese Arbeitsdatei offen; hier wird nichts eingetragen. "
          "Öffnen Sie eine andere Arbeitsdatei."};
    case HintSentence::NotSavedRetry:
      return {
          "The cards stay in memory; the save is tried again at the next card action, OPEN "
          "and EXIT.",
          "A kártyák a memóriában maradnak; a mentés a következő kártyaműveletnél, "
          "megnyitásnál és kilépésnél újra megtörténik.",
          "Die Karten bleiben im Speicher; das Speichern wird bei der nächsten Kartenaktion, "
          "beim Öffnen und beim Beenden wiederholt."};
    case HintSentence::ExitAgain:
      return {"Press EXIT again to leave anyway.", "Kilépéshez nyomja meg újra az EXIT gombot.",
              "Zum Beenden EXIT noch einmal drücken."};
    case HintSentence::DefaultKeysWhy:
      return {
          "The default keys could not be loaded, so no card is programmed with a key from "
          "the key table. Choose Zero Key or type the keys. Reason:",
          "Az alapkulcsok nem tölthetők be, ezért kártya nem programozható a kulcstábla "
          "kulcsával. Válassza a Zero Key módot, vagy írja be a kulcsokat. Ok:",
          "Die Standardschlüssel konnten nicht geladen werden; keine Karte wird mit einem "
          "Schlüssel aus der Tabelle programmiert. Zero Key wählen oder Schlüssel eingeben. "
          "Grund:"};
    case HintSentence::KeysFileShared:
      return {"HcsKeys.txt holds secret keys: make it readable by its owner only.",
              "A HcsKeys.txt titkos kulcsokat tartalmaz: csak a tulajdonosa olvashassa.",
              "HcsKeys.txt enthält geheime Schlüssel: nur für den Eigentümer lesbar machen."};
    case HintSentence::NameRule:
      return {
          "\"%s\": a workfile name has 1 to 20 characters, no < > : \" / \\ | ? * or '.', no "
          "blank at its start or end, does not start with '-', is not HcsStart or Settings, "
          "and uses only Central European letters.",
          "\"%s\": a munkafájl neve 1-20 karakter, nincs benne < > : \" / \\ | ? * vagy '.', "
          "nem kezdődik és nem végződik szóközzel, nem kezdődik '-' jellel, nem HcsStart vagy "
          "Settings, és csak közép-európai betűket tartalmaz.",
          "\"%s\": ein Arbeitsdateiname hat 1 bis 20 Zeichen, kein < > : \" / \\ | ? * oder "
          "'.', kein Leerzeichen am Anfang oder Ende, beginnt nicht mit '-', ist nicht "
          "HcsStart oder Settings und enthält nur mitteleuropäische Buchstaben."};
  }
  return {};
}

}  // namespace

std::string StorageNoticeText(StorageNotice notice, Language language, int number) {
  return FillPlaceholders(NoticeRow(notice, number)[LanguageColumn(language)],
                          {{'d', std::to_string(number)}});
}

std::string DamageDescription(DamageText damage, Language language, int line) {
  return FillPlaceholders(DamageRow(damage)[LanguageColumn(language)],
                          {{'d', std::to_string(line)}});
}

std::string HintText(HintSentence sentence, Language language, std::string_view file) {
  return FillPlaceholders(HintRow(sentence)[LanguageColumn(language)], {{'s', file}});
}

std::string JoinSentences(std::string_view first, std::string_view second) {
  while (!first.empty() && std::string_view(" \t\r\n").find(first.back()) != std::string_view::npos)
    first.remove_suffix(1);
  if (first.empty()) return std::string(second);
  std::string joined(first);
  if (second.empty()) return joined;
  if (std::string_view(".!?:").find(joined.back()) == std::string_view::npos) joined += '.';
  joined += ' ';
  joined += second;
  return joined;
}

}  // namespace kb::texts
