#include "gui/StationWindow.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "app/StationOptions.h"
#include "store/AtomicFile.h"
#include "texts/StationTexts.h"
#include "texts/window/MessagePanel.h"

namespace kb::gui {
namespace {

using texts::StationText;

QString Q(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

void SetCaptioned(QAbstractButton* button, std::string_view caption, std::string_view hint) {
  button->setText(Q(caption));
  button->setToolTip(Q(hint));
}

}  // namespace

StationWindow::StationWindow(app::TKbrn& model, QWidget* parent)
    : QWidget(parent, Qt::Window), model_(model) {
  setObjectName("StationWindow");
  auto* layout = new QVBoxLayout(this);
  auto option = [this, layout](const char* name) {
    auto* box = new QCheckBox(this);
    box->setObjectName(name);
    layout->addWidget(box);
    connect(box, &QCheckBox::clicked, this, [this] { OptionClicked(); });
    return box;
  };
  advanceSerial_ = option("StationAdvanceSerial");
  autoProgram_ = option("StationAutoProgram");
  refuseRecordedSerial_ = option("StationRefuseRecordedSerial");
  journal_ = option("StationJournal");

  counters_ = new QGroupBox(this);
  counters_->setObjectName("StationCounters");
  auto* countersLayout = new QVBoxLayout(counters_);
  for (QLabel** label : {&good_, &failed_, &mismatches_}) {
    *label = new QLabel(counters_);
    countersLayout->addWidget(*label);
  }
  good_->setObjectName("StationGood");
  failed_->setObjectName("StationFailed");
  mismatches_->setObjectName("StationMismatches");
  layout->addWidget(counters_);

  close_ = new QPushButton(this);
  close_->setObjectName("StationClose");
  layout->addWidget(close_, 0, Qt::AlignRight);
  connect(close_, &QPushButton::clicked, this, &QWidget::close);
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  connect(escape, &QShortcut::activated, this, &QWidget::close);

  model_.Clan.Observe([this](const controls::Control&, controls::Property property) {
    if (property == controls::Property::ItemIndex) ShowTexts();
  });
  model_.Station.counters.Observe([this] { ShowCounters(); });
  ShowTexts();
  ShowOptions();
}

std::filesystem::path StationWindow::SettingsFile() const {
  return app::StationOptionsFile(model_.GetHost().workDir);
}

void StationWindow::ShowTexts() {
  const texts::Language language = texts::CurrentLanguage(model_);
  auto text = [language](StationText which) { return texts::StationTextIn(which, language); };
  setWindowTitle(Q(text(StationText::WindowTitle)));
  SetCaptioned(advanceSerial_, text(StationText::AdvanceSerial),
               text(StationText::AdvanceSerialHint));
  SetCaptioned(autoProgram_, text(StationText::AutoProgram), text(StationText::AutoProgramHint));
  SetCaptioned(refuseRecordedSerial_, text(StationText::RefuseRecordedSerial),
               text(StationText::RefuseRecordedSerialHint));
  SetCaptioned(journal_, text(StationText::Journal), text(StationText::JournalHint));
  counters_->setTitle(Q(text(StationText::Counters)));
  counters_->setToolTip(Q(text(StationText::CountersHint)));
  SetCaptioned(close_, text(StationText::Close), text(StationText::CloseHint));
  ShowCounters();
}

void StationWindow::ShowOptions() {
  const app::StationOptions& options = model_.Station.options;
  advanceSerial_->setChecked(options.advanceSerial);
  autoProgram_->setChecked(options.autoProgram);
  refuseRecordedSerial_->setChecked(options.refuseRecordedSerial);
  journal_->setChecked(options.journal);
}

void StationWindow::ShowCounters() {
  const texts::Language language = texts::CurrentLanguage(model_);
  const auto show = [language](QLabel* label, StationText which, int count) {
    label->setText(Q(texts::StationTextWith(which, language, std::to_string(count))));
  };
  const programmer::SessionCounters& counters = model_.Station.counters;
  show(good_, StationText::Good, counters.Good());
  show(failed_, StationText::Failed, counters.Failed());
  show(mismatches_, StationText::Mismatches, counters.Mismatches());
}

void StationWindow::OptionClicked() {
  app::StationOptions& options = model_.Station.options;
  options.advanceSerial = advanceSerial_->isChecked();
  options.autoProgram = autoProgram_->isChecked();
  options.refuseRecordedSerial = refuseRecordedSerial_->isChecked();
  options.journal = journal_->isChecked();
  // A file that cannot be written is reported as any other file of the program; the
  // option is in force for this session either way.
  if (const store::WriteResult written = app::WriteStationOptions(SettingsFile(), options);
      !written.Ok())
    texts::ShowFileNotWritten(model_, written.error);
}

}  // namespace kb::gui
