// Gateway request bodies arrive from anyone on the network. Reading one must
// either refuse it with a 400 and a message, or give a request whose texts
// respect their limits; any progress it carries must read and merge into a
// well-formed snapshot.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <variant>

#include "gateway_request.h"
#include "progress_merge.h"
#include "progress_snapshot.h"

namespace {

using namespace voxwell::gateway;

void require_that(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "broken invariant: %s\n", what);
  std::abort();
}
#define require(condition) require_that((condition), #condition)

void check_snapshot(const ProgressSnapshot& snapshot) {
  for (const auto& [key, feature] : snapshot.features) {
    require(!key.empty());
    require(feature.attempts >= 0 && feature.total_score >= 0);
    require(feature.best_score >= 0 && feature.best_score <= 100 && feature.last_score >= 0 &&
            feature.last_score <= 100);
    require(feature.history.size() <= kProgressHistoryLimit);
    for (const HistoryEntry& entry : feature.history)
      require(!entry.at.empty() && entry.score >= 0 && entry.score <= 100);
  }
  for (const auto& [day, record] : snapshot.timeline) require(day.size() == 10 && record.attempts >= 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view body(reinterpret_cast<const char*>(data), size);
  const ParsedRequest parsed = parse_gateway_request(body);
  if (const auto* refusal = std::get_if<RequestRefusal>(&parsed)) {
    require(refusal->status == 400 && !refusal->message.empty());
    return 0;
  }
  const GatewayRequest& request = std::get<GatewayRequest>(parsed);
  require(request.name.size() <= 120 * 4 && request.phone.size() <= 40 * 4 && request.message.size() <= 2000 * 4);
  const bool email_form = request.uid.find('@') != std::string::npos;
  require(email_form || request.uid.find_first_of(" \t\r\n") == std::string::npos);
  if (request.progress.is_null()) return 0;
  const ProgressSnapshot alone = normalize_progress_snapshot(request.progress);
  check_snapshot(alone);
  const ProgressSnapshot merged = merge_progress_snapshots(progress_snapshot_json(alone), request.progress);
  check_snapshot(merged);
  for (const auto& [key, feature] : alone.features) {
    // Merging a copy into itself loses nothing.
    require(merged.features.count(key) == 1 &&
            merged.features.at(key).history.size() >=
                std::min<std::size_t>(feature.history.size(), kProgressHistoryLimit));
  }
  return 0;
}
