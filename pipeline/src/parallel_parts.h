#pragma once

// Runs part(0) .. part(count - 1) at once: the first on the calling thread, the
// others on threads of their own (or here, one after another, when no thread
// can be had). Returns when all are done; the first failure is thrown again.

#include <cstddef>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

namespace voxwell::pipeline {

template <typename Part>
void run_parts(std::size_t count, const Part& part) {
  std::vector<std::exception_ptr> failures(count);
  const auto guarded = [&](std::size_t index) {
    try {
      part(index);
    } catch (...) {
      failures[index] = std::current_exception();
    }
  };
  {
    std::vector<std::jthread> helpers;
    std::size_t index = 1;
    try {
      for (; index < count; ++index) helpers.emplace_back(guarded, index);
    } catch (const std::system_error&) {
      for (; index < count; ++index) guarded(index);
    }
    if (count > 0) guarded(0);
  }
  for (const std::exception_ptr& failure : failures) {
    if (failure) std::rethrow_exception(failure);
  }
}

}  // namespace voxwell::pipeline
