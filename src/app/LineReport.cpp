#include "app/LineReport.h"

#include <cctype>
#include <cstdint>
#include <streambuf>
#include <vector>

#include "app/StationOptions.h"
#include "line/LineState.h"
#include "line/SerialRegistry.h"
#include "store/DiskName.h"

namespace kb::app {
namespace {

// A stream buffer that hands what is written to an ExportOutput whenever
// kLineReportPieceBytes are gathered, and at sync(). After the first failure it takes
// nothing more (the stream goes bad) and keeps the reason.
class PieceBuffer final : public std::streambuf {
 public:
  explicit PieceBuffer(const store::ExportOutput& out) : out_(out), buffer_(kLineReportPieceBytes) {
    setp(buffer_.data(), buffer_.data() + buffer_.size());
  }
  [[nodiscard]] const std::error_code& Failure() const { return failure_; }
  // Bytes handed on so far.
  [[nodiscard]] std::uint64_t Handed() const { return handed_; }

 protected:
  int_type overflow(int_type c) override {
    if (!Hand()) return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }
  int sync() override { return Hand() ? 0 : -1; }

 private:
  bool Hand() {
    if (failure_) return false;
    const auto size = static_cast<std::size_t>(pptr() - pbase());
    if (size > 0) {
      failure_ = out_(std::string_view(pbase(), size));
      if (!failure_) handed_ += size;
    }
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    return !failure_;
  }

  const store::ExportOutput& out_;
  std::vector<char> buffer_;
  std::error_code failure_;
  std::uint64_t handed_ = 0;
};

// `text` on one line: each run of white space that breaks the line becomes one space
// (none before a ';'). The driver's messages come in several lines at times ("server
// closed the connection unexpectedly\n\tThis probably means ...").
std::string OneLine(const std::string& text) {
  std::string line;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = at;
    bool breaks = false;
    while (end < text.size() && std::isspace(static_cast<unsigned char>(text[end])) != 0) {
      breaks = breaks || text[end] == '\n' || text[end] == '\r';
      ++end;
    }
    if (end == at) {
      line += text[at++];
    } else if (breaks) {
      if (!line.empty() && end < text.size() && text[end] != ';') line += ' ';
      at = end;
    } else {
      line.append(text, at, end - at);
      at = end;
    }
  }
  return line;
}

}  // namespace

int PrintLineReport(const std::filesystem::path& workDir, const std::string& since,
                    const store::ExportOutput& out, std::ostream& err) {
  const StationFileRead read = ReadStationOptions(StationOptionsFile(workDir));
  if (read.options.registry.empty()) {
    err << "keyburn: no serial registry: Keyburn.ini in " << store::PathText(workDir)
        << " names none ([line] registry=...)\n";
    return 1;
  }
  line::SerialRegistry registry(read.options.registry, read.options.stationName.empty()
                                                           ? line::ComputerName()
                                                           : read.options.stationName);
  PieceBuffer pieces(out);
  std::ostream report(&pieces);
  const bool readWhole = registry.WriteReport(since, report);
  // What was gathered goes out either way: after a lost registry, the whole lines
  // before it.
  report.flush();
  if (!readWhole) {
    err << "keyburn: the serial registry " << registry.ShownConnection()
        << " cannot be read: " << OneLine(registry.Reason())
        << (pieces.Handed() > 0 ? " (the report is cut short)" : "") << '\n';
    return 1;
  }
  if (pieces.Failure() || !report) {
    err << "keyburn: cannot write the report to standard output: "
        << (pieces.Failure() ? pieces.Failure().message() : "the stream failed") << '\n';
    return 1;
  }
  return 0;
}

int PrintLineReport(const std::filesystem::path& workDir, const std::string& since,
                    std::ostream& out, std::ostream& err) {
  const store::ExportOutput write = [&out](std::string_view bytes) {
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    return out ? std::error_code() : std::make_error_code(std::io_errc::stream);
  };
  return PrintLineReport(workDir, since, write, err);
}

}  // namespace kb::app
