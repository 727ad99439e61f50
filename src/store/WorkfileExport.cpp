#include "store/WorkfileExport.h"

#include <cstdio>
#include <string>

#include "card/WordText.h"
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
  out << "ser0,ser1,config,usr0,usr1,usr2,usr3,discrimination,transport_code,date,time"
      << (withKeys ? ",key1,key2" : "") << "\r\n";
  for (int p = 1; p <= workfile.CardCount; ++p) {
    const card::CardImage& card = workfile.Slot(p);
    out << Words(card, w::Ser0) << ',' << Words(card, w::Ser1) << ',' << Words(card, w::Config);
    for (int u = 0; u < 4; ++u) out << ',' << Words(card, w::User0 + u);
    out << ',' << Words(card, w::Discrimination) << ',' << Words(card, w::Transport1, 2) << ','
        << DateOf(card[w::Date]) << ',' << TimeOf(card[w::Time]);
    if (withKeys) out << ',' << Words(card, w::Key1 + 3, 4) << ',' << Words(card, w::Key2 + 3, 4);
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
