#include "app/StationWindow.h"

#include "app/HcsMain.h"
#include "app/StationOptions.h"
#include "store/DiskName.h"
#include "texts/OptionFileTexts.h"
#include "texts/StationTexts.h"
#include "texts/StorageNotices.h"
#include "texts/window/MessagePanel.h"

namespace kb::app {

using texts::StationText;

StationWindow::StationWindow(TKbrn& main)
    : Window("StationWindow", {0, 0, 360, 267}, main.GetBeeper()), main_(main) {
  SetShown(false);
  for (CheckBox* option :
       {&AdvanceSerial, &AutoProgram, &RefuseRecordedSerial, &Journal, &DevicePace}) {
    Place(*option).SetTabStop(true);
    option->OnClick = [this] { OptionClicked(); };
  }
  Place(Counters);
  for (Label* counter : {&Good, &Failed, &Mismatches}) Place(*counter);
  Place(Close).SetTabStop(true);
  Close.SetCancel(true);
  Close.OnClick = [this] { SetShown(false); };

  main_.Clan.Observe([this](const controls::Control&, controls::Property property) {
    if (property == controls::Property::ItemIndex) ShowTexts();
  });
  main_.Station.counters.Observe([this] { ShowCounters(); });
  ShowTexts();
  ShowOptions();
}

void StationWindow::Open() {
  ShowOptions();
  SetShown(true);
}

void StationWindow::ShowTexts() {
  const texts::Language language = texts::CurrentLanguage(main_);
  auto text = [language](StationText which) { return texts::StationTextIn(which, language); };
  SetCaption(text(StationText::WindowTitle));
  const auto captioned = [&text](CheckBox& box, StationText caption, StationText hint) {
    box.SetCaption(text(caption));
    box.SetHint(text(hint));
  };
  captioned(AdvanceSerial, StationText::AdvanceSerial, StationText::AdvanceSerialHint);
  captioned(AutoProgram, StationText::AutoProgram, StationText::AutoProgramHint);
  captioned(RefuseRecordedSerial, StationText::RefuseRecordedSerial,
            StationText::RefuseRecordedSerialHint);
  captioned(Journal, StationText::Journal, StationText::JournalHint);
  captioned(DevicePace, StationText::Pace, StationText::PaceHint);
  Counters.SetCaption(text(StationText::Counters));
  Counters.SetHint(text(StationText::CountersHint));
  Close.SetCaption(text(StationText::Close));
  Close.SetHint(text(StationText::CloseHint));
  ShowCounters();
}

void StationWindow::ShowOptions() {
  const StationOptions& options = main_.Station.options;
  showingOptions_ = true;
  AdvanceSerial.SetChecked(options.advanceSerial);
  AutoProgram.SetChecked(options.autoProgram);
  RefuseRecordedSerial.SetChecked(options.refuseRecordedSerial);
  Journal.SetChecked(options.journal);
  DevicePace.SetChecked(options.pace == app::Pace::Device);
  showingOptions_ = false;
}

void StationWindow::ShowCounters() {
  const texts::Language language = texts::CurrentLanguage(main_);
  const auto show = [language](Label& label, StationText which, int count) {
    label.SetCaption(texts::StationTextWith(which, language, std::to_string(count)));
  };
  show(Good, StationText::Good, main_.Station.counters.Good());
  show(Failed, StationText::Failed, main_.Station.counters.Failed());
  show(Mismatches, StationText::Mismatches, main_.Station.counters.Mismatches());
}

void StationWindow::OptionClicked() {
  if (showingOptions_) return;
  StationOptions& options = main_.Station.options;
  options.advanceSerial = AdvanceSerial.Checked();
  options.autoProgram = AutoProgram.Checked();
  options.refuseRecordedSerial = RefuseRecordedSerial.Checked();
  options.journal = Journal.Checked();
  options.pace = DevicePace.Checked() ? app::Pace::Device : app::Pace::Fixed;
  // A file that was not read at start is never written over: it is kept aside first,
  // and the panel says where. A file that cannot be written is reported as any other
  // file of the program; the option is in force for this session either way.
  const StationFileWrite write = ReplaceStationOptions(StationOptionsFile(main_.GetHost().workDir),
                                                       options, main_.Station.optionsFileNotRead);
  const texts::Language language = texts::CurrentLanguage(main_);
  const std::string kept =
      write.keptAs.empty() ? std::string()
                           : texts::StationFileSentence(texts::StationFileText::KeptAs, language, 0,
                                                        {}, {}, store::DiskNameText(write.keptAs));
  // Kept aside, the file is out of the way even when the write then fails.
  if (!write.keptAs.empty()) main_.Station.optionsFileNotRead = false;
  if (!write.written.Ok()) {
    texts::ShowFileNotWritten(main_, texts::JoinSentences(write.written.error, kept));
    return;
  }
  main_.Station.optionsFileNotRead = false;
  if (kept.empty()) return;
  texts::ShowProblem(
      main_, texts::OptionFileNoticeText(texts::OptionFileNotice::StationFileKept, language),
      kept + ' ' + texts::StationFileSentence(texts::StationFileText::NewFileWritten, language));
}

}  // namespace kb::app
