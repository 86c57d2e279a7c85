// Reading and merging progress on the server must follow the UI's progress
// store exactly: the same lenient shapes, and a merge that loses no attempt.

#include "progress_merge.h"

#include <gtest/gtest.h>

#include "progress_snapshot.h"

namespace voxwell::gateway {
namespace {

using nlohmann::json;

// Builds an array of {score, at} objects in the order given, so tests can pass unsorted histories.
json history(std::initializer_list<std::pair<int, const char*>> entries) {
  json list = json::array();
  for (const auto& [score, at] : entries) list.push_back({{"score", score}, {"at", at}});
  return list;
}

// A snapshot with one feature and an empty timeline. The default updated_at is later than the one
// the server side uses in the first merge test.
json snapshot_with(const std::string& feature, json record,
                   const std::string& updated_at = "2026-01-05T00:00:00.000Z") {
  return {{"updated_at", updated_at}, {"features", {{feature, std::move(record)}}}, {"timeline", json::object()}};
}

TEST(ProgressSnapshotReading, AcceptsTheOlderShapesAndAliases) {
  // Older shapes: a feature_list whose names come under feature, name or key aliases and map to
  // keys such as twister and jam; "!!!" is dropped, leaving three features. daily and trend both
  // feed the timeline, and the unpadded day key and the "bad" day are dropped, leaving two days.
  const json raw = {{"feature_list",
                     {{{"feature", "Tongue Twister-Lab"}, {"attempts", "2"}, {"average", 80}},
                      {{"name", "Just a Minute"},
                       {"count", 1},
                       {"total", 55},
                       {"scores", {{{"value", 72.5}, {"timestamp", "2026-01-02"}}, 40}}},
                      {{"key", "Grammar GrandMaster"}, {"attempts", 3}, {"best", 130}, {"last", -5}},
                      {{"key", "!!!"}, {"attempts", 9}}}},
                    {"daily", {{"2026-01-02", {{"count", 2}, {"avg_score", 60}}}, {"2026-1-3", {{"attempts", 1}}}}},
                    {"trend", {{{"date", "2026-01-04"}, {"score", 90}}, {{"day", "bad"}, {"score", 1}}}}};
  const ProgressSnapshot snapshot = normalize_progress_snapshot(raw);

  ASSERT_EQ(snapshot.features.size(), 3u);
  const FeatureRecord& twister = snapshot.features.at("twister");
  // Attempts given as the text "2" read as 2. With only an average of 80, total is 2×80=160, and
  // best and last are both 80.
  EXPECT_EQ(twister.attempts, 2);
  EXPECT_EQ(twister.total_score, 160);
  EXPECT_EQ(twister.best_score, 80);
  EXPECT_EQ(twister.last_score, 80);
  const FeatureRecord& jam = snapshot.features.at("jam");
  ASSERT_EQ(jam.history.size(), 1u) << "a bare number has no time and is dropped";
  // 72.5 rounds to 73, and a date-only timestamp becomes midnight UTC with milliseconds.
  EXPECT_EQ(jam.history[0].score, 73);
  EXPECT_EQ(jam.history[0].at, "2026-01-02T00:00:00.000Z");
  const FeatureRecord& grammar = snapshot.features.at("grammar_grandmaster");
  // Scores are held to 0..100, so best 130 becomes 100 and last -5 becomes 0.
  EXPECT_EQ(grammar.best_score, 100);
  EXPECT_EQ(grammar.last_score, 0);

  ASSERT_EQ(snapshot.timeline.size(), 2u);
  // Two attempts at an average of 60 give a day total of 120, and a trend point counts as one
  // attempt.
  EXPECT_EQ(snapshot.timeline.at("2026-01-02").total_score, 120);
  EXPECT_EQ(snapshot.timeline.at("2026-01-04").attempts, 1);
  EXPECT_FALSE(snapshot.updated_at.empty()) << "found progress without a time is stamped now";
}

TEST(ProgressSnapshotReading, SummaryOnlyAndUnreadableInput) {
  // A summary alone becomes a mock_interview feature. The 61.5 average rounds to 62, total is
  // 62×4=248 for four sessions, best is that average and last is latest_score.
  const ProgressSnapshot summary = normalize_progress_snapshot(
      json{{"summary", {{"total_sessions", 4}, {"average_score", 61.5}, {"latest_score", 70}}}});
  ASSERT_EQ(summary.features.count("mock_interview"), 1u);
  EXPECT_EQ(summary.features.at("mock_interview").total_score, 62 * 4);
  EXPECT_EQ(summary.features.at("mock_interview").best_score, 62);
  EXPECT_EQ(summary.features.at("mock_interview").last_score, 70);

  // Anything that is not an object, or text that does not parse as one, gives an empty snapshot
  // with no time stamped.
  for (const json& value : {json("not json"), json(42), json::array(), json()}) {
    const ProgressSnapshot empty = normalize_progress_snapshot(value);
    EXPECT_TRUE(empty.features.empty() && empty.timeline.empty() && empty.updated_at.empty()) << value.dump();
  }
  // Text holding JSON is parsed. A 05:30 time at offset +05:30 becomes midnight UTC, written with
  // milliseconds and Z.
  const ProgressSnapshot from_text = normalize_progress_snapshot(
      json(R"({"updated_at":"2026-01-01T05:30:00+05:30","features":{"jam":{"attempts":1}}})"));
  EXPECT_EQ(from_text.updated_at, "2026-01-01T00:00:00.000Z");
}

TEST(ProgressMerge, NewerSideOwnsTotalsAndBothHistoriesSurvive) {
  const json local = snapshot_with("jam", {{"attempts", 3},
                                           {"total_score", 210},
                                           {"best_score", 80},
                                           {"last_score", 75},
                                           {"history", history({{60, "2026-01-01T10:00:00.000Z"},
                                                                {75, "2026-01-04T10:00:00.000Z"},
                                                                {75, "2026-01-03T10:00:00.000Z"}})}});
  const json server =
      snapshot_with("jam",
                    {{"attempts", 2},
                     {"total_score", 180},
                     {"best_score", 95},
                     {"last_score", 95},
                     {"history", history({{85, "2026-01-01T10:00:00.000Z"}, {95, "2026-01-02T10:00:00.000Z"}})}},
                    "2026-01-02T00:00:00.000Z");
  // local is the base and server the incoming side. local's updated_at is later, so it supplies
  // attempts 3, total 210 and last 75, while best takes the higher of both, 95. Histories join
  // into four entries sorted by time, and at the one shared time the incoming 85 replaces local's
  // 60.
  const ProgressSnapshot merged = merge_progress_snapshots(local, server);
  const FeatureRecord& jam = merged.features.at("jam");
  EXPECT_EQ(jam.attempts, 3);
  EXPECT_EQ(jam.total_score, 210);
  EXPECT_EQ(jam.last_score, 75);
  EXPECT_EQ(jam.best_score, 95);
  ASSERT_EQ(jam.history.size(), 4u);
  EXPECT_EQ(jam.history[0].score, 85) << "on the same time the incoming entry wins";
  EXPECT_EQ(jam.history[1].at, "2026-01-02T10:00:00.000Z");
  EXPECT_EQ(jam.history[3].at, "2026-01-04T10:00:00.000Z");
  EXPECT_EQ(merged.updated_at, "2026-01-05T00:00:00.000Z");
}

// Both sides carry the same default updated_at, so the tie goes to more attempts: 5 against 4
// keeps the base's 11, and 4 against 5 takes 22. Equal attempts also take the incoming 22.
TEST(ProgressMerge, TiesGoToMoreAttemptsThenToTheIncomingSide) {
  const json same = history({{50, "2026-01-01T00:00:00.000Z"}});
  struct Case {
    int base_attempts, incoming_attempts, expected_last;
  };
  for (const Case& c : {Case{5, 4, 11}, Case{4, 5, 22}, Case{4, 4, 22}}) {
    const json base = snapshot_with("reading", {{"attempts", c.base_attempts}, {"last_score", 11}, {"history", same}});
    const json incoming =
        snapshot_with("reading", {{"attempts", c.incoming_attempts}, {"last_score", 22}, {"history", same}});
    EXPECT_EQ(merge_progress_snapshots(base, incoming).features.at("reading").last_score, c.expected_last)
        << c.base_attempts << " vs " << c.incoming_attempts;
  }
}

TEST(ProgressMerge, KeepsOneSidedFeaturesDaysAndTheLatestFiftyEntries) {
  json long_history = json::array();
  for (int day = 1; day <= 28; ++day) {
    // 64 bytes hold the formatted time with room to spare, and snprintf is bounded by sizeof.
    char at[64];
    std::snprintf(at, sizeof at, "2026-02-%02dT08:00:00.000Z", day);
    long_history.push_back({{"score", day}, {"at", at}});
  }
  json other_history = json::array();
  for (int day = 1; day <= 28; ++day) {
    char at[64];
    std::snprintf(at, sizeof at, "2026-02-%02dT20:00:00.000Z", day);
    other_history.push_back({{"score", 50 + day}, {"at", at}});
  }
  // Base has morning entries and incoming has evening entries for 28 days each, which makes 56
  // distinct times.
  json base = snapshot_with("accent", {{"attempts", 28}, {"history", long_history}});
  base["features"]["twister"] = {{"attempts", 1}, {"total_score", 40}};
  base["timeline"] = {{"2026-02-01", {{"attempts", 2}, {"total_score", 100}}},
                      {"2026-02-02", {{"attempts", 1}, {"total_score", 10}}}};
  json incoming = snapshot_with("accent", {{"attempts", 28}, {"history", other_history}});
  incoming["timeline"] = {{"2026-02-01", {{"attempts", 2}, {"total_score", 150}}},
                          {"2026-02-03", {{"attempts", 4}, {"total_score", 9}}}};

  const ProgressSnapshot merged = merge_progress_snapshots(base, incoming);
  const FeatureRecord& accent = merged.features.at("accent");
  // Only the latest 50 of the 56 are kept. That drops both entries of the first three days, so the
  // oldest kept is day 4's morning and the newest is day 28's evening.
  ASSERT_EQ(accent.history.size(), kProgressHistoryLimit);
  EXPECT_EQ(accent.history.front().at, "2026-02-04T08:00:00.000Z");
  EXPECT_EQ(accent.history.back().at, "2026-02-28T20:00:00.000Z");
  // A feature on only one side is kept as it is.
  EXPECT_EQ(merged.features.at("twister").total_score, 40);
  // A day on both sides with equal attempts takes the incoming total of 150. Days on only one side
  // are kept.
  EXPECT_EQ(merged.timeline.at("2026-02-01").total_score, 150);
  EXPECT_EQ(merged.timeline.at("2026-02-02").attempts, 1);
  EXPECT_EQ(merged.timeline.at("2026-02-03").attempts, 4);
}

}  // namespace
}  // namespace voxwell::gateway
