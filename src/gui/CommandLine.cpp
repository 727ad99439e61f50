#include "gui/CommandLine.h"

#include <QCommandLineParser>
#include <QStringList>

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

// QCommandLineParser works on QStrings. Each argument byte is handed to it as the
// character of the same number (Latin-1), so that option names, all ASCII, parse as
// usual and every value and message comes back byte for byte with Bytes(), whatever
// the encoding of the arguments. Texts of our own given to it are ASCII.
QString Characters(const std::string& bytes) {
  return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

std::string Bytes(const QString& characters) { return characters.toLatin1().toStdString(); }

CommandLine Mistake(const QString& message) {
  CommandLine line;
  line.action = CommandLine::Action::Exit;
  line.exitStatus = 2;
  line.error = Bytes(QStringLiteral("%1: %2\nTry '%1 --help' for more information.\n")
                         .arg(QLatin1String(kProgram), message));
  return line;
}

CommandLine Answer(const QString& text) {
  CommandLine line;
  line.action = CommandLine::Action::Exit;
  line.output = Bytes(text);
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

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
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
  QStringList given;
  for (const std::string& argument : arguments) given << Characters(argument);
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
    line.exportName = Bytes(parser.value(exportWorkfile));
    line.withKeys = parser.isSet(withKeys);
  }
  if (parser.isSet(simulate)) {
    const QString value = parser.value(simulate);
    const auto port = programmer::ParsePortName(Bytes(value));
    if (!port || *port > programmer::kOfferedPorts)
      return Mistake(
          QStringLiteral("bad value '%1' for --simulate: the port box offers COM1..COM%2")
              .arg(value, QString::number(programmer::kOfferedPorts)));
    line.simulatedPort = *port;
  }
  if (parser.isSet(workDir)) {
    line.workDir = Bytes(parser.value(workDir));
    if (line.workDir.empty()) return Mistake(QStringLiteral("--workdir needs a folder"));
  }
  line.startupProbe = parser.isSet(startupProbe);
  return line;
}

std::string ExpandHome(const std::string& dir, const std::string& home) {
  if (dir == "~" || dir.starts_with("~/")) return home + dir.substr(1);
  return dir;
}

std::string WorkDirError(const std::string& dir, const std::string& reason) {
  return std::string(kProgram) + ": cannot use '" + dir + "' as the working directory: " + reason;
}

}  // namespace kb::gui
