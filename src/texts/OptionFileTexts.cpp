#include "texts/OptionFileTexts.h"

#include <array>

#include "texts/Placeholders.h"

namespace kb::texts {
namespace {

using Row = std::array<std::string_view, kLanguageCount>;  // English, Hungarian, German

Row NoticeRow(OptionFileNotice notice) {
  switch (notice) {
    case OptionFileNotice::StartFileBackupUsed:
      return {"START FILE DAMAGED, BACKUP USED", "SÉRÜLT INDÍTÓFÁJL, MÁSOLAT HASZNÁLVA",
              "STARTDATEI DEFEKT, SICHERUNG GENUTZT"};
    case OptionFileNotice::StartFileDefaultsUsed:
      return {"START FILE DAMAGED, DEFAULTS USED", "SÉRÜLT INDÍTÓFÁJL, ALAPÉRTÉKEK",
              "STARTDATEI DEFEKT, STANDARDWERTE"};
    case OptionFileNotice::StartFileChecked: return {"CHECK %s", "ELLENŐRIZZE: %s", "%s PRÜFEN"};
    case OptionFileNotice::StationFileNotRead:
      return {"Keyburn.ini NOT READ", "Keyburn.ini NEM OLVASHATÓ", "Keyburn.ini NICHT GELESEN"};
    case OptionFileNotice::StationFileChecked:
      return {"CHECK Keyburn.ini", "ELLENŐRIZZE: Keyburn.ini", "Keyburn.ini PRÜFEN"};
    case OptionFileNotice::StationFileKept:
      return {"OLD Keyburn.ini KEPT", "RÉGI Keyburn.ini MEGŐRIZVE", "ALTE Keyburn.ini BEHALTEN"};
  }
  return {};
}

Row StartFileRow(StartFileText text) {
  switch (text) {
    case StartFileText::Missing: return {"missing", "hiányzik", "fehlt"};
    case StartFileText::Unreadable: return {"cannot be read", "nem olvasható", "nicht lesbar"};
    case StartFileText::NotAFile:
      return {"not a regular file", "nem közönséges fájl", "keine reguläre Datei"};
    case StartFileText::TooLarge:
      return {"larger than 4 KiB, not a settings file", "nagyobb 4 KiB-nál, nem beállításfájl",
              "größer als 4 KiB, keine Einstellungsdatei"};
    case StartFileText::Cut:
      return {"only %d of its 13 lines", "csak %d sor a 13 helyett", "nur %d von 13 Zeilen"};
    case StartFileText::Header:
      return {"line 1 is not a header of 30 characters", "az 1. sor nem 30 karakteres fejléc",
              "Zeile 1 ist keine Kopfzeile mit 30 Zeichen"};
    case StartFileText::RecordLength:
      return {"line 2 is not 42 characters long", "a 2. sor nem 42 karakter hosszú",
              "Zeile 2 ist nicht 42 Zeichen lang"};
    case StartFileText::RecordCharacter:
      return {"line 2, character %c is not a value Keyburn writes there",
              "a 2. sor %c. karaktere nem olyan érték, amit a Keyburn oda ír",
              "Zeile 2, Zeichen %c ist kein Wert, den Keyburn dort schreibt"};
    case StartFileText::SourceName:
      return {"line %d is not a key source name (a control character)",
              "a(z) %d. sor nem kulcsforrás neve (vezérlőkarakter)",
              "Zeile %d ist kein Name einer Schlüsselquelle (Steuerzeichen)"};
    case StartFileText::WorkfileName:
      return {"line 13 is not a workfile name of at most 20 characters",
              "a 13. sor nem legfeljebb 20 karakteres munkafájlnév",
              "Zeile 13 ist kein Arbeitsdateiname mit höchstens 20 Zeichen"};
    case StartFileText::TextAfterEnd:
      return {"text after its 13 lines, in line %d", "szöveg a 13 sor után, a(z) %d. sorban",
              "Text nach den 13 Zeilen, in Zeile %d"};
  }
  return {};
}

Row StationFileRow(StationFileText text) {
  switch (text) {
    case StationFileText::TooLarge:
      return {
          "Keyburn.ini is larger than 64 KiB and no options file: every option has its "
          "default.",
          "A Keyburn.ini nagyobb 64 KiB-nál, nem opciófájl: minden opció az alapértékét "
          "kapja.",
          "Keyburn.ini ist größer als 64 KiB und keine Optionsdatei: jede Option hat ihren "
          "Standardwert."};
    case StationFileText::Unreadable:
      return {"Keyburn.ini cannot be read: every option has its default.",
              "A Keyburn.ini nem olvasható: minden opció az alapértékét kapja.",
              "Keyburn.ini ist nicht lesbar: jede Option hat ihren Standardwert."};
    case StationFileText::NotAFile:
      return {"Keyburn.ini is not a regular file: every option has its default.",
              "A Keyburn.ini nem közönséges fájl: minden opció az alapértékét kapja.",
              "Keyburn.ini ist keine reguläre Datei: jede Option hat ihren Standardwert."};
    case StationFileText::KeptAtChange:
      return {"A change in the Station window keeps it aside as Keyburn.ini.damaged first.",
              "Az Állomás ablakban tett változtatás előbb félreteszi Keyburn.ini.damaged "
              "néven.",
              "Eine Änderung im Stationsfenster legt sie zuerst als Keyburn.ini.damaged "
              "beiseite."};
    case StationFileText::KeptAs:
      return {"Keyburn.ini was not read at start: it is kept as %s.",
              "A Keyburn.ini induláskor nem volt beolvasva: megmaradt %s néven.",
              "Keyburn.ini wurde beim Start nicht gelesen: sie bleibt als %s erhalten."};
    case StationFileText::NewFileWritten:
      return {"A new Keyburn.ini holds the options of the Station window.",
              "Egy új Keyburn.ini tartalmazza az Állomás ablak opcióit.",
              "Eine neue Keyburn.ini enthält die Optionen des Stationsfensters."};
    case StationFileText::BadValue:
      return {"Keyburn.ini line %d: %k=%v is neither true nor false; %k stays %s.",
              "Keyburn.ini %d. sor: %k=%v nem true és nem false; %k értéke %s marad.",
              "Keyburn.ini Zeile %d: %k=%v ist weder true noch false; %k bleibt %s."};
    case StationFileText::BadChoice:
      return {"Keyburn.ini line %d: %k=%v is neither reuse nor discard; %k stays reuse.",
              "Keyburn.ini %d. sor: %k=%v nem reuse és nem discard; %k értéke reuse marad.",
              "Keyburn.ini Zeile %d: %k=%v ist weder reuse noch discard; %k bleibt reuse."};
    case StationFileText::BadPace:
      return {"Keyburn.ini line %d: %k=%v is neither spec nor device; %k stays spec.",
              "Keyburn.ini %d. sor: %k=%v nem spec és nem device; %k értéke spec marad.",
              "Keyburn.ini Zeile %d: %k=%v ist weder spec noch device; %k bleibt spec."};
    case StationFileText::UnknownKey:
      return {"Keyburn.ini line %d: %k is no option of Keyburn and is ignored.",
              "Keyburn.ini %d. sor: %k nem Keyburn-opció, figyelmen kívül marad.",
              "Keyburn.ini Zeile %d: %k ist keine Option von Keyburn und wird übergangen."};
    case StationFileText::BadLine:
      return {"Keyburn.ini line %d is neither [section] nor key=value and is ignored.",
              "Keyburn.ini %d. sor nem [szakasz] és nem kulcs=érték, figyelmen kívül marad.",
              "Keyburn.ini Zeile %d ist weder [Abschnitt] noch Schlüssel=Wert und wird "
              "übergangen."};
  }
  return {};
}

Row ReplacedChoiceRow(ReplacedChoiceText text) {
  switch (text) {
    case ReplacedChoiceText::OutsideList:
      return {"line 2, character %c (%v) is outside its list: %u is used",
              "a 2. sor %c. karaktere (%v) kívül esik a listán: %u érvényes",
              "Zeile 2, Zeichen %c (%v) liegt außerhalb der Liste: %u gilt"};
    case ReplacedChoiceText::NotTicked:
      return {"line 2, character %c (%v) is neither 0 nor 1: \"%u\" is not ticked",
              "a 2. sor %c. karaktere (%v) nem 0 és nem 1: \"%u\" nincs bejelölve",
              "Zeile 2, Zeichen %c (%v) ist weder 0 noch 1: \"%u\" ist nicht angekreuzt"};
    case ReplacedChoiceText::User1:
      return {"line 2, character %c (%v) is User1, which a start does not take: %u is used",
              "a 2. sor %c. karaktere (%v) a User1, amit indításkor nem vesz át: %u érvényes",
              "Zeile 2, Zeichen %c (%v) ist User1, das beim Start nicht übernommen wird: %u gilt"};
  }
  return {};
}

}  // namespace

std::string OptionFileNoticeText(OptionFileNotice notice, Language language,
                                 std::string_view file) {
  return FillPlaceholders(NoticeRow(notice)[LanguageColumn(language)], {{'s', file}});
}

std::string ReplacedChoiceDescription(ReplacedChoiceText text, Language language,
                                      std::size_t column, char digit, std::string_view used) {
  // %c the column, %v the character, %u what is used instead.
  return FillPlaceholders(
      ReplacedChoiceRow(text)[LanguageColumn(language)],
      {{'c', std::to_string(column)}, {'v', std::string_view(&digit, 1)}, {'u', used}});
}

std::string StartFileDescription(StartFileText text, Language language, std::size_t number,
                                 std::size_t column) {
  // %d the line, %c the column.
  return FillPlaceholders(StartFileRow(text)[LanguageColumn(language)],
                          {{'d', std::to_string(number)}, {'c', std::to_string(column)}});
}

std::string StartFileUsedSentence(bool backup, Language language) {
  const Row row =
      backup ? Row{"HcsStart.bak is used instead.", "Helyette a HcsStart.bak érvényes.",
                   "Stattdessen gilt HcsStart.bak."}
             : Row{"The built-in settings are used.", "A beépített beállítások érvényesek.",
                   "Die eingebauten Einstellungen gelten."};
  return std::string(row[LanguageColumn(language)]);
}

std::string StationFileSentence(StationFileText text, Language language, std::size_t line,
                                std::string_view key, std::string_view value,
                                std::string_view keeps) {
  // %d the line, %k the key, %v its value, %s what the option keeps.
  return FillPlaceholders(StationFileRow(text)[LanguageColumn(language)],
                          {{'d', std::to_string(line)}, {'k', key}, {'v', value}, {'s', keeps}});
}

}  // namespace kb::texts
