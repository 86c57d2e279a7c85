// The account store in PostgreSQL, for several gateway instances sharing one
// database. Each call takes a connection from a pool (at most one per thread
// that calls at once); a single statement commits on its own, several that
// must hold together share a transaction. PostgreSQL's own group commit makes
// concurrent saves durable together.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "account_store.h"

namespace voxwell::gateway {

class PostgresStore final : public AccountStore {
 public:
  // url: a libpq connection address, postgresql://user@host:port/database.
  explicit PostgresStore(std::string url);
  ~PostgresStore() override;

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
  MergeTry try_merge_progress(std::int64_t id, const ProgressMerge& merge) override;

  class ConnectionPool;

  // Runs `work` on a pooled connection, in a transaction of the given kind,
  // and commits; a connection that broke is dropped rather than returned.
  template <class Transaction, class Work>
  static auto run_in(ConnectionPool& pool, Work&& work);
  // Several statements that must hold together.
  template <class Work>
  auto in_transaction(Work&& work);
  // One statement, committed on its own: a single round trip to the server.
  template <class Work>
  auto in_one_statement(Work&& work);

  std::unique_ptr<ConnectionPool> pool_;
};

}  // namespace voxwell::gateway
