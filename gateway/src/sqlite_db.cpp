/*
 * Wraps an SQLite connection and its statements. Database opens the file in WAL mode with full
 * sync and foreign keys on, and caches one compiled statement per SQL text. prepare lends out that
 * cached statement and marks it in use, or compiles a private one when the text is already in use.
 * The Statement destructor resets and unbinds a borrowed statement for reuse, or finalises a
 * private one. Failures throw StorageError with SQLite's message.
 */
#include "sqlite_db.h"

#include <sqlite3.h>

#include <utility>

namespace voxwell::gateway {
namespace {

[[noreturn]] void fail(sqlite3* db, std::string_view what) {
  throw StorageError(std::string(what) + ": " + (db ? sqlite3_errmsg(db) : "out of memory"));
}

sqlite3_stmt* compile(sqlite3* db, std::string_view sql, unsigned flags) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), flags, &statement, nullptr) != SQLITE_OK) {
    fail(db, "prepare");
  }
  return statement;
}

}  // namespace

// A non-null in_use marks a borrowed cached statement, and null marks one this Statement owns.
Statement::Statement(sqlite3* db, sqlite3_stmt* statement, bool* in_use)
    : db_(db), statement_(statement), in_use_(in_use) {
  if (in_use_) *in_use_ = true;
}

// The moved-from Statement is left with no statement, so its destructor does nothing and the
// in-use flag is released only once.
Statement::Statement(Statement&& other) noexcept
    : db_(other.db_),
      statement_(std::exchange(other.statement_, nullptr)),
      in_use_(std::exchange(other.in_use_, nullptr)) {}

Statement::~Statement() {
  if (statement_ == nullptr) return;
  if (in_use_ == nullptr) {
    sqlite3_finalize(statement_);
    return;
  }
  // Resetting and clearing bindings lets the next prepare of this text start fresh; clearing the
  // flag last makes it available again.
  sqlite3_reset(statement_);
  sqlite3_clear_bindings(statement_);
  *in_use_ = false;
}

Statement& Statement::bind(int index, std::string_view text) {
  // SQLITE_TRANSIENT makes SQLite copy the text, so the view need not outlive the call.
  if (sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT) != SQLITE_OK) {
    fail(db_, "bind");
  }
  return *this;
}

Statement& Statement::bind(int index, std::int64_t number) {
  if (sqlite3_bind_int64(statement_, index, number) != SQLITE_OK) fail(db_, "bind");
  return *this;
}

Statement& Statement::bind_null(int index) {
  if (sqlite3_bind_null(statement_, index) != SQLITE_OK) fail(db_, "bind");
  return *this;
}

Statement& Statement::bind_optional(int index, const std::optional<std::string>& text) {
  return text ? bind(index, *text) : bind_null(index);
}

// Any result other than a row or done throws, including a busy result once the busy timeout has
// run out.
bool Statement::step() {
  const int rc = sqlite3_step(statement_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  fail(db_, "step");
}

// Steps until done, discarding any rows.
void Statement::run() {
  while (step()) {
  }
}

std::string Statement::text(int column) const { return optional_text(column).value_or(std::string()); }

std::optional<std::string> Statement::optional_text(int column) const {
  // NULL is reported as no value, distinct from an empty string, and the byte count keeps any
  // embedded NUL bytes.
  if (sqlite3_column_type(statement_, column) == SQLITE_NULL) return std::nullopt;
  const auto* bytes = sqlite3_column_text(statement_, column);
  return std::string(reinterpret_cast<const char*>(bytes),
                     static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)));
}

std::int64_t Statement::integer(int column) const { return sqlite3_column_int64(statement_, column); }

Database::Database(const std::string& path) {
  // With NOMUTEX the connection does no locking of its own, so each Database must be used by one
  // thread at a time.
  if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr) !=
      SQLITE_OK) {
    const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
    // A failed open can still leave a handle, so it is closed before throwing.
    sqlite3_close(db_);
    throw StorageError("open " + path + ": " + message);
  }
  // Waits up to 5 seconds on a lock held elsewhere before a statement fails as busy.
  sqlite3_busy_timeout(db_, 5000);
  exec("PRAGMA journal_mode=WAL");
  exec("PRAGMA synchronous=FULL");
  exec("PRAGMA foreign_keys=ON");
}

Database::~Database() {
  for (auto& [sql, prepared] : prepared_) sqlite3_finalize(prepared.statement);
  sqlite3_close(db_);
}

void Database::exec(std::string_view sql) {
  char* message = nullptr;
  if (sqlite3_exec(db_, std::string(sql).c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
    const std::string text = message ? message : "unknown error";
    sqlite3_free(message);
    throw StorageError("exec: " + text);
  }
}

Statement Database::prepare(std::string_view sql) {
  auto it = prepared_.find(sql);
  if (it == prepared_.end()) {
    // Cached statements are compiled as persistent, telling SQLite they will be reused.
    it = prepared_.emplace(std::string(sql), Prepared{compile(db_, sql, SQLITE_PREPARE_PERSISTENT), false}).first;
  }
  // The same text still in use further up the stack gets a statement of its own.
  if (it->second.in_use) return Statement(db_, compile(db_, sql, 0), nullptr);
  return Statement(db_, it->second.statement, &it->second.in_use);
}

int Database::changes() const { return sqlite3_changes(db_); }

}  // namespace voxwell::gateway
