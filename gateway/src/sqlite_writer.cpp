/*
 * Runs one writer thread that takes up to kMaxBatch queued jobs at a time and commits them in one
 * IMMEDIATE transaction. A second thread copies the log back into the database each second.
 * Callers block in submit until their job's promise is set. mutex_ guards queue_ and stopping_,
 * and the destructor sets stopping_ and joins both threads.
 */
#include "sqlite_writer.h"

#include <chrono>
#include <vector>

namespace voxwell::gateway {
namespace {

// Bounds one transaction, so the first change of a long queue is not kept
// waiting for the last.
constexpr std::size_t kMaxBatch = 256;
constexpr std::chrono::seconds kCheckpointInterval{1};

}  // namespace

SqliteWriter::SqliteWriter(const std::string& path) : db_(path), checkpoints_(path) {
  // Turns off automatic checkpoints on this connection, leaving all copying to checkpoint_loop.
  db_.exec("PRAGMA wal_autocheckpoint=0");
  thread_ = std::thread([this] { loop(); });
  checkpoint_thread_ = std::thread([this] { checkpoint_loop(); });
}

SqliteWriter::~SqliteWriter() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  checkpoint_wake_.notify_one();
  thread_.join();
  checkpoint_thread_.join();
}

void SqliteWriter::checkpoint_loop() {
  std::unique_lock lock(mutex_);
  // The predicate makes wait_for return true only once stopping_ is set. On a time-out it returns
  // false and a checkpoint runs with the lock released.
  while (!checkpoint_wake_.wait_for(lock, kCheckpointInterval, [this] { return stopping_; })) {
    lock.unlock();
    try {
      // Passive: copies what it can without waiting for, or holding up, any reader or writer.
      checkpoints_.exec("PRAGMA wal_checkpoint(PASSIVE)");
    } catch (const StorageError&) {
      // Busy with another process's checkpoint: the next round catches up.
    }
    lock.lock();
  }
}

void SqliteWriter::submit(std::function<void(Database&)> change) {
  Job job{std::move(change), {}};
  auto done = job.done.get_future();
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(&job);
  }
  wake_.notify_one();
  // The Job lives in this stack frame. Blocking here until its promise is set keeps the pointer in
  // queue_ valid.
  done.get();
}

void SqliteWriter::loop() {
  std::deque<Job*> batch;
  while (true) {
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      // Waking to an empty queue means stopping_ is set; jobs still queued are committed before
      // the thread exits.
      if (queue_.empty()) return;
      while (!queue_.empty() && batch.size() < kMaxBatch) {
        batch.push_back(queue_.front());
        queue_.pop_front();
      }
    }
    commit_batch(batch);
    batch.clear();
  }
}

void SqliteWriter::commit_batch(std::deque<Job*>& batch) {
  std::vector<std::exception_ptr> failures(batch.size());
  try {
    db_.exec("BEGIN IMMEDIATE");
    for (std::size_t i = 0; i < batch.size(); ++i) {
      db_.exec("SAVEPOINT change");
      try {
        batch[i]->change(db_);
        db_.exec("RELEASE change");
      } catch (...) {
        failures[i] = std::current_exception();
        // Undoes only this change and drops the savepoint, so the transaction goes on with the
        // others.
        db_.exec("ROLLBACK TO change");
        db_.exec("RELEASE change");
      }
    }
    db_.exec("COMMIT");
  } catch (...) {
    const auto failure = std::current_exception();
    try {
      db_.exec("ROLLBACK");
    } catch (const StorageError&) {
      // No transaction was left open.
    }
    // If BEGIN or COMMIT fails, every job in the batch gets that exception, even jobs whose own
    // change succeeded.
    for (Job* job : batch) job->done.set_exception(failure);
    return;
  }
  for (std::size_t i = 0; i < batch.size(); ++i) {
    if (failures[i]) {
      batch[i]->done.set_exception(failures[i]);
    } else {
      batch[i]->done.set_value();
    }
  }
}

}  // namespace voxwell::gateway
