// The threads that run requests: checking a password with Argon2id and
// waiting for the store take milliseconds, so they never run on the threads
// that serve connections. The queue is bounded: past it a request is answered
// "busy" at once rather than kept waiting.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace voxwell::gateway {

class WorkerPool {
 public:
  WorkerPool(std::size_t threads, std::size_t max_queued);
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;
  ~WorkerPool();

  // False when max_queued jobs are already waiting.
  bool try_post(std::function<void()> job);
  // Lets the running jobs finish, drops the waiting ones and joins the threads.
  void stop();

 private:
  void loop();

  const std::size_t max_queued_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> queue_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace voxwell::gateway
