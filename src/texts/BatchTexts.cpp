#include "texts/BatchTexts.h"

#include <array>

#include "texts/InterfaceTexts.h"
#include "texts/LineTexts.h"
#include "texts/Notices.h"
#include "texts/Placeholders.h"
#include "texts/RunStatusTexts.h"

namespace kb::texts {
namespace {

using Texts = std::array<std::string_view, kLanguageCount>;  // English, Hungarian, German

struct Row {
  BatchText text;
  Texts forms;
  Texts one;  // the form for a count of 1, where it differs
};

// clang-format off
constexpr auto kTable = std::to_array<Row>({
    {BatchText::JournalNotSaved,
     {"JOURNAL: %d LINES NOT SAVED", "NAPLÓ: %d SOR NINCS MENTVE", "JOURNAL: %d ZEILEN UNGESICHERT"},
     {"JOURNAL: %d LINE NOT SAVED", "", "JOURNAL: %d ZEILE UNGESICHERT"}},
    {BatchText::ExitLosesJournal,
     {"EXIT AGAIN LOSES %d JOURNAL LINES", "ÚJABB KILÉPÉS: %d NAPLÓSOR ELVÉSZ", "NOCHMAL BEENDEN: %d ZEILEN WEG"},
     {"EXIT AGAIN LOSES %d JOURNAL LINE", "", "NOCHMAL BEENDEN: %d ZEILE WEG"}},
    {BatchText::JournalDamaged,
     {"JOURNAL DAMAGED, NEW FILE BEGUN", "SÉRÜLT NAPLÓ, ÚJ FÁJL KEZDVE", "JOURNAL DEFEKT, NEUE DATEI"}, {}},
    {BatchText::UnfinishedCard,
     {"UNFINISHED CARD %s", "BEFEJEZETLEN KÁRTYA %s", "UNVOLLENDETE KARTE %s"}, {}},
    {BatchText::UnsavedCardKept,
     {"UNSAVED CARD %s KEPT", "MENTETLEN KÁRTYA %s MEGŐRIZVE", "UNGESICHERTE KARTE %s ERHALTEN"}, {}},
    {BatchText::ChangeSer0, {"CHANGE SER_0", "MÓDOSÍTSA A SER_0-T", "SER_0 ÄNDERN"}, {}},
    {BatchText::JournalRetry,
     {"The lines stay in memory and are written at the next card action and at EXIT.",
      "A sorok a memóriában maradnak; a következő kártyaműveletnél és kilépéskor íródnak ki.",
      "Die Zeilen bleiben im Speicher und werden bei der nächsten Kartenaktion und beim Beenden geschrieben."}, {}},
    {BatchText::JournalKeptAs,
     {"Its first line was not the header: it is kept as %s, and a new journal was begun.",
      "Az első sora nem a fejléc: %s néven megmaradt, és új napló kezdődött.",
      "Ihre erste Zeile war nicht die Kopfzeile: sie bleibt als %s erhalten, ein neues Journal wurde begonnen."}, {}},
    {BatchText::UnfinishedAction,
     {"The %s begun at this time has no result: Keyburn ended during it.",
      "Az ekkor kezdett művelet (%s) eredménye hiányzik: a Keyburn közben leállt.",
      "Der zu dieser Zeit begonnene Vorgang (%s) hat kein Ergebnis: Keyburn endete währenddessen."}, {}},
    {BatchText::UnfinishedCheck,
     {"The card may or may not hold what was sent: read it, compare it with the workfile and program it again if need be.",
      "A kártya tartalma bizonytalan: olvassa ki, vesse össze a munkafájllal, és szükség esetén programozza újra.",
      "Die Karte kann das Gesendete enthalten oder nicht: lesen Sie sie, vergleichen Sie sie mit der Arbeitsdatei und programmieren Sie sie bei Bedarf neu."}, {}},
    {BatchText::UnsavedCards,
     {"A save cut short left cards that the workfile lacks (SER_1 SER_0): %s. The programmer had reported them written.",
      "Egy félbeszakadt mentés a munkafájlból hiányzó kártyákat hagyott hátra (SER_1 SER_0): %s. A programozó ezeket megírtnak jelezte.",
      "Ein abgebrochenes Speichern hinterließ Karten, die in der Arbeitsdatei fehlen (SER_1 SER_0): %s. Der Programmierer hatte sie als geschrieben gemeldet."}, {}},
    {BatchText::UnsavedKeptAs,
     {"The file is kept as %s; record these cards again (read each card, \"%C\").",
      "A fájl %s néven megmaradt; rögzítse újra ezeket a kártyákat (kártya kiolvasása, \"%C\").",
      "Die Datei bleibt als %s erhalten; speichern Sie diese Karten erneut (Karte lesen, \"%C\")."}, {}},
    {BatchText::StopAcknowledge,
     {"Cards are not programmed on insertion until you press F8.",
      "Behelyezéskor nincs programozás, amíg meg nem nyomja az F8 billentyűt.",
      "Karten werden beim Einwerfen erst wieder programmiert, wenn Sie F8 drücken."}, {}},
    {BatchText::MayHoldSerial,
     {"The card that read back otherwise may hold this serial number, so no other card is programmed with it: change SER_0.",
      "Az eltérően visszaolvasott kártya hordozhatja ezt a sorszámot, ezért más kártya nem kapja meg: módosítsa a SER_0-t.",
      "Die abweichend zurückgelesene Karte kann diese Seriennummer tragen, daher erhält keine andere Karte sie: ändern Sie SER_0."}, {}},
    {BatchText::ActionProgram, {"program", "programozás", "Programmieren"}, {}},
    {BatchText::ActionModify, {"modify", "módosítás", "Ändern"}, {}},
    {BatchText::ActionDelete, {"delete", "törlés", "Löschen"}, {}},
    {BatchText::StopKey, {", F8: GO ON", ", F8: TOVÁBB", ", F8: WEITER"}, {}},
});
// clang-format on

}  // namespace

std::string BatchTextIn(BatchText text, Language language, int number, std::string_view value) {
  const std::size_t column = LanguageColumn(language);
  for (const Row& row : kTable) {
    if (row.text != text) continue;
    const std::string_view one = row.one[column];
    return FillPlaceholders(number == 1 && !one.empty() ? one : row.forms[column],
                            {{'d', std::to_string(number)},
                             {'s', value},
                             {'C', EntryModeName(kModifyCardItem, language)}});
  }
  return {};
}

std::string StopPanelText(StopCause cause, Language language) {
  std::string text;
  switch (cause) {
    case StopCause::None: return {};
    case StopCause::ActionFailed: text = RunStatusText(RunStatus::ProgramError, language); break;
    case StopCause::VerifyMismatch: text = NoticeText(Notice::VerifyError, language); break;
    case StopCause::SerialRecorded: text = NoticeText(Notice::SerialRecorded, language); break;
    case StopCause::NoSerialAbove: text = NoticeText(Notice::NoSerialAbove, language); break;
    case StopCause::NoRegistry: text = LineTextIn(LineText::NoRegistry, language); break;
    case StopCause::WorkfileFull: text = NoticeText(Notice::WorkfileFull, language); break;
    case StopCause::ChangeSer0: text = BatchTextIn(BatchText::ChangeSer0, language); break;
  }
  return text + BatchTextIn(BatchText::StopKey, language);
}

std::string StopHintText(StopCause cause, std::string_view detail, Language language) {
  std::string text(detail);
  if (!text.empty()) text += ". ";
  if (cause == StopCause::ChangeSer0) text += BatchTextIn(BatchText::MayHoldSerial, language) + " ";
  return text + BatchTextIn(BatchText::StopAcknowledge, language);
}

std::string SerialText(std::string_view ser1, std::string_view ser0) {
  std::string text(ser1);
  text += ' ';
  text += ser0;
  return text;
}

}  // namespace kb::texts
