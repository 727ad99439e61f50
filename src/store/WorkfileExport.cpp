#include "store/WorkfileExport.h"

#include <cstdio>
#include <string>
#include <vector>

#include "card/WordText.h"
#include "store/CsvField.h"
#include "store/WorkfileFiles.h"

namespace kb::store {
namespace {

namespace w = card::word;

// `count` words from `highest` down, most significant first.
std::string Words(const card::CardImage& card, int highest, int count = 1) {
  std::string text;
  for (int i = 0; i < count; ++i)
    text += card::FormatWordText(card[static_cast<std::size_t>(highest - i)]);
  return text;
}

std::string DateOf(std::uint16_t date) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", 2000 + date / 384, (date % 384) / 32 + 1,
                date % 32);
  return text;
}

std::string TimeOf(std::uint16_t time) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", time / 1800, (time % 1800) / 30,
                (time % 30) * 2);
  return text;
}

}  // namespace

void WriteWorkfileCsv(std::ostream& out, const Workfile& workfile, bool withKeys) {
  out << "ser0,ser1,config,usr0,usr1,usr2,usr3,discrimination,date,time"
      << (withKeys ? ",transport_code,key1,key2" : "") << "\r\n";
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

int ExportWorkfile(const std::filesystem::path& dir, std::string_view name, bool withKeys,
                   std::ostream& out, std::ostream& err) {
  Workfile workfile;
  if (!LoadWorkfile(dir, name, workfile)) {
    err << "keyburn: cannot read the workfile \"" << name << "\" (" << name << ".kbw or " << name
        << ".bak): missing or damaged\n";
    return 1;
  }
  WriteWorkfileCsv(out, workfile, withKeys);
  return out ? 0 : 1;
}

}  // namespace kb::store
