#pragma once
// The small window beside the main one when Keyburn runs with the simulated
// programmer: insert and remove the card, see the card's words, and pick a fault
// for the next replies.

#include <QWidget>

#include "sim/SimulatedProgrammer.h"

class QComboBox;
class QLabel;
class QSpinBox;
class QTimer;

namespace kb::gui {

class SimulatorWindow final : public QWidget {
  Q_OBJECT

 public:
  SimulatorWindow(sim::SimulatedProgrammer& programmer, int port, QWidget* parent = nullptr);
  ~SimulatorWindow() override;

  // The faults offered, in the order of the fault box.
  [[nodiscard]] static QStringList FaultNames();

 private:
  void Refresh();
  void ApplyFault();

  sim::SimulatedProgrammer& programmer_;
  QLabel* slot_ = nullptr;
  QLabel* words_ = nullptr;
  QComboBox* fault_ = nullptr;
  QSpinBox* delay_ = nullptr;
  QSpinBox* errorNumber_ = nullptr;
  QTimer* refresh_ = nullptr;
};

}  // namespace kb::gui
