#include "account_turns.h"

#include <utility>

namespace voxwell::gateway {

AccountTurns::Turn::Turn(Turn&& other) noexcept : turns_(std::exchange(other.turns_, nullptr)), id_(other.id_) {}

AccountTurns::Turn::~Turn() {
  if (turns_) turns_->give_back(id_);
}

std::optional<AccountTurns::Turn> AccountTurns::take(std::int64_t id, std::chrono::steady_clock::time_point deadline) {
  std::unique_lock lock(mutex_);
  if (!given_back_.wait_until(lock, deadline, [&] { return !taken_.contains(id); })) return std::nullopt;
  taken_.insert(id);
  return Turn(*this, id);
}

void AccountTurns::give_back(std::int64_t id) {
  {
    std::lock_guard lock(mutex_);
    taken_.erase(id);
  }
  // Waiters for other learners wake too and wait on; they are at most the workers.
  given_back_.notify_all();
}

}  // namespace voxwell::gateway
