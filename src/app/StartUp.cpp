#include "app/StartUp.h"

#include <string>
#include <utility>
#include <vector>

#include "app/HcsMain.h"
#include "app/StationOptions.h"
#include "card/DefaultKeys.h"
#include "card/window/StampPanels.h"
#include "programmer/PortMap.h"
#include "programmer/PortNames.h"
#include "programmer/window/LineSteps.h"
#include "programmer/window/Station.h"
#include "store/FileAccess.h"
#include "store/window/SettingsControls.h"
#include "store/window/WorkfileControls.h"
#include "texts/Language.h"
#include "texts/OptionFileTexts.h"
#include "texts/PortMapTexts.h"
#include "texts/StorageNotices.h"
#include "texts/window/MessagePanel.h"
#include "texts/window/WindowTexts.h"

namespace kb::app {
namespace {

// The default keys are secrets: say so once when other users can read them.
void WarnOfSharedKeyFile(TKbrn& kbrn) {
  if (!store::ReadableByOthers(kbrn.GetHost().workDir / card::kDefaultKeysFile)) return;
  const texts::Language language = texts::CurrentLanguage(kbrn);
  texts::RaiseNotice(kbrn,
                     texts::StorageNoticeText(texts::StorageNotice::KeysFileReadable, language),
                     texts::HintText(texts::HintSentence::KeysFileShared, language));
}

texts::PortMapText LineText(programmer::PortMapProblem problem) {
  switch (problem) {
    case programmer::PortMapProblem::NotAPortName: return texts::PortMapText::NotAPortName;
    case programmer::PortMapProblem::NoDevice: return texts::PortMapText::NoDevice;
    case programmer::PortMapProblem::NotAbsolute: return texts::PortMapText::NotAbsolute;
    case programmer::PortMapProblem::GivenTwice: return texts::PortMapText::GivenTwice;
  }
  return texts::PortMapText::NotAPortName;
}

texts::PortMapText ReadText(programmer::PortMapReadError error) {
  switch (error) {
    case programmer::PortMapReadError::NotAFile: return texts::PortMapText::NotAFile;
    case programmer::PortMapReadError::TooLarge: return texts::PortMapText::TooLarge;
    case programmer::PortMapReadError::None:
    case programmer::PortMapReadError::Unreadable: break;
  }
  return texts::PortMapText::Unreadable;
}

// The sentences of the hint for what could not be taken from Keyburn.ini; empty when
// everything was. A long list ends after a few: the rest are of the same kind.
std::string StationFileDetail(const StationFileRead& read, texts::Language language) {
  using texts::StationFileText;
  if (StationFileNotRead(read.status)) {
    const StationFileText why =
        read.status == store::ReadStatus::TooLarge   ? StationFileText::TooLarge
        : read.status == store::ReadStatus::NotAFile ? StationFileText::NotAFile
                                                     : StationFileText::Unreadable;
    return texts::StationFileSentence(why, language) + ' ' +
           texts::StationFileSentence(StationFileText::KeptAtChange, language);
  }
  // Keys and values as they stand, cut where a damaged file makes them long.
  const auto quoted = [](const std::string& text) {
    constexpr std::size_t kShown = 32;
    return text.size() <= kShown ? text : text.substr(0, kShown) + "...";
  };
  constexpr std::size_t kListed = 5;
  std::string detail;
  for (std::size_t i = 0; i < read.problems.size(); ++i) {
    if (!detail.empty()) detail += ' ';
    if (i == kListed) {
      detail += "...";
      break;
    }
    const StationFileProblem& problem = read.problems[i];
    using Kind = StationFileProblem::Kind;
    const bool choice = problem.key == kFailedSerialKey;
    const bool pace = problem.key == kPaceKey;
    const StationFileText text = problem.kind == Kind::BadValue && choice
                                     ? StationFileText::BadChoice
                                 : problem.kind == Kind::BadValue && pace ? StationFileText::BadPace
                                 : problem.kind == Kind::BadValue   ? StationFileText::BadValue
                                 : problem.kind == Kind::UnknownKey ? StationFileText::UnknownKey
                                                                    : StationFileText::BadLine;
    detail +=
        texts::StationFileSentence(text, language, problem.line, quoted(problem.key),
                                   quoted(problem.value), problem.usedDefault ? "true" : "false");
  }
  return detail;
}

// The station's options from Keyburn.ini; what could not be taken is said at start.
// Returns whether something was said.
bool LoadStationOptions(TKbrn& kbrn) {
  const StationFileRead read = ReadStationOptions(StationOptionsFile(kbrn.GetHost().workDir));
  kbrn.Station.options = read.options;
  kbrn.Station.optionsFileNotRead = StationFileNotRead(read.status);
  const texts::Language language = texts::CurrentLanguage(kbrn);
  const std::string detail = StationFileDetail(read, language);
  if (detail.empty()) return false;
  const bool wholeFile = StationFileNotRead(read.status);
  texts::RaiseNotice(
      kbrn,
      texts::OptionFileNoticeText(wholeFile ? texts::OptionFileNotice::StationFileNotRead
                                            : texts::OptionFileNotice::StationFileChecked,
                                  language),
      detail);
  return true;
}

}  // namespace

void RunStartUp(TKbrn& kbrn) {
  // East European character set, so that the Hungarian letters show.
  kbrn.SetFontCharset(238);
  for (Edit* field : kbrn.WordFields()) StyleWordField(*field);
  kbrn.Run.FirstCard = false;

  // The workfiles, then the stored choices (which may name another workfile), that
  // workfile opened, and only then the choices put into the controls.
  store::ListWorkfiles(kbrn);
  store::LoadSettings(kbrn);
  // The station's options next: the open looks at the journal only when it is on.
  const bool optionsNotice = LoadStationOptions(kbrn);
  store::OpenSelectedWorkfile(kbrn);
  // The line first, so that the journal line that closes an unfinished action reaches
  // the registry too.
  programmer::StartLine(kbrn);
  programmer::ReportUnfinishedAction(kbrn);
  store::ApplySettings(kbrn);

  // The user words are not kept in the settings: every start shows zeros.
  for (Edit* field : {&kbrn.Enu0, &kbrn.Enu1, &kbrn.Enu2, &kbrn.Enu3}) field->SetText("0000");

  WarnOfSharedKeyFile(kbrn);

  kbrn.ShowTitle();
  texts::ApplyInterfaceTexts(kbrn);
  card::TakeStamp(kbrn);
  card::ShowStamp(kbrn, kbrn.Clan.ItemIndex());

  // Each port item's hint says which device it opens.
  std::vector<std::string> portDevices;
  for (int port = 1; port <= static_cast<int>(kbrn.Cpsp.Items().size()); ++port)
    portDevices.push_back(kbrn.GetHost().serial.DeviceName(port));
  kbrn.Cpsp.SetItemHints(std::move(portDevices));

  // The first tick of Tsht starts the programming run; a word about the options file
  // is left three seconds to be read first.
  kbrn.Tsht.SetInterval(optionsNotice ? 3000 : 100);
  kbrn.Run.State = 100;
}

void ShowStartNotice(TKbrn& kbrn, const std::string& summary, const std::string& details) {
  texts::RaiseNotice(kbrn, summary, details);
  kbrn.Tsht.SetInterval(3000);
}

void ShowPortMapNotice(TKbrn& kbrn, const programmer::PortMapFile& portMap) {
  const texts::Language language = texts::CurrentLanguage(kbrn);
  if (portMap.readError != programmer::PortMapReadError::None) {
    ShowStartNotice(
        kbrn, texts::PortMapUnreadableText(language),
        texts::PortMapUnreadableHint(language, ReadText(portMap.readError), portMap.systemReason));
    return;
  }
  if (portMap.ignored.empty()) return;
  // The port names that a line given twice quotes, made before the lines refer to them.
  std::vector<std::string> ports;
  for (const programmer::PortMapLineError& error : portMap.ignored)
    ports.push_back(programmer::PortName(error.port));
  std::vector<texts::IgnoredPortLine> lines;
  for (std::size_t i = 0; i < portMap.ignored.size(); ++i) {
    const programmer::PortMapLineError& error = portMap.ignored[i];
    lines.push_back({error.line, error.text, LineText(error.problem), ports[i]});
  }
  ShowStartNotice(kbrn, texts::PortMapIgnoredText(language, lines.size()),
                  texts::PortMapIgnoredHint(language, lines));
}

}  // namespace kb::app
