#include "app/CommandLine.h"

#include <algorithm>
#include <array>
#include <optional>

#include "app/Version.h"
#include "programmer/PortNames.h"

namespace kb::app {

namespace {

constexpr std::string_view kProgram = "keyburn";

// "2026-12-16": four digits, two, two, a month 01..12 and a day 01..31.
bool IsIsoDate(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  for (const std::size_t i : {0U, 1U, 2U, 3U, 5U, 6U, 8U, 9U})
    if (text[i] < '0' || text[i] > '9') return false;
  const int month = (text[5] - '0') * 10 + (text[6] - '0');
  const int day = (text[8] - '0') * 10 + (text[9] - '0');
  return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

// The usage's lines are at most this long, as a terminal of 80 columns shows them.
constexpr std::size_t kUsageWidth = 79;

const std::array<OptionDescription, 9> kOptions{{
    {"help", 'h', {}, false, "Show this help and exit."},
    {"version", 0, {}, false, "Show the name and version and exit."},
    {"workdir", 0, "dir", false,
     "Keep the files in <dir> (made when missing) instead of the current directory."},
    {"simulate", 0, "COMn", true,
     "Put the simulated programmer on port <COMn>, one of COM1..COM8 (COM2 when --simulate "
     "is given alone). Every other port stays a real one."},
    {"startup-probe",
     0,
     {},
     false,
     "Print the time from the start of the program to the first run status text in the "
     "window, then quit."},
    {"export", 0, "name", false,
     "Write the workfile <name> (name.kbw, or its backup when that cannot be read) to "
     "standard output as CSV, one line a card, and exit; no window opens."},
    {"with-keys",
     0,
     {},
     false,
     "With --export: add each card's transport code, Key1 and Key2 (secrets)."},
    {"line-report",
     0,
     {},
     false,
     "Write the line's report from the serial registry of Keyburn.ini to standard output as "
     "CSV, and exit; no window opens."},
    {"since", 0, "date", false, "With --line-report: only from <date> (YYYY-MM-DD) on."},
}};

// The port map names devices by their POSIX paths; keyburn.exe opens \\.\COMn and says
// nothing of it.
#ifdef _WIN32
constexpr std::size_t kKeptFileGroups = 6;
#else
constexpr std::size_t kKeptFileGroups = 7;
#endif
const std::array<KeptFileGroup, kKeptFileGroups> kKeptFiles{{
    {"the workfiles", {"*.kbw", "*.bak"}},
    {"the settings", {"HcsStart.txt", "Settings.txt"}},
    {"the default keys", {"HcsKeys.txt"}},
#ifndef _WIN32
    {"the port map", {"Ports.txt"}},
#endif
    {"the station options", {"Keyburn.ini"}},
    {"the journal", {"Journal-YYYY-MM.csv"}},
    {"the attempts a line's registry has still to take", {"LineOutbox.csv"}},
}};

// text's words in lines of at most `width` characters, each after `indent` but the first.
std::string Wrapped(std::string_view text, std::size_t width, std::size_t indent) {
  std::string result;
  std::size_t lineLength = indent;
  bool lineEmpty = true;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find(' '), text.size());
    const std::string_view word = text.substr(0, end);
    text.remove_prefix(std::min(end + 1, text.size()));
    if (!lineEmpty && lineLength + 1 + word.size() > width) {
      result += '\n' + std::string(indent, ' ');
      lineLength = indent;
      lineEmpty = true;
    }
    if (!lineEmpty) {
      result += ' ';
      ++lineLength;
    }
    result += word;
    lineLength += word.size();
    lineEmpty = false;
  }
  return result;
}

std::string FilesParagraph(const MenuStart& start) {
  std::string text = "Files: ";
  for (std::size_t i = 0; i < kKeptFiles.size(); ++i) {
    if (i > 0) text += i + 1 == kKeptFiles.size() ? " and " : ", ";
    text += std::string(kKeptFiles[i].what) + " (";
    for (std::size_t n = 0; n < kKeptFiles[i].names.size(); ++n)
      text += (n > 0 ? ", " : "") + std::string(kKeptFiles[i].names[n]);
    text += ')';
  }
  text += " are kept in the";
  // "working directory" opens a line of its own, so that it reads as one term.
  return Wrapped(text, kUsageWidth, 0) + '\n' +
         Wrapped(
             "working directory: the directory Keyburn is started in, or the one --workdir "
             "names. Started from " +
                 std::string(start.menu) + ", Keyburn uses " + std::string(start.folder) + '.',
             kUsageWidth, 0);
}

std::string UsageName(const OptionDescription& option) {
  std::string name;
  if (option.shortName != 0) name = std::string("-") + option.shortName + ", ";
  name += "--" + std::string(option.name);
  if (!option.valueName.empty()) name += " <" + std::string(option.valueName) + '>';
  return name;
}

const OptionDescription* FindOption(std::string_view name) {
  const auto found = std::ranges::find(kOptions, name, &OptionDescription::name);
  return found != kOptions.end() ? &*found : nullptr;
}

const OptionDescription* FindShortOption(char name) {
  const auto found = std::ranges::find(kOptions, name, &OptionDescription::shortName);
  return found != kOptions.end() ? &*found : nullptr;
}

CommandLine Mistake(const std::string& message) {
  CommandLine line;
  line.action = CommandLine::Action::Exit;
  line.exitStatus = 2;
  const std::string program(kProgram);
  line.error = program + ": " + message + "\nTry '" + program + " --help' for more information.\n";
  return line;
}

CommandLine Answer(std::string text) {
  CommandLine line;
  line.action = CommandLine::Action::Exit;
  line.output = std::move(text);
  return line;
}

// What the arguments gave, before any option's value is judged.
struct Given {
  // Each option in the order given, with its value: none for a flag, or for an optional
  // value left out.
  std::vector<std::pair<const OptionDescription*, std::optional<std::string>>> options;
  std::vector<std::string> positional;
  std::string firstUnknown;  // "--foo" or "-x"
  std::string firstError;    // any other mistake of form

  [[nodiscard]] bool Has(std::string_view name) const {
    return std::ranges::any_of(options,
                               [name](const auto& given) { return given.first->name == name; });
  }
  // The option's value where it was given last (an option given twice counts once,
  // with its last value); nullptr when it was not given.
  [[nodiscard]] const std::optional<std::string>* Last(std::string_view name) const {
    const std::optional<std::string>* value = nullptr;
    for (const auto& [option, text] : options)
      if (option->name == name) value = &text;
    return value;
  }
};

// Whether an argument is read as an option: a dash and at least one more character.
// A lone "-" is a word like any other.
bool LooksLikeOption(std::string_view argument) {
  return argument.size() >= 2 && argument[0] == '-';
}

Given Read(const std::vector<std::string>& arguments) {
  Given given;
  const auto noteError = [&given](std::string message) {
    if (given.firstError.empty()) given.firstError = std::move(message);
  };
  bool optionsEnded = false;
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (optionsEnded || !LooksLikeOption(argument)) {
      given.positional.push_back(argument);
      continue;
    }
    if (argument == "--") {
      optionsEnded = true;
      continue;
    }
    if (argument[1] != '-') {
      // One dash: one-letter options, several of them may share the dash ("-h").
      for (const char letter : std::string_view(argument).substr(1)) {
        const OptionDescription* option = FindShortOption(letter);
        if (option == nullptr) {
          if (given.firstUnknown.empty()) given.firstUnknown = std::string("-") + letter;
          continue;
        }
        given.options.emplace_back(option, std::nullopt);
      }
      continue;
    }
    const std::size_t equals = argument.find('=');
    const std::string name = argument.substr(2, equals == std::string::npos ? equals : equals - 2);
    const OptionDescription* option = FindOption(name);
    if (option == nullptr) {
      if (given.firstUnknown.empty()) given.firstUnknown = "--" + name;
      continue;
    }
    const std::string dashed = "--" + name;
    if (option->valueName.empty()) {
      if (equals != std::string::npos) noteError("unexpected value after '" + dashed + "'");
      given.options.emplace_back(option, std::nullopt);
    } else if (equals != std::string::npos) {
      given.options.emplace_back(option, argument.substr(equals + 1));
    } else if (option->valueOptional) {
      // An optional value comes only with "=": a word after the option is no value.
      given.options.emplace_back(option, std::nullopt);
    } else if (i + 1 < arguments.size() && !LooksLikeOption(arguments[i + 1])) {
      given.options.emplace_back(option, arguments[++i]);
    } else {
      // "--workdir --startup-probe" forgot the folder: the next word is an option, not
      // a folder named like one. Such a value is given with "=" or as "./-x".
      noteError("missing value after '" + dashed + "'");
    }
  }
  return given;
}

}  // namespace

std::span<const OptionDescription> Options() { return kOptions; }

std::span<const KeptFileGroup> KeptFiles() { return kKeptFiles; }

std::string Usage(const MenuStart& start) {
  std::string text = "Usage: " + std::string(kProgram) + " [options]\n";
  text += "Keyburn programs HCS410 code-hopping chips through a programmer on a serial port.\n\n";
  text += FilesParagraph(start) + "\n\nOptions:\n";
  std::size_t nameWidth = 0;
  for (const OptionDescription& option : kOptions)
    nameWidth = std::max(nameWidth, UsageName(option).size());
  const std::size_t indent = 2 + nameWidth + 2;
  for (const OptionDescription& option : kOptions) {
    std::string name = UsageName(option);
    name.resize(nameWidth, ' ');
    text += "  " + name + "  " + Wrapped(option.description, kUsageWidth, indent) + '\n';
  }
  return text;
}

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  const Given given = Read(arguments);
  if (!given.firstUnknown.empty()) return Mistake("unknown option '" + given.firstUnknown + "'");
  if (!given.firstError.empty()) return Mistake(given.firstError);
  if (given.Has("help")) return Answer(Usage());
  if (given.Has("version")) return Answer("Keyburn " + std::string(kVersion) + '\n');
  if (!given.positional.empty())
    return Mistake("unexpected argument '" + given.positional.front() + "'");

  CommandLine line;
  if (given.Has("with-keys") && !given.Has("export"))
    return Mistake("--with-keys is only for --export");
  if (given.Has("since") && !given.Has("line-report"))
    return Mistake("--since is only for --line-report");
  if (given.Has("line-report")) {
    if (given.Has("export")) return Mistake("--line-report and --export are two commands");
    line.action = CommandLine::Action::LineReport;
    if (const auto* date = given.Last("since")) {
      line.since = date->value_or("");
      if (!IsIsoDate(line.since))
        return Mistake("bad value '" + line.since + "' for --since: a date as YYYY-MM-DD");
    }
  }
  if (const auto* name = given.Last("export")) {
    line.action = CommandLine::Action::Export;
    line.exportName = name->value_or("");
    line.withKeys = given.Has("with-keys");
  }
  if (const auto* value = given.Last("simulate")) {
    if (!value->has_value()) {
      line.simulatedPort = kDefaultSimulatedPort;
    } else {
      const auto port = programmer::ParsePortName(**value);
      if (!port || *port > programmer::kOfferedPorts)
        return Mistake("bad value '" + **value + "' for --simulate: the port box offers COM1..COM" +
                       std::to_string(programmer::kOfferedPorts));
      line.simulatedPort = *port;
    }
  }
  if (const auto* folder = given.Last("workdir")) {
    line.workDir = folder->value_or("");
    if (line.workDir.empty()) return Mistake("--workdir needs a folder");
  }
  line.startupProbe = given.Has("startup-probe");
  return line;
}

std::string ExpandHome(const std::string& dir, const std::string& home) {
  if (dir == "~" || dir.starts_with("~/")) return home + dir.substr(1);
  return dir;
}

std::string WorkDirError(const std::string& dir, const std::string& reason) {
  return std::string(kProgram) + ": cannot use '" + dir + "' as the working directory: " + reason;
}

}  // namespace kb::app
