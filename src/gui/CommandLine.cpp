#include "gui/CommandLine.h"

#include <QCommandLineParser>
#include <filesystem>
#include <system_error>

#include "app/Version.h"
#include "programmer/PortNames.h"
#include "sim/RoutingSerialDevice.h"

namespace kb::gui {

namespace {

constexpr const char* kProgram = "keyburn";

// Where the files are: part of the usage, since an installed program hides it.
constexpr const char* kFilesNote =
    "Keyburn programs HCS410 code-hopping chips through a programmer on a serial port.\n"
    "\n"
    "Files: the workfiles (*.kbw, *.bak), the settings (HcsStart.txt, Settings.txt),\n"
    "the default keys (HcsKeys.txt), the port map (Ports.txt), the station options\n"
    "(Keyburn.ini) and the journal (Journal-YYYY-MM.csv) are kept in the\n"
    "working directory: the directory Keyburn is started in, or the one --workdir\n"
    "names. Started from the desktop menu, Keyburn uses ~/Keyburn.";

CommandLine Mistake(const QString& message) {
  CommandLine line;
  line.action = CommandLine::Action::Exit;
  line.exitStatus = 2;
  line.error = QStringLiteral("%1: %2\nTry '%1 --help' for more information.\n")
                   .arg(QLatin1String(kProgram), message);
  return line;
}

CommandLine Answer(const QString& text) {
  CommandLine line;
  line.action = CommandLine::Action::Exit;
  line.output = text;
  return line;
}

QString Dashed(const QString& name) {
  return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
}

// QCommandLineParser starts its usage with the path the program was started by.
QString Usage(const QCommandLineParser& parser) {
  QString text = parser.helpText();
  const qsizetype firstLineEnd = text.indexOf(QLatin1Char('\n'));
  text.replace(0, firstLineEnd, QStringLiteral("Usage: %1 [options]").arg(QLatin1String(kProgram)));
  return text;
}

}  // namespace

CommandLine ParseCommandLine(const QStringList& arguments) {
  QCommandLineParser parser;
  parser.setApplicationDescription(QString::fromLatin1(kFilesNote));
  const QCommandLineOption help({"h", "help"}, "Show this help and exit.");
  const QCommandLineOption version("version", "Show the name and version and exit.");
  const QCommandLineOption workDir(
      "workdir", "Keep the files in <dir> (made when missing) instead of the current directory.",
      "dir");
  const QCommandLineOption simulate(
      "simulate",
      "Put the simulated programmer on port <COMn>, one of COM1..COM8 (COM2 when "
      "--simulate is given alone). Every other port stays a real one.",
      "COMn");
  const QCommandLineOption startupProbe(
      "startup-probe",
      "Print the time from the start of the program to the first run status text in the "
      "window, then quit.");
  const QCommandLineOption exportWorkfile(
      "export",
      "Write the workfile <name> (name.kbw, or its backup when that cannot be read) to "
      "standard output as CSV, one line a card, and exit; no window opens.",
      "name");
  const QCommandLineOption withKeys(
      "with-keys", "With --export: add each card's transport code, Key1 and Key2 (secrets).");
  parser.addOptions({help, version, workDir, simulate, startupProbe, exportWorkfile, withKeys});

  // --simulate may be given without a value; QCommandLineParser wants one.
  QStringList given = arguments;
  for (qsizetype i = 1; i < given.size(); ++i) {
    if (given[i] == QLatin1String("--")) break;
    if (given[i] == QLatin1String("--simulate"))
      given[i] = QStringLiteral("--simulate=COM%1").arg(sim::kDefaultSimulatedPort);
  }

  if (!parser.parse(given)) {
    const QStringList unknown = parser.unknownOptionNames();
    if (!unknown.isEmpty())
      return Mistake(QStringLiteral("unknown option '%1'").arg(Dashed(unknown.first())));
    QString message = parser.errorText();
    if (message.endsWith(QLatin1Char('.'))) message.chop(1);
    if (!message.isEmpty()) message[0] = message[0].toLower();
    return Mistake(message);
  }
  if (parser.isSet(help)) return Answer(Usage(parser));
  if (parser.isSet(version))
    return Answer(QStringLiteral("Keyburn %1\n").arg(QLatin1String(app::kVersion)));
  if (!parser.positionalArguments().isEmpty())
    return Mistake(
        QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments().first()));

  CommandLine line;
  if (parser.isSet(withKeys) && !parser.isSet(exportWorkfile))
    return Mistake(QStringLiteral("--with-keys is only for --export"));
  if (parser.isSet(exportWorkfile)) {
    line.action = CommandLine::Action::Export;
    line.exportName = parser.value(exportWorkfile);
    line.withKeys = parser.isSet(withKeys);
  }
  if (parser.isSet(simulate)) {
    const QString value = parser.value(simulate);
    const auto port = programmer::ParsePortName(value.toStdString());
    if (!port || *port > programmer::kOfferedPorts)
      return Mistake(
          QStringLiteral("bad value '%1' for --simulate: the port box offers COM1..COM%2")
              .arg(value)
              .arg(programmer::kOfferedPorts));
    line.simulatedPort = *port;
  }
  if (parser.isSet(workDir)) {
    line.workDir = parser.value(workDir);
    if (line.workDir.isEmpty()) return Mistake(QStringLiteral("--workdir needs a folder"));
  }
  line.startupProbe = parser.isSet(startupProbe);
  return line;
}

bool EnterWorkDir(const QString& dir, const QString& home, QString& error) {
  QString expanded = dir;
  if (dir == QLatin1String("~") || dir.startsWith(QLatin1String("~/")))
    expanded = home + dir.mid(1);
  const std::filesystem::path path(expanded.toStdString());
  std::error_code failure;
  std::filesystem::create_directories(path, failure);
  if (!failure) std::filesystem::current_path(path, failure);
  if (!failure) return true;
  error = QStringLiteral("%1: cannot use '%2' as the working directory: %3")
              .arg(QLatin1String(kProgram), expanded,
                   QString::fromLocal8Bit(failure.message().c_str()));
  return false;
}

}  // namespace kb::gui
