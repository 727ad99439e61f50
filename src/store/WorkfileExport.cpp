#include "store/WorkfileExport.h"

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "card/WordText.h"
#include "store/CsvField.h"
#include "store/DiskName.h"
#include "store/FileCalls.h"
#include "store/WorkfileFiles.h"

namespace kb::store {
namespace {

namespace w = card::word;

// `count` words from `highest` down, most significant first.
std::string Words(const card::CardImage& card, int highest, int count = 1) {
  // Walks down through the image because the more significant words have the higher indexes: Key1
  // + 3 with a count of 4 reads Key1 + 3, + 2, + 1 and then Key1 itself.
  std::string text;
  for (int i = 0; i < count; ++i)
    text += card::FormatWordText(card[static_cast<std::size_t>(highest - i)]);
  return text;
}

// The year since 2000 counts in steps of 384 (12 months of 32), the month from 0 in steps of 32,
// and the day is the rest. 9295 is 24 * 384 + 2 * 32 + 15, which gives 2024-03-15. A stamp of 0
// gives 2000-01-00, since the day is not adjusted.
std::string DateOf(std::uint16_t date) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", 2000 + date / 384, (date % 384) / 32 + 1,
                date % 32);
  return text;
}

// Why a name is not a workfile name, for the command line.
std::string NameProblemText(std::string_view name, NameProblem problem) {
  // Tried before the switch, so that a name typed with its file extension gets the usable name
  // instead of a general reason. The hint appears only when the rest is itself a valid name;
  // ".kbw" alone goes on to the switch.
  for (const std::string_view extension : {".kbw", ".bak"}) {
    if (name.size() > extension.size() && name.ends_with(extension) &&
        IsValidWorkfileName(name.substr(0, name.size() - extension.size())))
      return "give it without \"" + std::string(extension) + "\" (--export " +
             std::string(name.substr(0, name.size() - extension.size())) + ")";
  }
  switch (problem) {
    case NameProblem::Empty: return "it is empty";
    case NameProblem::TooLong: return "it has more than 20 characters";
    case NameProblem::ForbiddenCharacter:
      return "it holds one of < > : \" / \\ | ? * or '.', or a control character";
    case NameProblem::OuterBlank: return "it begins or ends with a blank";
    case NameProblem::LeadingDash: return "it begins with '-'";
    case NameProblem::NotInCodePage:
      return "it holds a character that the Central European code page (Windows-1250) lacks";
    case NameProblem::SettingsFile: return "its files would be the settings files";
    case NameProblem::DeviceName: return "it is the name of a device";
    case NameProblem::None: break;
  }
  return "it is not a workfile name";
}

// What is wrong with one of the workfile's files.
std::string CheckText(const FileCheck& check) {
  const std::string line = std::to_string(check.line);
  if (check.missing) return "does not exist";
  switch (check.damage) {
    case WorkfileDamage::None: return "whole";
    case WorkfileDamage::Unreadable: return "cannot be read";
    case WorkfileDamage::NotAFile: return "not a regular file";
    case WorkfileDamage::TooLarge: return "too large for a workfile";
    case WorkfileDamage::Cut: return "cut off in line " + line;
    case WorkfileDamage::BadLineEnd: return "line " + line + " is not a card record";
    case WorkfileDamage::OutOfOrder: return "line " + line + " is out of serial-number order";
    case WorkfileDamage::DataAfterEnd: return "data after the end line, from line " + line;
    case WorkfileDamage::TooManyCards: return "more than 50 cards";
  }
  return "damaged";
}

// An hour is 1800 units of two seconds and a minute is 30. 24765 is 13 * 1800 + 45 * 30 + 15,
// which gives 13:45:30; the seconds always come out even.
std::string TimeOf(std::uint16_t time) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", time / 1800, (time % 1800) / 30,
                (time % 30) * 2);
  return text;
}

}  // namespace

void WriteWorkfileCsv(std::ostream& out, const Workfile& workfile, bool withKeys) {
  // These names must stay in the order in which the fields are added below: ten columns, or
  // thirteen with the keys.
  out << "ser0,ser1,config,usr0,usr1,usr2,usr3,discrimination,date,time"
      << (withKeys ? ",transport_code,key1,key2" : "") << "\r\n";
  // Stops before the end marker, so an empty workfile gives the header line alone.
  for (int p = 1; p <= workfile.CardCount; ++p) {
    const card::CardImage& card = workfile.Slot(p);
    std::vector<std::string> fields = {Words(card, w::Ser0), Words(card, w::Ser1),
                                       Words(card, w::Config)};
    for (int u = 0; u < 4; ++u) fields.push_back(Words(card, w::User0 + u));
    fields.push_back(Words(card, w::Discrimination));
    fields.push_back(DateOf(card[w::Date]));
    fields.push_back(TimeOf(card[w::Time]));
    // The transport code is Key2's words 2 and 3: key material, like the keys.
    if (withKeys) {
      fields.push_back(Words(card, w::Transport1, 2));
      fields.push_back(Words(card, w::Key1 + 3, 4));
      fields.push_back(Words(card, w::Key2 + 3, 4));
    }
    for (std::size_t i = 0; i < fields.size(); ++i)
      out << (i == 0 ? "" : ",") << CsvField(fields[i]);
    out << "\r\n";
  }
  out.flush();
}

std::error_code WriteToStandardOutput(std::string_view bytes) {
  return file_calls::WriteAll(1, bytes);
}

int ExportWorkfile(const std::filesystem::path& dir, std::string_view name, bool withKeys,
                   const ExportOutput& out, std::ostream& err) {
  // Checked here because LoadWorkfile reports both files as missing for an invalid name, which
  // would lead to the wrong message.
  const NameProblem problem = CheckWorkfileName(name);
  if (problem != NameProblem::None) {
    err << "keyburn: \"" << name
        << "\" is not allowed as a workfile name: " << NameProblemText(name, problem) << '\n';
    return 1;
  }
  Workfile workfile;
  // Takes no lock and does not restore the main file from the backup, unlike OpenWorkfileFiles.
  const WorkfileLoad load = LoadWorkfile(dir, name, workfile);
  const std::string mainFile = DiskNameText(WorkfilePath(dir, name, ".kbw"));
  const std::string backupFile = DiskNameText(WorkfilePath(dir, name, ".bak"));
  if (load.main.missing && load.backup.missing) {
    err << "keyburn: no workfile \"" << name << "\" in " << PathText(dir) << " (neither "
        << mainFile << " nor " << backupFile << " exists)\n";
    return 1;
  }
  if (!load) {
    err << "keyburn: " << PathText(dir / mainFile) << ": " << CheckText(load.main) << '\n'
        << "keyburn: " << PathText(dir / backupFile) << ": " << CheckText(load.backup) << '\n'
        << "keyburn: the workfile \"" << name << "\" cannot be exported\n";
    return 1;
  }
  // The load succeeded, so a main file that is not whole means that the table came from the
  // backup. The export goes on and can still return 0.
  if (!load.main.Whole())
    err << "keyburn: " << PathText(dir / mainFile) << ": " << CheckText(load.main)
        << "; exporting its backup " << backupFile << '\n';
  std::ostringstream csv;
  WriteWorkfileCsv(csv, workfile, withKeys);
  // An error code tests true when it holds a failure.
  if (const std::error_code failure = out(csv.str())) {
    err << "keyburn: cannot write the export to standard output: " << failure.message() << '\n';
    return 1;
  }
  return 0;
}

}  // namespace kb::store
