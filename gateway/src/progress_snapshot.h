// The learner's ProgressSnapshot, read with the same leniency as the UI's
// progress store: progress arrives in several historical shapes, and every
// figure has a list of names it may go by.
#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace voxwell::gateway {

struct HistoryEntry {
  double score = 0;
  std::string at;
};

struct FeatureRecord {
  double attempts = 0;
  double total_score = 0;
  double best_score = 0;
  double last_score = 0;
  std::vector<HistoryEntry> history;
};

struct DayRecord {
  double total_score = 0;
  double attempts = 0;
};

struct ProgressSnapshot {
  std::string updated_at;
  std::map<std::string, FeatureRecord> features;
  std::map<std::string, DayRecord> timeline;
};

inline constexpr std::size_t kProgressHistoryLimit = 50;

// Any value: a record, JSON text, or anything else (which reads as empty).
ProgressSnapshot normalize_progress_snapshot(const nlohmann::json& value);
nlohmann::json progress_snapshot_json(const ProgressSnapshot& snapshot);

// Canonical feature key of a name (text or number), or empty.
std::string normalize_feature_key(const nlohmann::json& name);

// Percent rule: not a finite number gives 0; else rounded half up, clamped to 0..100.
double safe_percent(const nlohmann::json& value);

// Milliseconds of an ISO time text, 0 when it does not parse.
double iso_time_millis(const std::string& iso_text);

}  // namespace voxwell::gateway
