// The gateway's lasting records: institutes with their help-desk contacts,
// learner accounts (e-mail accounts and institute logins) with their progress,
// sign-in sessions, failed sign-in counts and support tickets. Everything
// several gateway instances must agree on lives here, so instances sharing one
// store can serve together.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "login_throttle.h"
#include "storage_error.h"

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

// Given the stored progress text (empty when none), the text to store in its
// place, or nothing to leave it as it is.
using ProgressMerge = std::function<std::optional<std::string>(const std::string& stored)>;

// What one try at a merge came to.
struct MergeTry {
  bool overtaken = false;             // another save landed meanwhile: nothing was stored
  std::optional<std::string> stored;  // else the stored text, or nothing when `merge` refused
};

class AccountStore {
 public:
  virtual ~AccountStore() = default;

  virtual std::optional<Account> find_by_email(const std::string& email) = 0;
  virtual std::optional<Account> find_by_login_uid(const std::string& login_uid) = 0;
  virtual std::optional<Account> find_by_id(std::int64_t id) = 0;
  virtual std::optional<Institute> find_institute(std::int64_t id) = 0;
  virtual std::optional<Institute> find_institute(const std::string& name) = 0;

  // Creates the account, or returns the one that holds the address already.
  virtual Account create_email_account(const std::string& email, const std::string& firebase_uid,
                                       const ProfileFields& profile) = 0;
  // Non-empty fields replace the stored ones.
  virtual void update_profile(std::int64_t id, const ProfileFields& profile) = 0;
  virtual void set_firebase_uid(std::int64_t id, const std::string& firebase_uid) = 0;

  // Runs `merge` on the stored progress with no lock held, then stores its
  // result only if no other save of this account landed meanwhile (else merges
  // again with the newer copy), so concurrent saves never lose each other's
  // attempts and one learner's large merge never holds up another learner.
  // Returns the stored text, or nothing when `merge` refused. An overtaken
  // merge tries again after a short random pause that grows with each loss,
  // until it lands or the next try would start past `deadline` (StoreBusy).
  std::optional<std::string> merge_progress(std::int64_t id, const ProgressMerge& merge,
                                            std::chrono::steady_clock::time_point deadline);

  virtual void set_password_hash(std::int64_t id, const std::string& hash) = 0;
  // False when another account already holds the address.
  virtual bool link_email(std::int64_t id, const std::string& email) = 0;

  virtual void add_session(const std::string& token_digest, std::int64_t account_id, std::int64_t expires_at,
                           std::int64_t now) = 0;
  virtual std::optional<std::int64_t> session_account(const std::string& token_digest, std::int64_t now) = 0;
  virtual void end_sessions_except(std::int64_t account_id, const std::string& keep_digest) = 0;

  // In one step, checks every key and, when none must wait, counts the attempt
  // as a failure under each: concurrent guesses cannot all pass the check
  // before any is counted. Returns the wait in seconds (0: counted, go ahead).
  virtual std::int64_t begin_sign_in_attempt(const std::vector<ThrottleKey>& keys, std::int64_t now) = 0;
  // The counted attempt was a successful sign-in after all.
  virtual void sign_in_succeeded(const std::vector<ThrottleKey>& keys) = 0;

  virtual void add_ticket(const NewTicket& ticket) = 0;
  virtual std::vector<Ticket> tickets() = 0;

  // Administration. Each returns false when the name or Login ID is taken.
  virtual bool create_institute(const Institute& institute) = 0;
  virtual bool add_login(std::int64_t institute_id, const std::string& login_uid, const std::string& password_hash,
                         const std::string& name, const std::optional<std::string>& email) = 0;
  // Marks the account removed and ends its sessions; false when none matches.
  virtual bool remove_account(const std::string& login_uid_or_email) = 0;

 protected:
  // One try of merge_progress: read, merge, and store only if the copy read is still the stored one.
  virtual MergeTry try_merge_progress(std::int64_t id, const ProgressMerge& merge) = 0;
};

}  // namespace voxwell::gateway
