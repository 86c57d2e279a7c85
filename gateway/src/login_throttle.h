// Slows, then refuses for a while, repeated failed sign-ins under one key (a
// Login ID, or a client address). After `free_failures` failures each further
// attempt must wait twice as long as the one before; after `lockout_failures`
// the key is refused for `lockout_seconds`. Failures are forgotten after
// `forget_after_seconds` without another.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

namespace voxwell::gateway {

struct ThrottlePolicy {
  int free_failures = 3;
  std::int64_t first_delay_seconds = 2;
  int lockout_failures = 10;
  std::int64_t lockout_seconds = 15 * 60;
  std::int64_t forget_after_seconds = 15 * 60;
};

class LoginThrottle {
 public:
  explicit LoginThrottle(ThrottlePolicy policy) : policy_(policy) {}

  // Seconds the key must still wait before its next attempt (0: may try now).
  std::int64_t wait_seconds(const std::string& key, std::int64_t now);
  void record_failure(const std::string& key, std::int64_t now);
  void record_success(const std::string& key);

 private:
  struct Failures {
    int count = 0;
    std::int64_t last_at = 0;
    std::int64_t locked_until = 0;
  };
  void forget_stale(std::int64_t now);

  ThrottlePolicy policy_;
  std::mutex mutex_;
  std::map<std::string, Failures> failures_;
};

}  // namespace voxwell::gateway
