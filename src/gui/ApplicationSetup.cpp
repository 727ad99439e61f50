#include "gui/ApplicationSetup.h"

#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace kb::gui {
namespace {

constexpr std::string_view kWithoutDisplay =
    "Without a display, keyburn --export, --help and --version work.\n";

bool Named(const char* value) { return value != nullptr && *value != '\0'; }

std::string Shown(const char* value) { return Named(value) ? value : "not set"; }

// The window systems Qt tries, in order: QT_QPA_PLATFORM's list ("xcb;wayland",
// "offscreen:configfile=...", ...), each without its options.
std::vector<std::string_view> Platforms(const char* platform) {
  if (!Named(platform)) return {"xcb", "wayland"};
  std::vector<std::string_view> names;
  std::string_view list(platform);
  while (!list.empty()) {
    const std::size_t end = list.find(';');
    const std::string_view entry = list.substr(0, end);
    names.push_back(entry.substr(0, entry.find(':')));
    list.remove_prefix(end == std::string_view::npos ? list.size() : end + 1);
  }
  return names;
}

// Replaces Qt's fatal message while the application object is made.
void ReportMissingDisplay(QtMsgType type, const QMessageLogContext& context,
                          const QString& message) {
  if (type != QtFatalMsg) {
    const QByteArray line = (qFormatLogMessage(type, context, message) + '\n').toLocal8Bit();
    std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stderr);
    return;
  }
  const DisplayEnvironment environment = CurrentDisplayEnvironment();
  const std::string text =
      "keyburn: no display found: the window system cannot be reached "
      "(DISPLAY " +
      Shown(environment.display) + ", WAYLAND_DISPLAY " + Shown(environment.waylandDisplay) +
      ").\n" + std::string(kWithoutDisplay);
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
  std::_Exit(kNoDisplayStatus);
}

}  // namespace

void SetUpApplication() { QGuiApplication::setApplicationName("Keyburn"); }

DisplayEnvironment CurrentDisplayEnvironment() {
  return {std::getenv("QT_QPA_PLATFORM"), std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY")};
}

std::string NoDisplayMessage(const DisplayEnvironment& environment) {
  // The variables that would name a display for the platforms tried, none of them set.
  std::string unset;
  for (const std::string_view name : Platforms(environment.platform)) {
    std::string_view variable;
    if (name == "xcb") {
      if (Named(environment.display)) return {};
      variable = "DISPLAY";
    } else if (name.starts_with("wayland")) {
      if (Named(environment.waylandDisplay)) return {};
      variable = "WAYLAND_DISPLAY";
    } else {
      return {};
    }
    if (unset.find(variable) == std::string::npos)
      unset += (unset.empty() ? "" : " and ") + std::string(variable);
  }
  const bool both = unset.find(" and ") != std::string::npos;
  return "keyburn: no display found (" + unset + (both ? " are" : " is") +
         " not set), so the window cannot open.\n" + std::string(kWithoutDisplay);
}

NoDisplayGuard::NoDisplayGuard() { qInstallMessageHandler(ReportMissingDisplay); }

NoDisplayGuard::~NoDisplayGuard() { qInstallMessageHandler(nullptr); }

}  // namespace kb::gui
