#include "programmer/ActionOutcome.h"

#include <cstdlib>

namespace kb::programmer {

ActionOutcome FailedWith(texts::RunStatus status) {
  // The status number doubles as the code.
  return FailedWith(static_cast<int>(status), status);
}

ActionOutcome FailedWith(int code, texts::RunStatus status) {
  return {ActionEnd::Failed, std::to_string(code),
          std::string(texts::RunStatusText(status, texts::Language::English))};
}

ActionOutcome FailedIntegrity() {
  return {ActionEnd::Failed, "I",
          std::string(texts::NoticeText(texts::Notice::IntegrityError, texts::Language::English))};
}

ActionOutcome RefusedWith(texts::Notice notice) {
  return {ActionEnd::Refused, {}, std::string(texts::NoticeText(notice, texts::Language::English))};
}

namespace {

std::string ResultWords(const ActionOutcome& outcome) {
  switch (outcome.end) {
    case ActionEnd::Ok: return "ok";
    // Code "45" and its text become "45 SERIAL COMMUNICATION ERROR".
    case ActionEnd::Failed: return outcome.code + ' ' + outcome.text;
    case ActionEnd::Abandoned: return "abandoned";
    case ActionEnd::Refused: return outcome.text;
  }
  // Reached only by a value outside the enumerators.
  return {};
}

}  // namespace

bool OutcomeUnknown(const ActionOutcome& outcome) {
  if (outcome.end == ActionEnd::Abandoned) return true;
  if (outcome.end != ActionEnd::Failed) return false;
  if (outcome.code == "12" || outcome.code == "19" || outcome.code == "I") return false;
  const int number = std::atoi(outcome.code.c_str());
  return number < 128 || number > 149;
}

std::string JournalResultText(const ActionOutcome& outcome) {
  std::string words = ResultWords(outcome);
  // The fate follows any kind of end, "ok" included.
  if (!outcome.serialFate.empty()) words += "; " + outcome.serialFate;
  return words;
}

}  // namespace kb::programmer
