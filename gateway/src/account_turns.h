// Saves of one learner that reach this gateway at once take turns. Run side by
// side, each would read the same stored copy and all but one would find it
// overtaken when they came to write, merge again and likely lose again: a
// learner's many devices could keep one save losing until its deadline. In
// turn, each merges once. Other learners never wait, and saves through other
// instances sharing the store are still caught by the store's own check.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <set>

namespace voxwell::gateway {

class AccountTurns {
 public:
  // Held for as long as the learner's save runs.
  class Turn {
   public:
    Turn(Turn&& other) noexcept;
    Turn& operator=(Turn&&) = delete;
    ~Turn();

   private:
    friend class AccountTurns;
    Turn(AccountTurns& turns, std::int64_t id) : turns_(&turns), id_(id) {}

    AccountTurns* turns_;
    std::int64_t id_;
  };

  // The account's turn once it comes; nothing when it has not come by `deadline`.
  std::optional<Turn> take(std::int64_t id, std::chrono::steady_clock::time_point deadline);

 private:
  void give_back(std::int64_t id);

  std::mutex mutex_;
  std::condition_variable given_back_;
  std::set<std::int64_t> taken_;
};

}  // namespace voxwell::gateway
