/*
 * Turns a progress value of any accepted shape into a ProgressSnapshot, and a snapshot back into
 * JSON. normalize_progress_snapshot parses text when needed. It gathers feature records from
 * several object and list members that go by alias names, and falls back to the overall summary
 * when none are found. It then collects per-day records from the day members and the trend list.
 * Names pass through normalize_feature_key, so differently spelled names land on one entry, and a
 * repeated feature or day is combined by keeping the larger figures rather than adding them.
 * Numbers are read leniently: numeric text counts, and anything non-finite becomes zero.
 */
#include "progress_snapshot.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "iso_time.h"

namespace voxwell::gateway {
namespace {

using nlohmann::json;
using Names = std::initializer_list<const char*>;

// Keys are looked up only after normalize_feature_key has lower-cased and underscored a name, so
// only that form needs listing; for example "Just a Minute" becomes just_a_minute and then jam.
const std::map<std::string, std::string, std::less<>> kFeatureKeyAliases = {
    {"mock", "mock_interview"},
    {"interview", "mock_interview"},
    {"mock_interview_test", "mock_interview"},
    {"mock_interview_module", "mock_interview"},
    {"jam_session", "jam"},
    {"just_a_minute", "jam"},
    {"extempore", "jam"},
    {"reading_test", "reading"},
    {"reading_module", "reading"},
    {"pronunciation_test", "pronunciation"},
    {"pronunciation_module", "pronunciation"},
    {"tongue_twister", "twister"},
    {"tongue_twister_lab", "twister"},
    {"accent_clarity", "accent"},
    {"accent_practice", "accent"},
};

// Every member here that holds an object is read, each of its named entries becoming a feature, so
// one feature spread over several members is combined rather than picked.
constexpr Names kFeatureRecordMembers = {"features", "feature_stats", "feature_breakdown",
                                         "modules",  "featureScores", "scores_by_feature"};
// A member is read as a list only when it is an array, so features and modules, which also appear
// above, are taken in whichever shape they hold.
constexpr Names kFeatureListMembers = {"features", "modules", "feature_list", "rows"};
// The field-name lists from here on go through first_present_field: the first name present and not
// null wins, so an entry with both attempts and count is read by attempts.
constexpr Names kFeatureNameFields = {"feature_key", "feature", "key", "module", "name"};
constexpr Names kFeatureAttemptFields = {"attempts", "total_attempts", "sessions", "count"};
constexpr Names kFeatureTotalFields = {"total_score", "score_total", "total"};
// score comes last, so a bare score stands in for the average only when no more specific name is
// present.
constexpr Names kFeatureAverageFields = {"average_score", "avg_score", "average", "avg", "score"};
constexpr Names kFeatureBestFields = {"best_score", "best"};
constexpr Names kFeatureLastFields = {"last_score", "latest_score", "last"};
constexpr Names kHistoryScoreFields = {"score", "value", "avg"};
constexpr Names kHistoryTimeFields = {"at", "timestamp", "date"};
constexpr Names kSummaryAttemptFields = {"total_attempts", "total_sessions", "attempts"};
constexpr Names kSummaryAverageFields = {"average_score", "avg_score", "score"};
constexpr Names kSummaryLastFields = {"latest_score", "last_score"};
// activity.by_day is added separately in day_record_sources, after these three.
constexpr Names kDayRecordMembers = {"timeline", "daily", "by_day"};
constexpr Names kDayAttemptFields = {"attempts", "total_attempts", "count"};
constexpr Names kDayTotalFields = {"total_score", "score_total", "total"};
constexpr Names kDayAverageFields = {"average_score", "avg_score", "average", "score"};

// Only these six ASCII characters count as space; any multi-byte whitespace stays part of the
// text.
bool is_js_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

std::string_view trim_js_space(std::string_view text) {
  while (!text.empty() && is_js_space(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_js_space(text.back())) text.remove_suffix(1);
  return text;
}

bool all_of_digits(std::string_view text, int base) {
  if (text.empty()) return false;
  return std::all_of(text.begin(), text.end(), [base](char c) {
    const int digit = c >= '0' && c <= '9'   ? c - '0'
                      : c >= 'a' && c <= 'f' ? c - 'a' + 10
                      : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                             : 99;
    return digit < base;
  });
}

// Accepts an optional sign, digits with an optional fraction, and an optional exponent, needing at
// least one mantissa digit and, when e is present, one exponent digit; the whole text must be
// consumed. "5." and ".5" pass, while ".", "1e" and "1e+" fail.
bool is_decimal_literal(std::string_view text) {
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  std::size_t mantissa_digits = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++mantissa_digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++mantissa_digits;
  }
  if (mantissa_digits == 0) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t exponent_digits = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++exponent_digits;
    if (exponent_digits == 0) return false;
  }
  return i == text.size();
}

// The number a text stands for, by the web view's Number() rules (decimal,
// 0x/0o/0b integers); nothing when it is not a finite number.
std::optional<double> number_from_text(std::string_view raw) {
  // Trimming first lets "  42 " read as 42.
  const std::string_view text = trim_js_space(raw);
  if (text.empty()) return std::nullopt;
  // A prefixed form needs at least one digit after the prefix, and "0x" alone falls through to the
  // decimal check and fails there. OR-ing 0x20 lower-cases the prefix letter, so 0X matches like
  // 0x. A leading sign never reaches this branch, so "-0x10" is refused.
  if (text.size() > 2 && text[0] == '0') {
    const char prefix = static_cast<char>(text[1] | 0x20);
    const int base = prefix == 'x' ? 16 : prefix == 'o' ? 8 : prefix == 'b' ? 2 : 0;
    if (base != 0) {
      const std::string_view digits = text.substr(2);
      if (!all_of_digits(digits, base)) return std::nullopt;
      double value = 0;
      // Digits accumulate one at a time, so "0x1F" gives 1*16+15 = 31; a very long digit string
      // can reach infinity, which the finiteness check then rejects.
      for (char c : digits) value = value * base + (c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
      return std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
    }
  }
  if (!is_decimal_literal(text)) return std::nullopt;
  // The copy supplies the terminator strtod needs. Because the syntax is already vetted, strtod
  // consumes the whole text, and "1e400" parses to infinity and is refused.
  const double value = std::strtod(std::string(text).c_str(), nullptr);
  return std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

// Figures may arrive as numeric text; that counts as the number.
double finite_or_zero(const json* value) {
  if (value == nullptr) return 0;
  if (value->is_number()) {
    const double number = value->get<double>();
    return std::isfinite(number) ? number : 0;
  }
  if (value->is_string()) {
    const auto& text = value->get_ref<const std::string&>();
    if (trim_js_space(text).empty()) return 0;
    return number_from_text(text).value_or(0);
  }
  return 0;
}

// Rounds half upward: 2.5 gives 3 and -2.5 gives -2.
double js_round(double x) {
  const double floor = std::floor(x);
  return x - floor >= 0.5 ? floor + 1 : floor;
}

// 49.5 gives 50, 100.6 gives 100 and -3 gives 0.
double percent_of(double number) { return std::min(100.0, std::max(0.0, js_round(number))); }
// Counts drop their fraction: "3.9" gives 3 and -2 gives 0.
double non_negative_count(const json* value) { return std::max(0.0, std::floor(finite_or_zero(value))); }
double non_negative_amount(const json* value) { return std::max(0.0, finite_or_zero(value)); }

// A field explicitly set to null counts as absent, so a later name in a list can still supply the
// value.
const json* present_field(const json& record, const char* name) {
  const auto it = record.find(name);
  return it == record.end() || it->is_null() ? nullptr : &*it;
}

const json* first_present_field(const json& record, Names names) {
  for (const char* name : names) {
    if (const json* value = present_field(record, name)) return value;
  }
  return nullptr;
}

// Text is parsed as an ISO time and numbers are taken as milliseconds; either way the instant is
// re-formatted by format_iso_millis. Blank text, unparseable text and other types give an empty
// string.
std::string iso_time_or_empty(const json* value) {
  if (value == nullptr) return {};
  std::optional<double> millis;
  if (value->is_string()) {
    const std::string_view text = trim_js_space(value->get_ref<const std::string&>());
    if (text.empty()) return {};
    if (const auto parsed = parse_iso_millis(text)) millis = static_cast<double>(*parsed);
  } else if (value->is_number()) {
    millis = value->get<double>();
  }
  if (!millis) return {};
  return format_iso_millis(*millis).value_or(std::string());
}

// Keeps the last kProgressHistoryLimit entries by erasing from the front: with 53 entries and a
// limit of 50, the first 3 go.
void keep_latest_history(std::vector<HistoryEntry>& history) {
  if (history.size() > kProgressHistoryLimit) {
    history.erase(history.begin(), history.end() - static_cast<std::ptrdiff_t>(kProgressHistoryLimit));
  }
}

// A bare number carries no time and so could never be merged or ordered.
std::optional<HistoryEntry> read_history_entry(const json& entry) {
  // A missing score reads as 0 and is clamped to a percent, while an entry without a usable time
  // is dropped.
  if (!entry.is_object()) return std::nullopt;
  std::string at = iso_time_or_empty(first_present_field(entry, kHistoryTimeFields));
  if (at.empty()) return std::nullopt;
  return HistoryEntry{percent_of(finite_or_zero(first_present_field(entry, kHistoryScoreFields))), std::move(at)};
}

// A null history falls back to scores. A scores member that is present but not an array, including
// null, yields an empty history.
std::vector<HistoryEntry> read_feature_history(const json& entry) {
  const json* raw = present_field(entry, "history");
  if (raw == nullptr) {
    const auto scores = entry.find("scores");
    raw = scores == entry.end() ? nullptr : &*scores;
  }
  std::vector<HistoryEntry> history;
  if (raw == nullptr || !raw->is_array()) return history;
  for (const json& item : *raw) {
    if (auto read = read_history_entry(item)) history.push_back(std::move(*read));
  }
  keep_latest_history(history);
  return history;
}

// Best and last fall back to the average when absent and are clamped to a percent, while the total
// is left unclamped.
FeatureRecord read_feature_entry(const json& entry) {
  FeatureRecord record;
  record.attempts = non_negative_count(first_present_field(entry, kFeatureAttemptFields));
  const double average = finite_or_zero(first_present_field(entry, kFeatureAverageFields));
  record.total_score = non_negative_amount(first_present_field(entry, kFeatureTotalFields));
  // A missing or zero total is rebuilt from the average: 4 attempts at an average of 72.5 give
  // 290.
  if (record.total_score == 0 && record.attempts > 0) record.total_score = std::max(0.0, average * record.attempts);
  const json* best = first_present_field(entry, kFeatureBestFields);
  const json* last = first_present_field(entry, kFeatureLastFields);
  record.best_score = percent_of(best ? finite_or_zero(best) : average);
  record.last_score = percent_of(last ? finite_or_zero(last) : average);
  record.history = read_feature_history(entry);
  return record;
}

// Takes the larger of each figure rather than summing, so a feature listed twice is not counted
// twice: 5 and 3 attempts give 5. last_score prefers the later record unless it is 0. The longer
// history wins whole, and a tie goes to the later record.
FeatureRecord combine_feature_entries(const FeatureRecord& earlier, const FeatureRecord& later) {
  return {std::max(earlier.attempts, later.attempts), std::max(earlier.total_score, later.total_score),
          std::max(earlier.best_score, later.best_score), later.last_score != 0 ? later.last_score : earlier.last_score,
          later.history.size() >= earlier.history.size() ? later.history : earlier.history};
}

void add_feature(std::map<std::string, FeatureRecord>& features, const json* name, const json& entry) {
  const std::string key = name ? normalize_feature_key(*name) : std::string();
  // Entries whose name normalises to empty, and entries that are not objects, are skipped.
  if (key.empty() || !entry.is_object()) return;
  FeatureRecord record = read_feature_entry(entry);
  const auto seen = features.find(key);
  if (seen == features.end()) {
    features.emplace(key, std::move(record));
  } else {
    seen->second = combine_feature_entries(seen->second, record);
  }
}

// Object members are read before list members, each in its listed order, which decides which
// record counts as later in combine_feature_entries.
std::map<std::string, FeatureRecord> gather_features(const json& source) {
  std::map<std::string, FeatureRecord> features;
  for (const char* member : kFeatureRecordMembers) {
    const auto it = source.find(member);
    if (it == source.end() || !it->is_object()) continue;
    for (const auto& [name, entry] : it->items()) {
      // Wrapping the member name as JSON text sends it through the same key normalisation as names
      // read from list entries.
      const json key_text = name;
      add_feature(features, &key_text, entry);
    }
  }
  for (const char* member : kFeatureListMembers) {
    const auto it = source.find(member);
    if (it == source.end() || !it->is_array()) continue;
    for (const json& entry : *it) {
      if (entry.is_object()) add_feature(features, first_present_field(entry, kFeatureNameFields), entry);
    }
  }
  return features;
}

// A record holding only an overall summary still carries real attempts; they
// are kept under the interview rather than dropped.
std::map<std::string, FeatureRecord> features_from_summary(const json& source) {
  const auto summary = source.find("summary");
  if (summary == source.end() || !summary->is_object()) return {};
  const double attempts = non_negative_count(first_present_field(*summary, kSummaryAttemptFields));
  // A summary with no attempts yields no features, so an empty summary does not invent a record;
  // with 6 attempts at 70 the rebuilt total is 420.
  if (attempts <= 0) return {};
  const double average = percent_of(finite_or_zero(first_present_field(*summary, kSummaryAverageFields)));
  const json* best = present_field(*summary, "best_score");
  const json* last = first_present_field(*summary, kSummaryLastFields);
  FeatureRecord record{attempts,
                       average * attempts,
                       best ? percent_of(finite_or_zero(best)) : average,
                       last ? percent_of(finite_or_zero(last)) : average,
                       {}};
  return {{"mock_interview", record}};
}

// Checks only the NNNN-NN-NN shape; the digits are not checked as a calendar day, so month 13
// still passes.
bool is_day_key(const std::string& text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9}) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  return true;
}

// A missing or zero total is rebuilt from the average, as for features: 2 attempts averaging 80
// give 160.
DayRecord read_day_entry(const json& entry) {
  DayRecord day{non_negative_amount(first_present_field(entry, kDayTotalFields)),
                non_negative_count(first_present_field(entry, kDayAttemptFields))};
  if (day.total_score == 0 && day.attempts > 0) {
    day.total_score = std::max(0.0, finite_or_zero(first_present_field(entry, kDayAverageFields)) * day.attempts);
  }
  return day;
}

// A day seen twice keeps the larger total and the larger attempt count independently, so the two
// figures can come from different sources.
void add_day(std::map<std::string, DayRecord>& timeline, const std::string& day_key, const DayRecord& day) {
  const auto seen = timeline.find(day_key);
  if (seen == timeline.end()) {
    timeline.emplace(day_key, day);
  } else {
    seen->second = {std::max(seen->second.total_score, day.total_score), std::max(seen->second.attempts, day.attempts)};
  }
}

std::vector<const json*> day_record_sources(const json& source) {
  std::vector<const json*> members;
  for (const char* member : kDayRecordMembers) {
    const auto it = source.find(member);
    if (it != source.end() && it->is_object()) members.push_back(&*it);
  }
  const auto activity = source.find("activity");
  if (activity != source.end() && activity->is_object()) {
    const auto by_day = activity->find("by_day");
    if (by_day != activity->end() && by_day->is_object()) members.push_back(&*by_day);
  }
  return members;
}

// date is tried before day, and a value that is not a day-shaped string is skipped in favour of
// the next field.
std::string trend_day_key(const json& entry) {
  for (const char* field : {"date", "day"}) {
    const auto it = entry.find(field);
    if (it != entry.end() && it->is_string() && is_day_key(it->get_ref<const std::string&>())) return *it;
  }
  return {};
}

std::map<std::string, DayRecord> gather_timeline(const json& source) {
  std::map<std::string, DayRecord> timeline;
  for (const json* days : day_record_sources(source)) {
    for (const auto& [day_key, entry] : days->items()) {
      if (is_day_key(day_key) && entry.is_object()) add_day(timeline, day_key, read_day_entry(entry));
    }
  }
  // Each trend entry counts as one attempt, with score or value as its total. Because add_day
  // keeps maxima, several trend entries on one day still leave attempts at 1 unless a day record
  // says more.
  const auto trend = source.find("trend");
  if (trend != source.end() && trend->is_array()) {
    for (const json& entry : *trend) {
      if (!entry.is_object()) continue;
      const std::string day_key = trend_day_key(entry);
      if (day_key.empty()) continue;
      add_day(timeline, day_key, {non_negative_amount(first_present_field(entry, {"score", "value"})), 1});
    }
  }
  return timeline;
}

// Integers below 1e21 print without a decimal point, so 3.0 gives "3"; other values take to_chars'
// shortest round-trip form, so 2.5 gives "2.5".
std::string js_number_text(double number) {
  if (number == std::trunc(number) && std::abs(number) < 1e21) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", number);
    return text;
  }
  char text[32];
  const auto written = std::to_chars(text, text + sizeof text, number);
  return std::string(text, written.ptr);
}

json number_json(double number) {
  // Whole numbers below 9e15 in size are written as JSON integers, so 42.0 serialises as 42;
  // fractional or larger values stay doubles.
  if (number == std::trunc(number) && std::abs(number) < 9.0e15) return static_cast<std::int64_t>(number);
  return number;
}

}  // namespace

// Any JSON value is accepted, so text such as " 88.4 " gives 88.
double safe_percent(const json& value) { return percent_of(finite_or_zero(&value)); }

double iso_time_millis(const std::string& iso_text) {
  const auto millis = parse_iso_millis(iso_text);
  return millis ? static_cast<double>(*millis) : 0;
}

// Upper-case letters are lowered and runs of spaces, hyphens and underscores collapse to one
// underscore, while every other character is dropped, so 2.5 becomes 25. Leading and trailing
// underscores are then cut and the result is mapped through the alias table. " Mock-Interview "
// gives mock_interview, and "--" gives empty.
std::string normalize_feature_key(const json& name) {
  std::string raw;
  if (name.is_string()) {
    raw = name.get<std::string>();
  } else if (name.is_number()) {
    raw = js_number_text(name.get<double>());
  } else {
    return {};
  }
  std::string kept;
  for (char c : trim_js_space(raw)) {
    const char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    const bool word_char = (lower >= 'a' && lower <= 'z') || (lower >= '0' && lower <= '9') || lower == '_';
    if (is_js_space(lower) || lower == '-') {
      if (kept.empty() || kept.back() != '_') kept.push_back('_');
    } else if (word_char) {
      if (lower != '_' || kept.empty() || kept.back() != '_') kept.push_back(lower);
    }
  }
  const auto first = kept.find_first_not_of('_');
  if (first == std::string::npos) return {};
  std::string key = kept.substr(first, kept.find_last_not_of('_') - first + 1);
  const auto alias = kFeatureKeyAliases.find(key);
  return alias == kFeatureKeyAliases.end() ? key : alias->second;
}

ProgressSnapshot normalize_progress_snapshot(const json& value) {
  json parsed;
  const json* source = &value;
  if (value.is_string()) {
    // Parsing without exceptions turns malformed text into a discarded value, which is not an
    // object and so yields an empty snapshot.
    parsed = json::parse(value.get_ref<const std::string&>(), nullptr, false);
    source = &parsed;
  }
  ProgressSnapshot snapshot;
  if (!source->is_object()) return snapshot;
  snapshot.features = gather_features(*source);
  // The summary is consulted only when no feature record was found.
  if (snapshot.features.empty()) snapshot.features = features_from_summary(*source);
  snapshot.timeline = gather_timeline(*source);
  snapshot.updated_at = iso_time_or_empty(present_field(*source, "updated_at"));
  // A snapshot with content but no usable updated_at is stamped with the current time, while an
  // empty one keeps an empty updated_at.
  if (snapshot.updated_at.empty() && (!snapshot.features.empty() || !snapshot.timeline.empty())) {
    snapshot.updated_at = *format_iso_millis(static_cast<double>(now_millis()));
  }
  return snapshot;
}

// Each figure is written under the first name its reader tries, so the output reads back field for
// field through normalize_progress_snapshot.
json progress_snapshot_json(const ProgressSnapshot& snapshot) {
  json features = json::object();
  for (const auto& [key, record] : snapshot.features) {
    json history = json::array();
    for (const HistoryEntry& entry : record.history)
      history.push_back({{"score", number_json(entry.score)}, {"at", entry.at}});
    features[key] = {{"attempts", number_json(record.attempts)},
                     {"total_score", number_json(record.total_score)},
                     {"best_score", number_json(record.best_score)},
                     {"last_score", number_json(record.last_score)},
                     {"history", std::move(history)}};
  }
  json timeline = json::object();
  for (const auto& [key, day] : snapshot.timeline) {
    timeline[key] = {{"total_score", number_json(day.total_score)}, {"attempts", number_json(day.attempts)}};
  }
  return {{"updated_at", snapshot.updated_at}, {"features", std::move(features)}, {"timeline", std::move(timeline)}};
}

}  // namespace voxwell::gateway
