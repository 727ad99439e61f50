#include "gui/DisplayLoss.h"

#include <QCoreApplication>
#include <QThread>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "app/DisplayLost.h"
#include "app/HcsMain.h"
#include "sim/SimulatedProgrammer.h"

namespace kb::gui {
namespace {

// What the platforms of Qt 6 say as they end the program for a lost display.
constexpr std::array<std::string_view, 3> kLossMessages = {
    "The X11 connection broke",
    "The Wayland connection broke",
    "The Wayland connection experienced a fatal error",
};

std::function<void()> lossHandler;
QtMessageHandler previousHandler = nullptr;
bool handingOver = false;

void PassOn(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (previousHandler != nullptr) return previousHandler(type, context, message);
  const QByteArray line = (qFormatLogMessage(type, context, message) + '\n').toLocal8Bit();
  std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stderr);
  std::fflush(stderr);
}

bool OnWindowThread() {
  const QCoreApplication* application = QCoreApplication::instance();
  return application != nullptr && QThread::currentThread() == application->thread();
}

void WatchForLoss(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  PassOn(type, context, message);
  if (handingOver || !lossHandler || !OnWindowThread()) return;
  if (!SaysDisplayLost(message.toStdString())) return;
  handingOver = true;
  lossHandler();
  handingOver = false;
}

}  // namespace

DisplayLoss::DisplayLoss(std::function<void()> onLost) {
  lossHandler = std::move(onLost);
  previousHandler = qInstallMessageHandler(WatchForLoss);
}

DisplayLoss::~DisplayLoss() {
  qInstallMessageHandler(previousHandler);
  previousHandler = nullptr;
  lossHandler = nullptr;
}

bool SaysDisplayLost(std::string_view message) {
  for (const std::string_view loss : kLossMessages)
    if (message.starts_with(loss)) return true;
  return false;
}

void EndWithoutDisplay(app::TKbrn& kbrn, sim::SimulatedProgrammer* simulator) {
  if (simulator != nullptr) simulator->SetObserver(nullptr);
  const controls::Clock& clock = kbrn.GetClock();
  const app::DisplayLostEnd end = app::LeaveWithoutDisplay(kbrn, [&clock](std::int64_t atMs) {
    const std::int64_t left = atMs - clock.NowMs();
    if (left > 0) std::this_thread::sleep_for(std::chrono::milliseconds(left));
  });
  std::fflush(stdout);
  std::fwrite(end.error.data(), 1, end.error.size(), stderr);
  std::fflush(stderr);
  // Qt must not go on: its connection to the display is gone, and it would end the
  // program with its own status.
  std::_Exit(end.exitStatus);
}

}  // namespace kb::gui
