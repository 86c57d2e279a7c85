#include "account_store.h"

#include "iso_time.h"
#include "progress_merge.h"

namespace voxwell::gateway {
namespace {

constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS institutes(
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL UNIQUE,
  emails TEXT NOT NULL DEFAULT '[]',
  phones TEXT NOT NULL DEFAULT '[]');
CREATE TABLE IF NOT EXISTS accounts(
  id INTEGER PRIMARY KEY,
  login_uid TEXT UNIQUE,
  email TEXT UNIQUE,
  firebase_uid TEXT NOT NULL DEFAULT '',
  name TEXT NOT NULL DEFAULT '',
  phone TEXT NOT NULL DEFAULT '',
  city TEXT NOT NULL DEFAULT '',
  state TEXT NOT NULL DEFAULT '',
  password_hash TEXT,
  institute_id INTEGER REFERENCES institutes(id),
  removed INTEGER NOT NULL DEFAULT 0,
  progress TEXT NOT NULL DEFAULT '',
  created_at INTEGER NOT NULL,
  updated_at INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS sessions(
  token_digest TEXT PRIMARY KEY,
  account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
  expires_at INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS sessions_by_account ON sessions(account_id);
CREATE TABLE IF NOT EXISTS tickets(
  id INTEGER PRIMARY KEY,
  account_id INTEGER REFERENCES accounts(id),
  login_key TEXT NOT NULL,
  contact_email TEXT NOT NULL,
  type TEXT NOT NULL,
  message TEXT NOT NULL,
  app_edition TEXT NOT NULL,
  software_version TEXT NOT NULL,
  created_at INTEGER NOT NULL);
)sql";

constexpr const char* kAccountColumns =
    "id, login_uid, email, firebase_uid, name, phone, city, state, password_hash, institute_id, removed, progress";

Account read_account(const Statement& row) {
  Account account;
  account.id = row.integer(0);
  account.login_uid = row.optional_text(1);
  account.email = row.optional_text(2);
  account.firebase_uid = row.text(3);
  account.name = row.text(4);
  account.phone = row.text(5);
  account.city = row.text(6);
  account.state = row.text(7);
  account.password_hash = row.optional_text(8);
  if (row.optional_text(9)) account.institute_id = row.integer(9);
  account.removed = row.integer(10) != 0;
  account.progress = row.text(11);
  return account;
}

Institute read_institute(const Statement& row) {
  Institute institute;
  institute.id = row.integer(0);
  institute.name = row.text(1);
  institute.emails = nlohmann::json::parse(row.text(2), nullptr, false);
  institute.phones = nlohmann::json::parse(row.text(3), nullptr, false);
  if (!institute.emails.is_array()) institute.emails = nlohmann::json::array();
  if (!institute.phones.is_array()) institute.phones = nlohmann::json::array();
  return institute;
}

std::int64_t now_seconds() { return now_millis() / 1000; }

}  // namespace

AccountStore::AccountStore(const std::string& path) : db_(path) { db_.exec(kSchema); }

template <class Value>
std::optional<Account> AccountStore::find_account(const char* where_column, const Value& value) {
  auto query = db_.prepare(std::string("SELECT ") + kAccountColumns + " FROM accounts WHERE " + where_column + " = ?1");
  query.bind(1, value);
  if (!query.step()) return std::nullopt;
  return read_account(query);
}

std::optional<Account> AccountStore::find_by_email(const std::string& email) {
  std::lock_guard lock(mutex_);
  return find_account("email", email);
}

std::optional<Account> AccountStore::find_by_login_uid(const std::string& login_uid) {
  std::lock_guard lock(mutex_);
  return find_account("login_uid", login_uid);
}

std::optional<Account> AccountStore::find_by_id(std::int64_t id) {
  std::lock_guard lock(mutex_);
  return find_account("id", id);
}

std::optional<Institute> AccountStore::find_institute(std::int64_t id) {
  std::lock_guard lock(mutex_);
  auto query = db_.prepare("SELECT id, name, emails, phones FROM institutes WHERE id = ?1");
  query.bind(1, id);
  if (!query.step()) return std::nullopt;
  return read_institute(query);
}

std::optional<Institute> AccountStore::find_institute(const std::string& name) {
  std::lock_guard lock(mutex_);
  auto query = db_.prepare("SELECT id, name, emails, phones FROM institutes WHERE name = ?1");
  query.bind(1, name);
  if (!query.step()) return std::nullopt;
  return read_institute(query);
}

Account AccountStore::create_email_account(const std::string& email, const std::string& firebase_uid,
                                           const ProfileFields& profile) {
  std::lock_guard lock(mutex_);
  const std::int64_t now = now_seconds();
  // Two sign-ups of one address at once: the second finds the first's account.
  db_.prepare(
         "INSERT INTO accounts(email, firebase_uid, name, phone, city, state, created_at, updated_at) "
         "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?7) ON CONFLICT(email) DO NOTHING")
      .bind(1, email)
      .bind(2, firebase_uid)
      .bind(3, profile.name)
      .bind(4, profile.phone)
      .bind(5, profile.city)
      .bind(6, profile.state)
      .bind(7, now)
      .run();
  return *find_account("email", email);
}

void AccountStore::update_profile(std::int64_t id, const ProfileFields& profile) {
  std::lock_guard lock(mutex_);
  db_.prepare(
         "UPDATE accounts SET name = COALESCE(NULLIF(?2, ''), name), phone = COALESCE(NULLIF(?3, ''), phone), "
         "city = COALESCE(NULLIF(?4, ''), city), state = COALESCE(NULLIF(?5, ''), state), updated_at = ?6 "
         "WHERE id = ?1")
      .bind(1, id)
      .bind(2, profile.name)
      .bind(3, profile.phone)
      .bind(4, profile.city)
      .bind(5, profile.state)
      .bind(6, now_seconds())
      .run();
}

void AccountStore::set_firebase_uid(std::int64_t id, const std::string& firebase_uid) {
  std::lock_guard lock(mutex_);
  db_.prepare("UPDATE accounts SET firebase_uid = ?2 WHERE id = ?1").bind(1, id).bind(2, firebase_uid).run();
}

std::optional<ProgressSnapshot> AccountStore::merge_progress(std::int64_t id, const nlohmann::json& incoming,
                                                             std::size_t max_bytes) {
  std::lock_guard lock(mutex_);
  Transaction transaction(db_);
  auto query = db_.prepare("SELECT progress FROM accounts WHERE id = ?1");
  query.bind(1, id);
  const std::string stored = query.step() ? query.text(0) : std::string();
  const nlohmann::json base = stored.empty() ? nlohmann::json() : nlohmann::json::parse(stored, nullptr, false);
  ProgressSnapshot merged = merge_progress_snapshots(base, incoming);
  const std::string text = progress_snapshot_json(merged).dump();
  if (text.size() > max_bytes) return std::nullopt;
  db_.prepare("UPDATE accounts SET progress = ?2, updated_at = ?3 WHERE id = ?1")
      .bind(1, id)
      .bind(2, text)
      .bind(3, now_seconds())
      .run();
  transaction.commit();
  return merged;
}

void AccountStore::set_password_hash(std::int64_t id, const std::string& hash) {
  std::lock_guard lock(mutex_);
  db_.prepare("UPDATE accounts SET password_hash = ?2, updated_at = ?3 WHERE id = ?1")
      .bind(1, id)
      .bind(2, hash)
      .bind(3, now_seconds())
      .run();
}

bool AccountStore::link_email(std::int64_t id, const std::string& email) {
  std::lock_guard lock(mutex_);
  Transaction transaction(db_);
  auto holder = db_.prepare("SELECT id FROM accounts WHERE email = ?1");
  holder.bind(1, email);
  if (holder.step() && holder.integer(0) != id) return false;
  db_.prepare("UPDATE accounts SET email = ?2, updated_at = ?3 WHERE id = ?1")
      .bind(1, id)
      .bind(2, email)
      .bind(3, now_seconds())
      .run();
  transaction.commit();
  return true;
}

void AccountStore::add_session(const std::string& token_digest, std::int64_t account_id, std::int64_t expires_at,
                               std::int64_t now) {
  std::lock_guard lock(mutex_);
  db_.prepare("DELETE FROM sessions WHERE expires_at <= ?1").bind(1, now).run();
  db_.prepare("INSERT INTO sessions(token_digest, account_id, expires_at) VALUES(?1, ?2, ?3)")
      .bind(1, token_digest)
      .bind(2, account_id)
      .bind(3, expires_at)
      .run();
}

std::optional<std::int64_t> AccountStore::session_account(const std::string& token_digest, std::int64_t now) {
  std::lock_guard lock(mutex_);
  auto query = db_.prepare("SELECT account_id FROM sessions WHERE token_digest = ?1 AND expires_at > ?2");
  query.bind(1, token_digest).bind(2, now);
  if (!query.step()) return std::nullopt;
  return query.integer(0);
}

void AccountStore::end_sessions_except(std::int64_t account_id, const std::string& keep_digest) {
  std::lock_guard lock(mutex_);
  db_.prepare("DELETE FROM sessions WHERE account_id = ?1 AND token_digest <> ?2")
      .bind(1, account_id)
      .bind(2, keep_digest)
      .run();
}

void AccountStore::add_ticket(const NewTicket& ticket) {
  std::lock_guard lock(mutex_);
  db_.prepare(
         "INSERT INTO tickets(account_id, login_key, contact_email, type, message, app_edition, software_version, "
         "created_at) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)")
      .bind(1, ticket.account_id)
      .bind(2, ticket.login_key)
      .bind(3, ticket.contact_email)
      .bind(4, ticket.type)
      .bind(5, ticket.message)
      .bind(6, ticket.app_edition)
      .bind(7, ticket.software_version)
      .bind(8, now_seconds())
      .run();
}

std::vector<Ticket> AccountStore::tickets() {
  std::lock_guard lock(mutex_);
  auto query = db_.prepare("SELECT id, login_key, contact_email, type, message, created_at FROM tickets ORDER BY id");
  std::vector<Ticket> tickets;
  while (query.step()) {
    tickets.push_back({query.integer(0), query.text(1), query.text(2), query.text(3), query.text(4), query.integer(5)});
  }
  return tickets;
}

bool AccountStore::create_institute(const Institute& institute) {
  std::lock_guard lock(mutex_);
  Transaction transaction(db_);
  auto existing = db_.prepare("SELECT 1 FROM institutes WHERE name = ?1");
  existing.bind(1, institute.name);
  if (existing.step()) return false;
  db_.prepare("INSERT INTO institutes(name, emails, phones) VALUES(?1, ?2, ?3)")
      .bind(1, institute.name)
      .bind(2, institute.emails.dump())
      .bind(3, institute.phones.dump())
      .run();
  transaction.commit();
  return true;
}

bool AccountStore::add_login(std::int64_t institute_id, const std::string& login_uid, const std::string& password_hash,
                             const std::string& name, const std::optional<std::string>& email) {
  std::lock_guard lock(mutex_);
  Transaction transaction(db_);
  auto existing = db_.prepare("SELECT 1 FROM accounts WHERE login_uid = ?1 OR (?2 IS NOT NULL AND email = ?2)");
  existing.bind(1, login_uid).bind_optional(2, email);
  if (existing.step()) return false;
  const std::int64_t now = now_seconds();
  db_.prepare(
         "INSERT INTO accounts(login_uid, email, name, password_hash, institute_id, created_at, updated_at) "
         "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?6)")
      .bind(1, login_uid)
      .bind_optional(2, email)
      .bind(3, name)
      .bind(4, password_hash)
      .bind(5, institute_id)
      .bind(6, now)
      .run();
  transaction.commit();
  return true;
}

bool AccountStore::remove_account(const std::string& login_uid_or_email) {
  std::lock_guard lock(mutex_);
  Transaction transaction(db_);
  auto query = db_.prepare("SELECT id FROM accounts WHERE login_uid = ?1 OR email = ?1");
  query.bind(1, login_uid_or_email);
  if (!query.step()) return false;
  const std::int64_t id = query.integer(0);
  db_.prepare("UPDATE accounts SET removed = 1, updated_at = ?2 WHERE id = ?1")
      .bind(1, id)
      .bind(2, now_seconds())
      .run();
  db_.prepare("DELETE FROM sessions WHERE account_id = ?1").bind(1, id).run();
  transaction.commit();
  return true;
}

}  // namespace voxwell::gateway
