// Failed sign-ins are counted under several keys at once: the Login ID with
// the client address, the Login ID alone and the address alone, each with its
// own budget. One attacker's burst spends only the budgets it shares with the
// learner, so a learner signing in from elsewhere is not locked out; only a
// sustained attack from many addresses reaches the Login ID's own, much larger
// cap, and every count resets by itself.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace voxwell::gateway {

struct ThrottleBudget {
  int free_failures = 3;                  // failures allowed without waiting
  std::int64_t first_delay_seconds = 2;   // then each attempt waits twice as long as the one before
  int cap = 10;                           // at this many the key is refused for a whole window
  std::int64_t window_seconds = 15 * 60;  // failures count from the first one for this long
};

struct ThrottlePolicy {
  ThrottleBudget login_at_address{3, 2, 10, 15 * 60};
  ThrottleBudget login{100, 1, 100, 60 * 60};
  // A school's network, or a proxy that is not configured as trusted, puts many
  // learners behind one address: its budget is for spraying many Login IDs.
  ThrottleBudget address{300, 1, 300, 15 * 60};
};

// What the store keeps per key.
struct ThrottleState {
  int failures = 0;
  std::int64_t window_start = 0;
  std::int64_t last_failure = 0;
  std::int64_t locked_until = 0;
};

struct ThrottleKey {
  std::string name;
  ThrottleBudget budget;
  bool cleared_by_success = false;  // the learner's own pair; the wider keys only get the attempt back
};

std::vector<ThrottleKey> sign_in_throttle_keys(const ThrottlePolicy& policy, const std::string& login_key,
                                               const std::string& client_address);

// Seconds the key must still wait before its next attempt (0: may try now).
std::int64_t throttle_wait(const ThrottleState& state, const ThrottleBudget& budget, std::int64_t now);
// The state after one more failure; the caller has checked that no wait applies.
ThrottleState with_failure(ThrottleState state, const ThrottleBudget& budget, std::int64_t now);
// The state after an attempt counted as a failure turned out to succeed.
ThrottleState after_success(ThrottleState state, const ThrottleKey& key);
// When the row may be forgotten.
std::int64_t throttle_expiry(const ThrottleState& state, const ThrottleBudget& budget);

// Every key's wait, given each key's stored state (nothing when it has none):
// the longest of them, or 0 when the attempt may go ahead.
std::int64_t longest_wait(const std::vector<ThrottleKey>& keys, const std::vector<std::optional<ThrottleState>>& states,
                          std::int64_t now);

}  // namespace voxwell::gateway
