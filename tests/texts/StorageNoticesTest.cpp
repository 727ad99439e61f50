// The storage messages: a count and its noun agree in every language; the sentences of
// a hint are joined with full stops.
#include <gtest/gtest.h>

#include "texts/StorageNotices.h"

namespace kb::texts {
namespace {

TEST(StorageNotices, ACountReadsRightForOneAndForMore) {
  const struct {
    StorageNotice notice;
    Language language;
    int count;
    const char* text;
  } cases[] = {
      {StorageNotice::CardsNotSaved, Language::English, 1, "NOT SAVED: 1 CARD"},
      {StorageNotice::CardsNotSaved, Language::English, 2, "NOT SAVED: 2 CARDS"},
      {StorageNotice::CardsNotSaved, Language::English, 0, "NOT SAVED: 0 CARDS"},
      {StorageNotice::CardsNotSaved, Language::German, 1, "NICHT GESPEICHERT: 1 KARTE"},
      {StorageNotice::CardsNotSaved, Language::German, 11, "NICHT GESPEICHERT: 11 KARTEN"},
      {StorageNotice::CardsNotSaved, Language::Hungarian, 1, "NINCS MENTVE: 1 KÁRTYA"},
      {StorageNotice::CardsNotSaved, Language::Hungarian, 2, "NINCS MENTVE: 2 KÁRTYA"},
      {StorageNotice::ExitLosesCards, Language::English, 1, "EXIT AGAIN LOSES 1 CARD"},
      {StorageNotice::ExitLosesCards, Language::English, 21, "EXIT AGAIN LOSES 21 CARDS"},
      {StorageNotice::ExitLosesCards, Language::German, 1, "NOCHMAL BEENDEN: 1 KARTE WEG"},
      {StorageNotice::ExitLosesCards, Language::German, 2, "NOCHMAL BEENDEN: 2 KARTEN WEG"},
      {StorageNotice::ExitLosesCards, Language::Hungarian, 1, "ÚJABB KILÉPÉS: 1 KÁRTYA ELVÉSZ"},
      {StorageNotice::ExitLosesCards, Language::Hungarian, 3, "ÚJABB KILÉPÉS: 3 KÁRTYA ELVÉSZ"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(StorageNoticeText(c.notice, c.language, c.count), c.text) << c.text;
}

TEST(StorageNotices, HintSentencesAreJoinedWithAFullStop) {
  const struct {
    const char* first;
    const char* second;
    const char* joined;
  } cases[] = {
      {"Cannot write \"Settings.txt\": Permission denied", "Press EXIT again.",
       "Cannot write \"Settings.txt\": Permission denied. Press EXIT again."},
      {"The cards stay in memory.", "Press EXIT again.",
       "The cards stay in memory. Press EXIT again."},
      {"Reason:", "No such file", "Reason: No such file"},
      {"Saved?\n", "Yes.", "Saved? Yes."},
      {"Journal: disk full \n", "Next.", "Journal: disk full. Next."},
      {"", "Press EXIT again.", "Press EXIT again."},
      {"Done", "", "Done"},
  };
  for (const auto& c : cases) EXPECT_EQ(JoinSentences(c.first, c.second), c.joined) << c.joined;
}

}  // namespace
}  // namespace kb::texts
