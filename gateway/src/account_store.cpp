#include "account_store.h"

#include <algorithm>
#include <random>
#include <thread>

namespace voxwell::gateway {
namespace {

using Clock = std::chrono::steady_clock;

// Saves that overtook one another would mostly meet again if each tried again
// at once; random pauses that double with each loss spread them out.
constexpr std::chrono::microseconds kFirstPause{2'000};
constexpr std::chrono::microseconds kLongestPause{256'000};

std::chrono::microseconds pause_after(int losses) {
  thread_local std::minstd_rand random{std::random_device{}()};
  const auto ceiling = std::min<std::chrono::microseconds>(kLongestPause, kFirstPause * (1 << std::min(losses, 16)));
  return std::chrono::microseconds(std::uniform_int_distribution<std::int64_t>(0, ceiling.count())(random));
}

}  // namespace

std::optional<std::string> AccountStore::merge_progress(std::int64_t id, const ProgressMerge& merge,
                                                        Clock::time_point deadline) {
  for (int losses = 0;; ++losses) {
    MergeTry attempt = try_merge_progress(id, merge);
    if (!attempt.overtaken) return std::move(attempt.stored);
    const auto pause = pause_after(losses);
    if (Clock::now() + pause >= deadline) {
      throw StoreBusy("progress of account " + std::to_string(id) + " kept changing until the request's deadline (" +
                      std::to_string(losses + 1) + " tries)");
    }
    std::this_thread::sleep_for(pause);
  }
}

}  // namespace voxwell::gateway
