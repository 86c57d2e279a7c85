// Every change to the SQLite file goes through one writer thread, which runs
// all changes waiting at that moment in one transaction (each in a savepoint
// of its own, so one failing change does not undo the others) and reports
// them done only once that transaction is on disk. A commit costs a disk sync
// of several milliseconds; sharing it is what lets many learners save at once
// with full durability. Copying the write-ahead log back into the database
// (a checkpoint, with syncs of its own) happens on another thread once a
// second, so no commit ever waits for one.
#pragma once

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <type_traits>

#include "sqlite_db.h"

namespace voxwell::gateway {

class SqliteWriter {
 public:
  explicit SqliteWriter(const std::string& path);
  SqliteWriter(const SqliteWriter&) = delete;
  SqliteWriter& operator=(const SqliteWriter&) = delete;
  // Finishes every change already handed over.
  ~SqliteWriter();

  // Runs `change` on the writer's connection and returns its result once it is
  // durable; an exception thrown by `change`, or a failed commit, is rethrown here.
  template <class Change>
  auto run(Change&& change) -> std::invoke_result_t<Change, Database&> {
    using Result = std::invoke_result_t<Change, Database&>;
    if constexpr (std::is_void_v<Result>) {
      submit([&](Database& db) { change(db); });
    } else {
      std::optional<Result> result;
      submit([&](Database& db) { result.emplace(change(db)); });
      return std::move(*result);
    }
  }

  // The connection, for setting the schema up before any other use.
  Database& connection() { return db_; }

 private:
  struct Job {
    std::function<void(Database&)> change;
    std::promise<void> done;
  };
  void submit(std::function<void(Database&)> change);
  void loop();
  void commit_batch(std::deque<Job*>& batch);
  void checkpoint_loop();

  Database db_;
  Database checkpoints_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable checkpoint_wake_;  // only ever woken to stop
  std::deque<Job*> queue_;
  bool stopping_ = false;
  std::thread thread_;
  std::thread checkpoint_thread_;
};

}  // namespace voxwell::gateway
