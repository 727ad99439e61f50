/*
 * Builds the outcomes of failed and refused actions and turns an outcome into the journal's result
 * words. Texts are fetched in English whatever language the station shows, and stored in the
 * outcome, so JournalResultText only joins them.
 */
#include "programmer/ActionOutcome.h"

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

std::string JournalResultText(const ActionOutcome& outcome) {
  std::string words = ResultWords(outcome);
  // The fate follows any kind of end, "ok" included.
  if (!outcome.serialFate.empty()) words += "; " + outcome.serialFate;
  return words;
}

}  // namespace kb::programmer
