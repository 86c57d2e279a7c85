#include "login_throttle.h"

#include <algorithm>
#include <vector>

namespace voxwell::gateway {
namespace {

// Bounds the memory an attacker can make us spend on addresses and names.
constexpr std::size_t kMaxTrackedKeys = 100'000;

}  // namespace

std::int64_t LoginThrottle::wait_seconds(const std::string& key, std::int64_t now) {
  std::lock_guard lock(mutex_);
  const auto it = failures_.find(key);
  if (it == failures_.end()) return 0;
  const Failures& failures = it->second;
  if (now - failures.last_at >= policy_.forget_after_seconds && failures.locked_until <= now) return 0;
  if (failures.locked_until > now) return failures.locked_until - now;
  if (failures.count < policy_.free_failures) return 0;
  const int doublings = std::min(failures.count - policy_.free_failures, 20);
  const std::int64_t delay = std::min(policy_.first_delay_seconds << doublings, policy_.lockout_seconds);
  return std::max<std::int64_t>(0, failures.last_at + delay - now);
}

void LoginThrottle::record_failure(const std::string& key, std::int64_t now) {
  std::lock_guard lock(mutex_);
  if (failures_.size() >= kMaxTrackedKeys) forget_stale(now);
  Failures& failures = failures_[key];
  if (now - failures.last_at >= policy_.forget_after_seconds && failures.locked_until <= now) failures = {};
  ++failures.count;
  failures.last_at = now;
  if (failures.count >= policy_.lockout_failures) failures.locked_until = now + policy_.lockout_seconds;
}

void LoginThrottle::record_success(const std::string& key) {
  std::lock_guard lock(mutex_);
  failures_.erase(key);
}

void LoginThrottle::forget_stale(std::int64_t now) {
  std::erase_if(failures_, [&](const auto& item) {
    return now - item.second.last_at >= policy_.forget_after_seconds && item.second.locked_until <= now;
  });
  // Still full of live entries: drop the oldest half rather than grow without bound.
  if (failures_.size() >= kMaxTrackedKeys) {
    std::vector<std::int64_t> times;
    for (const auto& item : failures_) times.push_back(item.second.last_at);
    std::nth_element(times.begin(), times.begin() + static_cast<std::ptrdiff_t>(times.size() / 2), times.end());
    const std::int64_t median = times[times.size() / 2];
    std::erase_if(failures_, [&](const auto& item) { return item.second.last_at <= median; });
  }
}

}  // namespace voxwell::gateway
