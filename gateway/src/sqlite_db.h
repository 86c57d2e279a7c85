// A thin owner of one SQLite connection and its prepared statements. Every
// value reaches SQL through a bound parameter, never through the SQL text.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "storage_error.h"

struct sqlite3;
struct sqlite3_stmt;

namespace voxwell::gateway {

class Statement {
 public:
  // Borrows a statement the connection keeps prepared, or owns a fresh one.
  Statement(sqlite3* db, sqlite3_stmt* statement, bool* in_use);
  Statement(Statement&&) noexcept;
  Statement& operator=(Statement&&) = delete;
  ~Statement();

  Statement& bind(int index, std::string_view text);
  Statement& bind(int index, std::int64_t number);
  Statement& bind_null(int index);
  Statement& bind_optional(int index, const std::optional<std::string>& text);

  // True while a row is available; false once the statement is done.
  bool step();
  void run();

  std::string text(int column) const;
  std::optional<std::string> optional_text(int column) const;
  std::int64_t integer(int column) const;

 private:
  sqlite3* db_;
  sqlite3_stmt* statement_ = nullptr;
  bool* in_use_ = nullptr;  // the connection's flag for a borrowed statement; null when owned
};

class Database {
 public:
  // Opens (creating if needed) with write-ahead logging, full syncs, foreign
  // keys and a busy time-out, so a crash loses no committed change and two
  // processes (server and admin command) can share the file.
  explicit Database(const std::string& path);
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;
  ~Database();

  void exec(std::string_view sql);
  // Statements are prepared once per connection and kept.
  Statement prepare(std::string_view sql);
  int changes() const;

 private:
  struct Prepared {
    sqlite3_stmt* statement = nullptr;
    bool in_use = false;
  };
  sqlite3* db_ = nullptr;
  std::map<std::string, Prepared, std::less<>> prepared_;
};

}  // namespace voxwell::gateway
