/*
 * Converts between ISO 8601 text and milliseconds since the epoch with integer calendar arithmetic
 * and no time-zone library. parse_iso_millis moves a small cursor, Reader, through year, optional
 * month and day, and an optional time with fraction and offset. It then requires the whole text to
 * be consumed. days_from_civil turns the date into a day count, and the time and offset are folded
 * in. format_iso_millis goes the other way through civil_from_days and always prints UTC with
 * three fraction digits. Both directions reject values beyond kMaxTimeMillis.
 */
#include "iso_time.h"

#include <chrono>
#include <cmath>
#include <cstdio>

namespace voxwell::gateway {
namespace {

// The web view's dates reach at most 100,000,000 days either side of the epoch.
constexpr double kMaxTimeMillis = 8.64e15;
constexpr std::int64_t kMillisPerDay = 86'400'000;

std::int64_t days_from_civil(std::int64_t year, unsigned month, unsigned day) {
  // Years are counted from March, so January and February belong to the year before and the leap
  // day falls at a year's end.
  year -= month <= 2;
  // This floors the division for negative years: year -1 gives era -1, not 0.
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const auto year_of_era = static_cast<unsigned>(year - era * 400);
  // Day within the March-based year: March 1 gives (153*0+2)/5+0 = 0, and January 1 (month index
  // 10) gives 306.
  const unsigned day_of_year = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  const unsigned day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  // 146097 is the number of days in 400 Gregorian years; the constant shifts the count so that
  // 1970-01-01 is day 0.
  return era * 146097 + static_cast<std::int64_t>(day_of_era) - 719468;
}

struct Civil {
  std::int64_t year;
  unsigned month;
  unsigned day;
};

Civil civil_from_days(std::int64_t days) {
  days += 719468;
  // The same floor division as above, so negative day counts land in the earlier era.
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const auto day_of_era = static_cast<unsigned>(days - era * 146097);
  const unsigned year_of_era = (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  const unsigned day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  const unsigned mp = (5 * day_of_year + 2) / 153;
  const unsigned day = day_of_year - (153 * mp + 2) / 5 + 1;
  const unsigned month = mp < 10 ? mp + 3 : mp - 9;
  // Months 1 and 2 move to the next calendar year, undoing the March start.
  return {static_cast<std::int64_t>(year_of_era) + era * 400 + (month <= 2), month, day};
}

class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}
  bool done() const { return pos_ == text_.size(); }
  bool take(char c) {
    if (pos_ < text_.size() && text_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }
  char peek() const { return pos_ < text_.size() ? text_[pos_] : '\0'; }
  // Exactly `count` decimal digits.
  std::optional<std::int64_t> digits(std::size_t count) {
    // Fails without moving the cursor when fewer than count characters remain.
    if (text_.size() - pos_ < count) return std::nullopt;
    std::int64_t value = 0;
    for (std::size_t i = 0; i < count; ++i) {
      const char c = text_[pos_ + i];
      if (c < '0' || c > '9') return std::nullopt;
      value = value * 10 + (c - '0');
    }
    pos_ += count;
    return value;
  }
  // One or more digits; only the first three count (milliseconds).
  std::optional<std::int64_t> fraction_millis() {
    std::int64_t millis = 0;
    std::size_t count = 0;
    while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') {
      // Digits past the third are consumed but ignored, so ".1239" gives 123, truncated rather
      // than rounded.
      if (count < 3) millis = millis * 10 + (text_[pos_] - '0');
      ++count;
      ++pos_;
    }
    if (count == 0) return std::nullopt;
    // Short fractions are scaled up: ".5" becomes 500.
    for (std::size_t i = count; i < 3; ++i) millis *= 10;
    return millis;
  }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

std::optional<std::int64_t> read_year(Reader& in) {
  if (in.peek() == '+' || in.peek() == '-') {
    const bool negative = in.take('-');
    if (!negative) in.take('+');
    const auto year = in.digits(6);
    // Extended years need a sign and six digits, and "-000000" is refused.
    if (!year || (negative && *year == 0)) return std::nullopt;
    return negative ? -*year : *year;
  }
  // Without a sign, the year is exactly four digits.
  return in.digits(4);
}

}  // namespace

std::optional<std::int64_t> parse_iso_millis(std::string_view text) {
  Reader in(text);
  const auto year = read_year(in);
  if (!year) return std::nullopt;
  std::int64_t month = 1, day = 1, hour = 0, minute = 0, second = 0, millis = 0, offset_minutes = 0;
  if (in.take('-')) {
    const auto m = in.digits(2);
    if (!m || *m < 1 || *m > 12) return std::nullopt;
    month = *m;
    if (in.take('-')) {
      const auto d = in.digits(2);
      // Like the web view's parser, any day up to 31 counts and rolls over into the next month.
      if (!d || *d < 1 || *d > 31) return std::nullopt;
      day = *d;
    }
  }
  if (in.take('T')) {
    const auto h = in.digits(2);
    if (!h || !in.take(':')) return std::nullopt;
    const auto mi = in.digits(2);
    // Hour 24 passes here and is narrowed below to 24:00 exactly.
    if (!mi || *h > 24 || *mi > 59) return std::nullopt;
    hour = *h;
    minute = *mi;
    if (in.take(':')) {
      const auto s = in.digits(2);
      if (!s || *s > 59) return std::nullopt;
      second = *s;
      if (in.take('.')) {
        const auto f = in.fraction_millis();
        if (!f) return std::nullopt;
        millis = *f;
      }
    }
    if (hour == 24 && (minute != 0 || second != 0 || millis != 0)) return std::nullopt;
    if (in.take('Z')) {
    } else if (in.peek() == '+' || in.peek() == '-') {
      // The comma expression consumes the '+' and yields 1.
      const int sign = in.take('-') ? -1 : (in.take('+'), 1);
      const auto oh = in.digits(2);
      if (!oh || !in.take(':')) return std::nullopt;
      const auto om = in.digits(2);
      if (!om || *oh > 23 || *om > 59) return std::nullopt;
      // The offset is subtracted to reach UTC: "T10:00+05:30" gives 330 minutes, so the result is
      // 04:30 UTC.
      offset_minutes = sign * (*oh * 60 + *om);
    }
  }
  if (!in.done()) return std::nullopt;
  const std::int64_t days = days_from_civil(*year, static_cast<unsigned>(month), static_cast<unsigned>(day));
  const std::int64_t result =
      days * kMillisPerDay + ((hour * 60 + minute - offset_minutes) * 60 + second) * 1000 + millis;
  // The range check applies to the final value, so an offset can push an otherwise valid time out
  // of range.
  if (std::abs(static_cast<double>(result)) > kMaxTimeMillis) return std::nullopt;
  return result;
}

std::optional<std::string> format_iso_millis(double millis) {
  if (!std::isfinite(millis) || std::abs(millis) > kMaxTimeMillis) return std::nullopt;
  const auto whole = static_cast<std::int64_t>(std::trunc(millis));
  std::int64_t days = whole / kMillisPerDay;
  std::int64_t rest = whole % kMillisPerDay;
  // C++ division truncates toward zero; for -1 ms this moves to day -1 with 86,399,999 ms left,
  // which prints 1969-12-31T23:59:59.999Z.
  if (rest < 0) {
    rest += kMillisPerDay;
    --days;
  }
  const Civil date = civil_from_days(days);
  char year[16];
  // Years 0 to 9999 print as four digits; others get a sign and six digits, the form read_year
  // accepts.
  if (date.year >= 0 && date.year <= 9999) {
    std::snprintf(year, sizeof year, "%04lld", static_cast<long long>(date.year));
  } else {
    std::snprintf(year, sizeof year, "%c%06lld", date.year < 0 ? '-' : '+',
                  static_cast<long long>(date.year < 0 ? -date.year : date.year));
  }
  char text[48];
  std::snprintf(text, sizeof text, "%s-%02u-%02uT%02lld:%02lld:%02lld.%03lldZ", year, date.month, date.day,
                static_cast<long long>(rest / 3'600'000), static_cast<long long>(rest / 60'000 % 60),
                static_cast<long long>(rest / 1000 % 60), static_cast<long long>(rest % 1000));
  return std::string(text);
}

std::int64_t now_millis() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace voxwell::gateway
