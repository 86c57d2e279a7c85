// The server's progress reading and merging against the UI's own progress
// store, run by Node on the same randomly shaped snapshots: both must give the
// same result, or the learner's dashboard would change after a sync.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <random>

#include "child_process.h"
#include "gateway_fixture.h"
#include "iso_time.h"
#include "progress_merge.h"

namespace voxwell::gateway {
namespace {

using nlohmann::json;

// Builds random progress snapshots that vary key spellings, container shapes and value types,
// malformed values included; every helper draws from one engine, so the seed fixes the whole
// sequence of snapshots.
class SnapshotGenerator {
 public:
  explicit SnapshotGenerator(unsigned seed) : random_(seed) {}

  json snapshot() {
    json source = json::object();
    // About one snapshot in five has no updated_at at all.
    if (chance(0.8)) source["updated_at"] = time_value();
    const int features = pick(0, 4);
    // Decided once per snapshot: its features go either into arrays of entries that carry their
    // own name field, or into objects keyed by name.
    const bool as_list = chance(0.3);
    for (int i = 0; i < features; ++i) {
      json entry = feature_entry();
      // Names are drawn with replacement, so a snapshot can hold one feature twice; the pool mixes
      // snake_case keys, display titles, padded spaces, and names made only of punctuation or
      // digits.
      const json name =
          one_of({"jam", "Just a Minute", "reading", "Reading Test", "Tongue Twister-Lab", "accent", "mock",
                  "grammar_grandmaster", "  Spelling   Swamp ", "pronunciation_module", "!!", "7"});
      if (as_list) {
        entry[one_of({"feature_key", "feature", "key", "module", "name"}).get<std::string>()] = name;
        // In list form each entry lands in feature_list or features on its own draw, so one
        // snapshot can split its features over both arrays, and a repeated name stays a separate
        // entry.
        source[as_list && chance(0.5) ? "feature_list" : "features"].push_back(entry);
      } else {
        // In map form a repeated name under the same container key replaces the earlier entry, but
        // the container key is redrawn each time, so features may be spread over up to three
        // objects.
        source[one_of({"features", "feature_stats", "modules"}).get<std::string>()][name.get<std::string>()] = entry;
      }
    }
    if (chance(0.2))
      source["summary"] = {{"total_sessions", number()}, {"average_score", number()}, {"latest_score", number()}};
    const int days = pick(0, 3);
    for (int i = 0; i < days; ++i) {
      // Well-formed keys sit beside an unpadded date and one with a trailing character; a key
      // repeated in the same container replaces the earlier day.
      const std::string key = one_of({"2026-01-01", "2026-01-02", "2026-01-03", "2026-1-4", "2026-01-05x"});
      source[one_of({"timeline", "daily", "by_day"}).get<std::string>()][key] = {
          {one_of({"attempts", "total_attempts", "count"}).get<std::string>(), number()},
          {one_of({"total_score", "score_total", "total", "average_score", "score"}).get<std::string>(), number()}};
    }
    if (chance(0.2))
      source["trend"] = {{{"date", "2026-01-02"}, {"score", number()}}, {{"day", "2026-01-09"}, {"value", number()}}};
    return source;
  }

 private:
  bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(random_) < p; }
  // Both bounds are inclusive, as std::uniform_int_distribution defines them.
  int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  // Every call passes a non-empty list, so pick(0, size - 1) indexes one element uniformly; the
  // element is returned by value.
  json one_of(std::initializer_list<json> values) {
    return *(values.begin() + pick(0, static_cast<int>(values.size()) - 1));
  }

  json number() {
    // Branches 6 and 7 both reach the default, so small integers from 0 to 10 come up a quarter of
    // the time; the others yield negatives, halves such as 37.5, numeric and non-numeric strings,
    // null and booleans.
    switch (pick(0, 7)) {
      case 0:
        return pick(-5, 120);
      case 1:
        return pick(0, 100) + 0.5;
      case 2:
        return std::to_string(pick(0, 100));
      case 3:
        return one_of({" 12 ", "1e2", "0x1F", "abc", "", "-3.5", "Infinity"});
      case 4:
        return nullptr;
      case 5:
        return one_of({true, false});
      default:
        return pick(0, 10);
    }
  }

  json time_value() {
    // Day stays within 1 to 9, so the "0%d" formats always give a two-digit day.
    const int day = pick(1, 9);
    const int hour = pick(0, 23);
    char text[64];
    switch (pick(0, 5)) {
      case 0:
        std::snprintf(text, sizeof text, "2026-01-0%dT%02d:00:00.000Z", day, hour);
        return text;
      case 1:
        std::snprintf(text, sizeof text, "2026-01-0%d", day);
        return text;
      case 2:
        std::snprintf(text, sizeof text, "2026-01-0%dT%02d:30:00+05:30", day, hour);
        return text;
      case 3:
        // Epoch milliseconds as a number: the constant plus whole days and hours, e.g. day 2, hour
        // 3 adds 172800000 + 10800000.
        return 1767225600000.0 + day * 86400000.0 + hour * 3600000.0;
      case 4:
        return one_of({"yesterday", "", "2026-02-30", 12});
      default:
        std::snprintf(text, sizeof text, "2026-01-0%dT%02d:00:00.123456Z", day, hour);
        return text;
    }
  }

  json feature_entry() {
    json entry = json::object();
    // Each string lists '|'-separated spellings of one field; no spelling appears in two groups,
    // so an entry gets at most one key per group and at most five in all.
    for (const char* group :
         {"attempts|total_attempts|sessions|count", "total_score|score_total|total",
          "average_score|avg_score|average|avg|score", "best_score|best", "last_score|latest_score|last"}) {
      if (!chance(0.7)) continue;
      std::vector<std::string> names;
      std::string text = group;
      // Looping while start <= size keeps the last segment: "best_score|best" yields "best_score",
      // then no bar is found, bar becomes 15 and "best" is taken, and start 16 ends the loop.
      for (std::size_t start = 0, bar; start <= text.size(); start = bar + 1) {
        bar = text.find('|', start);
        if (bar == std::string::npos) bar = text.size();
        names.push_back(text.substr(start, bar - start));
      }
      entry[names[static_cast<std::size_t>(pick(0, static_cast<int>(names.size()) - 1))]] = number();
    }
    const int entries = pick(0, 30);
    json history = json::array();
    for (int i = 0; i < entries; ++i) {
      if (chance(0.1)) {
        history.push_back(pick(0, 100));
      } else {
        history.push_back({{one_of({"at", "timestamp", "date"}).get<std::string>(), time_value()},
                           {one_of({"score", "value", "avg"}).get<std::string>(), number()}});
      }
    }
    // An empty history is never written; otherwise it goes under history, or one time in five
    // under scores.
    if (entries > 0) entry[chance(0.8) ? "history" : "scores"] = history;
    return entry;
  }

  std::mt19937 random_;
};

// A time stamped "now" by either side differs by the milliseconds between the runs.
json without_fresh_stamp(json snapshot) {
  const auto stamp = snapshot.value("updated_at", "");
  const auto millis = parse_iso_millis(stamp);
  // Stamps within two minutes of the current time become one placeholder on both sides; a stamp
  // that does not parse, or lies further off, is compared as it stands.
  if (millis && std::abs(static_cast<double>(*millis - now_millis())) < 120'000) snapshot["updated_at"] = "(now)";
  return snapshot;
}

TEST(ProgressParity, ServerAndUiReadAndMergeAlike) {
  // std::system returns nonzero when the node command fails, and the test is then skipped rather
  // than failed.
  if (std::system("node --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "Node.js is not installed";
  // A fixed seed yields the same 400 cases on every run, so a reported case index can be
  // reproduced.
  SnapshotGenerator generator(20261214);
  json cases = json::array();
  for (int i = 0; i < 400; ++i) cases.push_back({{"base", generator.snapshot()}, {"incoming", generator.snapshot()}});

  const auto folder = testing::make_temp_folder("parity");
  const std::string in = (folder / "cases.json").string();
  const std::string out = (folder / "results.json").string();
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // Node reads it.
  std::ofstream(in) << cases.dump();
  // The Node child inherits this environment, so its local time is UTC.
  setenv("TZ", "UTC", 1);
  std::string errors;
  ASSERT_EQ(
      testing::run_program("/usr/bin/env", {"node", VOXWELL_PROGRESS_PARITY_SCRIPT, in, out}, "", nullptr, &errors), 0)
      << errors;
  std::ifstream results_file(out);
  const json results = json::parse(results_file);
  std::filesystem::remove_all(folder);

  // Results are matched to cases by index, so there must be exactly one per case.
  ASSERT_EQ(results.size(), cases.size());
  int mismatches = 0;
  // No new case starts once five mismatches are seen; one case can add two, so at most six
  // failures are reported.
  for (std::size_t i = 0; i < cases.size() && mismatches < 5; ++i) {
    const json normalized = progress_snapshot_json(normalize_progress_snapshot(cases[i]["base"]));
    // Both sides merge the raw generated snapshots, not normalised ones.
    const json merged = progress_snapshot_json(merge_progress_snapshots(cases[i]["base"], cases[i]["incoming"]));
    if (without_fresh_stamp(normalized) != without_fresh_stamp(results[i]["normalized"])) {
      ++mismatches;
      ADD_FAILURE() << "normalise case " << i << "\ninput: " << cases[i]["base"].dump()
                    << "\nserver: " << normalized.dump() << "\nui:     " << results[i]["normalized"].dump();
    }
    if (without_fresh_stamp(merged) != without_fresh_stamp(results[i]["merged"])) {
      ++mismatches;
      ADD_FAILURE() << "merge case " << i << "\ninput: " << cases[i].dump() << "\nserver: " << merged.dump()
                    << "\nui:     " << results[i]["merged"].dump();
    }
  }
}

}  // namespace
}  // namespace voxwell::gateway
