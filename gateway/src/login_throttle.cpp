/*
 * Pure functions over ThrottleState, one state per throttle key, that the store applies; none of
 * them touches storage. longest_wait takes the largest throttle_wait over every key that has a
 * stored state. with_failure is meant for keys with no wait left, and after_success hands back an
 * attempt once the password proves right. throttle_expiry tells when a row may be dropped.
 */
#include "login_throttle.h"

#include <algorithm>

namespace voxwell::gateway {

std::vector<ThrottleKey> sign_in_throttle_keys(const ThrottlePolicy& policy, const std::string& login_key,
                                               const std::string& client_address) {
  return {{"pair:" + login_key + "|" + client_address, policy.login_at_address, true},
          {"login:" + login_key, policy.login, false},
          {"address:" + client_address, policy.address, false}};
}

std::int64_t throttle_wait(const ThrottleState& state, const ThrottleBudget& budget, std::int64_t now) {
  if (state.locked_until > now) return state.locked_until - now;
  const std::int64_t window_end = state.window_start + budget.window_seconds;
  // Within the window, the first free_failures failures cost no wait.
  if (now >= window_end || state.failures < budget.free_failures) return 0;
  const int doublings = std::min(state.failures - budget.free_failures, 30);
  // The delay doubles with each failure past the free ones, with the shift capped at 30: under the
  // pair budget {3, 2, …}, five failures mean waiting 2<<2 = 8 seconds after the last, never past
  // the window's end.
  const std::int64_t next_try = std::min(state.last_failure + (budget.first_delay_seconds << doublings), window_end);
  return std::max<std::int64_t>(0, next_try - now);
}

ThrottleState with_failure(ThrottleState state, const ThrottleBudget& budget, std::int64_t now) {
  // An unlocked window that has run out starts over, with this failure as its first.
  if (state.locked_until <= now && now >= state.window_start + budget.window_seconds) state = {0, now, 0, 0};
  ++state.failures;
  state.last_failure = now;
  if (state.failures >= budget.cap) state.locked_until = now + budget.window_seconds;
  return state;
}

ThrottleState after_success(ThrottleState state, const ThrottleKey& key) {
  if (key.cleared_by_success) return {};
  // Wider keys only get this attempt back, and the count never drops below zero.
  state.failures = std::max(0, state.failures - 1);
  // The lock, if any, came from counting this very attempt: it was refused otherwise.
  if (state.failures < key.budget.cap) state.locked_until = 0;
  return state;
}

std::int64_t throttle_expiry(const ThrottleState& state, const ThrottleBudget& budget) {
  return std::max(state.window_start + budget.window_seconds, state.locked_until);
}

std::int64_t longest_wait(const std::vector<ThrottleKey>& keys, const std::vector<std::optional<ThrottleState>>& states,
                          std::int64_t now) {
  std::int64_t wait = 0;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (states[i]) wait = std::max(wait, throttle_wait(*states[i], keys[i].budget, now));
  }
  return wait;
}

}  // namespace voxwell::gateway
