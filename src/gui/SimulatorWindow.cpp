#include "gui/SimulatorWindow.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include "card/WordText.h"
#include "sim/FaultChoices.h"

namespace kb::gui {

QStringList SimulatorWindow::FaultNames() {
  QStringList names;
  for (const std::string_view name : sim::kFaultChoices)
    names << QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
  return names;
}

SimulatorWindow::SimulatorWindow(sim::SimulatedProgrammer& programmer, int port, QWidget* parent)
    : QWidget(parent), programmer_(programmer) {
  setObjectName("SimulatorWindow");
  setWindowTitle(QString("Simulated programmer on COM%1").arg(port));
  auto* layout = new QVBoxLayout(this);

  auto* cardBox = new QGroupBox("Card slot", this);
  auto* cardLayout = new QVBoxLayout(cardBox);
  slot_ = new QLabel(cardBox);
  slot_->setObjectName("SimSlot");
  cardLayout->addWidget(slot_);
  auto* buttons = new QHBoxLayout;
  auto* insert = new QPushButton("&Insert blank card", cardBox);
  insert->setObjectName("SimInsert");
  auto* remove = new QPushButton("&Remove card", cardBox);
  remove->setObjectName("SimRemove");
  buttons->addWidget(insert);
  buttons->addWidget(remove);
  cardLayout->addLayout(buttons);
  words_ = new QLabel(cardBox);
  words_->setObjectName("SimWords");
  QFont mono("Courier");
  mono.setStyleHint(QFont::TypeWriter);
  words_->setFont(mono);
  words_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  cardLayout->addWidget(words_);
  layout->addWidget(cardBox);

  auto* faultBox = new QGroupBox("Fault for the next replies", this);
  auto* faultLayout = new QFormLayout(faultBox);
  fault_ = new QComboBox(faultBox);
  fault_->setObjectName("SimFault");
  fault_->addItems(FaultNames());
  fault_->setAccessibleName("Fault");
  faultLayout->addRow("Fault:", fault_);
  delay_ = new QSpinBox(faultBox);
  delay_->setObjectName("SimDelay");
  delay_->setRange(0, sim::kMaxFaultDelayMs);
  delay_->setSingleStep(500);
  delay_->setValue(sim::kDefaultFaultDelayMs);
  delay_->setSuffix(" ms");
  faultLayout->addRow("Delay:", delay_);
  errorNumber_ = new QSpinBox(faultBox);
  errorNumber_->setObjectName("SimErrorNumber");
  errorNumber_->setRange(sim::kFirstCardErrorNumber, sim::kLastCardErrorNumber);
  errorNumber_->setValue(sim::kDefaultCardErrorNumber);
  faultLayout->addRow("Card error number:", errorNumber_);
  layout->addWidget(faultBox);

  connect(insert, &QPushButton::clicked, this, [this] { programmer_.InsertBlankCard(); });
  connect(remove, &QPushButton::clicked, this, [this] { programmer_.RemoveCard(); });
  connect(fault_, &QComboBox::activated, this, [this] { ApplyFault(); });
  connect(delay_, &QSpinBox::valueChanged, this, [this] { ApplyFault(); });
  connect(errorNumber_, &QSpinBox::valueChanged, this, [this] { ApplyFault(); });

  programmer_.SetObserver([this] { Refresh(); });
  // The device catches up with the clock only when called; a slow refresh shows
  // work that finished while the main window was quiet.
  refresh_ = new QTimer(this);
  connect(refresh_, &QTimer::timeout, this, [this] { programmer_.Update(); });
  refresh_->start(250);
  Refresh();
}

SimulatorWindow::~SimulatorWindow() { programmer_.SetObserver(nullptr); }

void SimulatorWindow::ApplyFault() {
  programmer_.SetFaults(
      sim::FaultsFor(fault_->currentIndex(), delay_->value(), errorNumber_->value()));
}

void SimulatorWindow::Refresh() {
  const auto& card = programmer_.Card();
  if (!card) {
    slot_->setText("No card in the slot.");
    words_->clear();
    return;
  }
  bool blank = true;
  for (std::uint16_t w : *card) blank = blank && w == 0;
  slot_->setText(blank ? "A blank card is in the slot." : "A programmed card is in the slot.");
  QString text;
  for (std::size_t i = 0; i < card->size(); ++i)
    text += QString("%1  %2\n")
                .arg(QString::fromUtf8(sim::kCardWordNames[i].data(),
                                       static_cast<qsizetype>(sim::kCardWordNames[i].size())),
                     -15)
                .arg(QString::fromStdString(card::FormatWordText((*card)[i])));
  words_->setText(text.trimmed());
}

}  // namespace kb::gui
