// Merging two copies of a learner's progress, by the same rules as the UI's
// progress store: the copies are never substituted for one another and no
// attempt in either history is lost.
#pragma once

#include <nlohmann/json.hpp>

#include "progress_snapshot.h"

namespace voxwell::gateway {

// base = the copy already held, incoming = the one just received; both may be
// in any accepted shape. The result is normalised.
ProgressSnapshot merge_progress_snapshots(const nlohmann::json& base, const nlohmann::json& incoming);

FeatureRecord merge_progress_feature(const FeatureRecord& a, const FeatureRecord& b);

}  // namespace voxwell::gateway
