#include "card/Stamp.h"

namespace kb::card {
namespace {

std::string TwoDigits(int number) {
  number %= 100;
  return {static_cast<char>('0' + number / 10), static_cast<char>('0' + number % 10)};
}

}  // namespace

Stamp PackStamp(const controls::LocalDateTime& moment) {
  controls::LocalDateTime m = moment;
  if (m.year < kFirstStampYear) m = {kFirstStampYear, 1, 1, 0, 0, 0};
  if (m.year > kLastStampYear) m = {kLastStampYear, 12, 31, 23, 59, 59};
  const int second = m.second > 59 ? 59 : m.second;  // a leap second keeps the minute
  const int date = (m.year - kFirstStampYear) * 384 + (m.month - 1) * 32 + m.day;
  const int time = m.hour * 1800 + m.minute * 30 + second / 2;
  return {static_cast<std::uint16_t>(date), static_cast<std::uint16_t>(time)};
}

std::string DateText(std::uint16_t date, int languageIndex) {
  const std::string yy = TwoDigits(date / 384);
  const std::string mm = TwoDigits((date % 384) / 32 + 1);
  const std::string dd = TwoDigits(date % 32);
  if (languageIndex == 1) return "20" + yy + ". " + mm + ". " + dd + ".";
  return dd + ". " + mm + ". 20" + yy + ".";
}

std::string TimeText(std::uint16_t time) {
  return TwoDigits(time / 1800) + ": " + TwoDigits((time % 1800) / 30) + ": " +
         TwoDigits((time % 30) * 2) + ".";
}

}  // namespace kb::card
