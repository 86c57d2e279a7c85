// The gateway's lasting records: institutes with their help-desk contacts,
// learner accounts (e-mail accounts and institute logins) with their progress,
// sign-in sessions and support tickets, in one SQLite file.
#pragma once

#include <cstdint>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "progress_snapshot.h"
#include "sqlite_db.h"

namespace voxwell::gateway {

struct Account {
  std::int64_t id = 0;
  std::optional<std::string> login_uid;  // institute logins only
  std::optional<std::string> email;      // lower case
  std::string firebase_uid, name, phone, city, state;
  std::optional<std::string> password_hash;
  std::optional<std::int64_t> institute_id;
  bool removed = false;
  std::string progress;  // ProgressSnapshot JSON text, empty when none

  bool is_institute_login() const { return login_uid.has_value(); }
};

struct Institute {
  std::int64_t id = 0;
  std::string name;
  nlohmann::json emails = nlohmann::json::array();
  nlohmann::json phones = nlohmann::json::array();
};

struct ProfileFields {
  std::string name, phone, city, state;
};

struct Ticket {
  std::int64_t id = 0;
  std::string login_key, contact_email, type, message;
  std::int64_t created_at = 0;
};

struct NewTicket {
  std::int64_t account_id = 0;
  std::string login_key, contact_email, type, message, app_edition, software_version;
};

class AccountStore {
 public:
  explicit AccountStore(const std::string& path);

  std::optional<Account> find_by_email(const std::string& email);
  std::optional<Account> find_by_login_uid(const std::string& login_uid);
  std::optional<Account> find_by_id(std::int64_t id);
  std::optional<Institute> find_institute(std::int64_t id);
  std::optional<Institute> find_institute(const std::string& name);

  // Creates the account, or returns the one that holds the address already.
  Account create_email_account(const std::string& email, const std::string& firebase_uid, const ProfileFields& profile);
  // Non-empty fields replace the stored ones.
  void update_profile(std::int64_t id, const ProfileFields& profile);
  void set_firebase_uid(std::int64_t id, const std::string& firebase_uid);

  // Merges the incoming snapshot into the stored one in one transaction, so
  // two saves at once never lose each other's attempts. Nothing is stored and
  // nothing is returned when the merged record would exceed max_bytes.
  std::optional<ProgressSnapshot> merge_progress(std::int64_t id, const nlohmann::json& incoming,
                                                 std::size_t max_bytes);

  void set_password_hash(std::int64_t id, const std::string& hash);
  // False when another account already holds the address.
  bool link_email(std::int64_t id, const std::string& email);

  void add_session(const std::string& token_digest, std::int64_t account_id, std::int64_t expires_at, std::int64_t now);
  std::optional<std::int64_t> session_account(const std::string& token_digest, std::int64_t now);
  void end_sessions_except(std::int64_t account_id, const std::string& keep_digest);

  void add_ticket(const NewTicket& ticket);
  std::vector<Ticket> tickets();

  // Administration. Each returns false when the name or Login ID is taken.
  bool create_institute(const Institute& institute);
  bool add_login(std::int64_t institute_id, const std::string& login_uid, const std::string& password_hash,
                 const std::string& name, const std::optional<std::string>& email);
  // Marks the account removed and ends its sessions; false when none matches.
  bool remove_account(const std::string& login_uid_or_email);

 private:
  // where_column is one of our own column names, never outside text.
  template <class Value>
  std::optional<Account> find_account(const char* where_column, const Value& value);

  std::mutex mutex_;
  Database db_;
};

}  // namespace voxwell::gateway
