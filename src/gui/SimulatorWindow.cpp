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
#include "programmer/SerialDevice.h"

namespace kb::gui {
namespace {

enum FaultChoice {
  kNone,
  kSilent,
  kLate,
  kWrongText,
  kWrongVersion,
  kBadChecksum,
  kReplyE,
  kReplyI,
  kReplyT,
  kCardError,
  kModemLine,
  kStrayByte,
  kExtraByte,
  kCutShort,
  kReadBack
};

constexpr const char* kWordNames[20] = {
    "Key1 word 0",  "Key1 word 1", "Key1 word 2", "Key1 word 3", "Discrim. Cntr.",
    "Config. word", "SER_0",       "SER_1",       "Key2 word 0", "Key2 word 1",
    "Key2 word 2",  "Key2 word 3", "USR_0",       "USR_1",       "USR_2",
    "USR_3",        "HOP Code",    "Reserved",    "Transport 0", "Transport 1"};

}  // namespace

QStringList SimulatorWindow::FaultNames() {
  return {"none: answer as a good programmer should",
          "silence: no replies",
          "late replies (by the delay below)",
          "wrong identification text",
          "wrong version words (1033, 294)",
          "bad key table checksum",
          "reply 'E' (operation failed)",
          "reply 'I' (data integrity error)",
          "reply 'T' (wrong transport code)",
          "card programming error (number below)",
          "a modem-status line active (CTS)",
          "a stray byte before every reply",
          "an extra byte after every reply",
          "replies cut short by one byte",
          "SER_0 reads back with bit 8 inverted"};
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
  delay_->setRange(0, 10000);
  delay_->setSingleStep(500);
  delay_->setValue(2500);
  delay_->setSuffix(" ms");
  faultLayout->addRow("Delay:", delay_);
  errorNumber_ = new QSpinBox(faultBox);
  errorNumber_->setObjectName("SimErrorNumber");
  errorNumber_->setRange(128, 149);
  errorNumber_->setValue(133);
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
  sim::Faults faults;
  switch (fault_->currentIndex()) {
    case kSilent: faults.silent = true; break;
    case kLate: faults.lateByMs = delay_->value(); break;
    case kWrongText: faults.identificationText = "ACME HCS410 PROGRAMMER."; break;
    case kWrongVersion: faults.versionWords = std::array<std::uint16_t, 2>{1033, 294}; break;
    case kBadChecksum: faults.badKeyTableChecksum = true; break;
    case kReplyE: faults.forcedResult = 'E'; break;
    case kReplyI: faults.forcedResult = 'I'; break;
    case kReplyT: faults.forcedResult = 'T'; break;
    case kCardError: faults.forcedResult = static_cast<std::uint8_t>(errorNumber_->value()); break;
    case kModemLine: faults.activeModemLines = programmer::kModemCts; break;
    case kStrayByte: faults.strayByteBeforeReply = 0x00; break;
    case kExtraByte: faults.extraByteAfterReply = 0x00; break;
    case kCutShort: faults.cutShortBy = 1; break;
    case kReadBack: faults.readBackWord = 1; break;
    default: break;
  }
  programmer_.SetFaults(faults);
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
                .arg(kWordNames[i], -15)
                .arg(QString::fromStdString(card::FormatWordText((*card)[i])));
  words_->setText(text.trimmed());
}

}  // namespace kb::gui
