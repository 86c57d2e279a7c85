// The account store in one SQLite file (write-ahead log, full syncs): reads
// on a small pool of connections, all writes through one group-committing
// writer.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "account_store.h"
#include "sqlite_writer.h"

namespace voxwell::gateway {

// path_ is kept so that more read connections can be opened on demand.
class SqliteStore final : public AccountStore {
 public:
  explicit SqliteStore(const std::string& path);

  std::optional<Account> find_by_email(const std::string& email) override;
  std::optional<Account> find_by_login_uid(const std::string& login_uid) override;
  std::optional<Account> find_by_id(std::int64_t id) override;
  std::optional<Institute> find_institute(std::int64_t id) override;
  std::optional<Institute> find_institute(const std::string& name) override;
  Account create_email_account(const std::string& email, const std::string& firebase_uid,
                               const ProfileFields& profile) override;
  void update_profile(std::int64_t id, const ProfileFields& profile) override;
  void set_firebase_uid(std::int64_t id, const std::string& firebase_uid) override;
  void set_password_hash(std::int64_t id, const std::string& hash) override;
  bool link_email(std::int64_t id, const std::string& email) override;
  void add_session(const std::string& token_digest, std::int64_t account_id, std::int64_t expires_at,
                   std::int64_t now) override;
  std::optional<std::int64_t> session_account(const std::string& token_digest, std::int64_t now) override;
  void end_sessions_except(std::int64_t account_id, const std::string& keep_digest) override;
  std::int64_t begin_sign_in_attempt(const std::vector<ThrottleKey>& keys, std::int64_t now) override;
  void sign_in_succeeded(const std::vector<ThrottleKey>& keys) override;
  void add_ticket(const NewTicket& ticket) override;
  std::vector<Ticket> tickets() override;
  bool create_institute(const Institute& institute) override;
  bool add_login(std::int64_t institute_id, const std::string& login_uid, const std::string& password_hash,
                 const std::string& name, const std::optional<std::string>& email) override;
  bool remove_account(const std::string& login_uid_or_email) override;

 private:
  // Private here, but still an override: callers reach it through the AccountStore interface.
  MergeTry try_merge_progress(std::int64_t id, const ProgressMerge& merge) override;

  // A read connection for the caller's use, returned to the pool afterwards.
  class Reader {
   public:
    // Holds one pooled connection for a scope, and the store must outlive it.
    Reader(SqliteStore& store, std::unique_ptr<Database> db) : store_(store), db_(std::move(db)) {}
    // Moving leaves the source's db_ null, which lets its destructor skip the return.
    Reader(Reader&&) = default;
    ~Reader();
    Database& operator*() { return *db_; }
    Database* operator->() { return db_.get(); }

   private:
    SqliteStore& store_;
    std::unique_ptr<Database> db_;
  };
  Reader reader();

  std::string path_;
  // Constructed after path_ and owns the only connection that writes.
  SqliteWriter writer_;
  // Guards idle_readers_ only; reads themselves run without it.
  std::mutex readers_mutex_;
  // Connections not lent out, all opened on path_ and reused last in, first out.
  std::vector<std::unique_ptr<Database>> idle_readers_;
};

}  // namespace voxwell::gateway
