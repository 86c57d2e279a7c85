/*
 * Merges two progress snapshots, a local base and an incoming server copy, into one. Both are
 * normalized first. Features and timeline days present on both sides are merged record by record,
 * those on one side only are kept as they are, and updated_at takes the later of the two. The
 * result is turned back into JSON and normalized again, so it has the same form as any other
 * normalized snapshot.
 */
#include "progress_merge.h"

#include <algorithm>
#include <string>

#include "iso_time.h"

namespace voxwell::gateway {
namespace {

// Entries are deduplicated by their exact at string, with b's entry replacing a's. They are then
// ordered by parsed time, ties broken by the string, and only the newest kProgressHistoryLimit are
// kept. Two differently written strings for the same instant both survive.
std::vector<HistoryEntry> merge_histories(const std::vector<HistoryEntry>& a, const std::vector<HistoryEntry>& b) {
  std::map<std::string, HistoryEntry> by_time;
  for (const auto* side : {&a, &b}) {
    for (const HistoryEntry& entry : *side) by_time[entry.at] = entry;
  }
  std::vector<HistoryEntry> merged;
  merged.reserve(by_time.size());
  for (auto& [at, entry] : by_time) merged.push_back(std::move(entry));
  std::stable_sort(merged.begin(), merged.end(), [](const HistoryEntry& x, const HistoryEntry& y) {
    const double dx = iso_time_millis(x.at);
    const double dy = iso_time_millis(y.at);
    return dx != dy ? dx < dy : x.at < y.at;
  });
  if (merged.size() > kProgressHistoryLimit) {
    merged.erase(merged.begin(), merged.end() - static_cast<std::ptrdiff_t>(kProgressHistoryLimit));
  }
  return merged;
}

// Latest parsed entry time, or 0 for an empty history.
double history_recency(const std::vector<HistoryEntry>& history) {
  double latest = 0;
  for (const HistoryEntry& entry : history) latest = std::max(latest, iso_time_millis(entry.at));
  return latest;
}

// The side that saw the latest attempt owns the running totals; the other
// side's attempts survive through the united history and the best score.
const FeatureRecord& primary_feature_side(const FeatureRecord& a, const FeatureRecord& b) {
  const double recency_a = history_recency(a.history);
  const double recency_b = history_recency(b.history);
  if (recency_a != recency_b) return recency_a > recency_b ? a : b;
  return a.attempts > b.attempts ? a : b;
}

// More attempts wins, then the higher total_score; on a full tie b, the server side, is taken.
const DayRecord& merge_day_records(const DayRecord& a, const DayRecord& b) {
  if (a.attempts != b.attempts) return a.attempts > b.attempts ? a : b;
  return a.total_score > b.total_score ? a : b;
}

// An empty side yields to the other, and when both are empty the current time is used, so the
// result is never empty; on equal times a is kept.
std::string later_updated_at(const std::string& a, const std::string& b) {
  if (a.empty() || b.empty()) {
    if (!a.empty()) return a;
    if (!b.empty()) return b;
    return *format_iso_millis(static_cast<double>(now_millis()));
  }
  return iso_time_millis(a) >= iso_time_millis(b) ? a : b;
}

}  // namespace

// Attempts, total and last score come from one side only, with the first two clamped at 0, while
// best_score is the higher of the two.
FeatureRecord merge_progress_feature(const FeatureRecord& a, const FeatureRecord& b) {
  const FeatureRecord& primary = primary_feature_side(a, b);
  return {std::max(0.0, primary.attempts), std::max(0.0, primary.total_score), std::max(a.best_score, b.best_score),
          primary.last_score, merge_histories(a.history, b.history)};
}

ProgressSnapshot merge_progress_snapshots(const nlohmann::json& base, const nlohmann::json& incoming) {
  const ProgressSnapshot local = normalize_progress_snapshot(base);
  const ProgressSnapshot server = normalize_progress_snapshot(incoming);
  ProgressSnapshot merged;
  merged.updated_at = later_updated_at(local.updated_at, server.updated_at);
  for (const auto& [key, record] : server.features) {
    const auto seen = local.features.find(key);
    merged.features[key] = seen == local.features.end() ? record : merge_progress_feature(seen->second, record);
  }
  // emplace leaves keys already merged from the server untouched and adds only those the local
  // side alone has.
  for (const auto& [key, record] : local.features) merged.features.emplace(key, record);
  for (const auto& [key, day] : server.timeline) {
    const auto seen = local.timeline.find(key);
    merged.timeline[key] = seen == local.timeline.end() ? day : merge_day_records(seen->second, day);
  }
  for (const auto& [key, day] : local.timeline) merged.timeline.emplace(key, day);
  return normalize_progress_snapshot(progress_snapshot_json(merged));
}

}  // namespace voxwell::gateway
