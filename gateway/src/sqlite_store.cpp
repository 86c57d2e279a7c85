/*
 * Implements the account store over SQLite. Lookups run on pooled read connections borrowed
 * through reader(). Every change is a lambda handed to the single SqliteWriter, whose run()
 * returns only after the batch holding it has committed. The constructor creates the schema and
 * adds later columns on the writer's connection before any other use. Helpers take a Database&, so
 * the same queries serve both kinds of connection. Progress saves read outside the writer and
 * write back only if the row's version is unchanged, and sign-in throttling keeps its counters in
 * sign_in_failures, checked and updated inside one writer job.
 */
#include "sqlite_store.h"

#include "iso_time.h"

namespace voxwell::gateway {
namespace {

// Each statement uses IF NOT EXISTS, so running this on every start leaves an existing file
// untouched. It cannot add a column to a table that already exists, which is why
// add_missing_columns follows it.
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
  progress_version INTEGER NOT NULL DEFAULT 0,
  created_at INTEGER NOT NULL,
  updated_at INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS sessions(
  token_digest TEXT PRIMARY KEY,
  account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
  expires_at INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS sessions_by_account ON sessions(account_id);
CREATE INDEX IF NOT EXISTS sessions_by_expiry ON sessions(expires_at);
CREATE TABLE IF NOT EXISTS sign_in_failures(
  key TEXT PRIMARY KEY,
  failures INTEGER NOT NULL,
  window_start INTEGER NOT NULL,
  last_failure INTEGER NOT NULL,
  locked_until INTEGER NOT NULL,
  expires_at INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS sign_in_failures_by_expiry ON sign_in_failures(expires_at);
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

// read_account reads these by position, 0 to 11, so a column added here must be read there at the
// same index.
constexpr const char* kAccountColumns =
    "id, login_uid, email, firebase_uid, name, phone, city, state, password_hash, institute_id, removed, progress";

// Files made before saves were merged without a lock lack the version column.
void add_missing_columns(Database& db) {
  auto columns = db.prepare("SELECT 1 FROM pragma_table_info('accounts') WHERE name = 'progress_version'");
  if (!columns.step()) db.exec("ALTER TABLE accounts ADD COLUMN progress_version INTEGER NOT NULL DEFAULT 0");
}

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
  // The column is read as an integer only when optional_text yields a value, so institute_id stays
  // unset otherwise.
  if (row.optional_text(9)) account.institute_id = row.integer(9);
  account.removed = row.integer(10) != 0;
  account.progress = row.text(11);
  return account;
}

Institute read_institute(const Statement& row) {
  Institute institute;
  institute.id = row.integer(0);
  institute.name = row.text(1);
  // With a null callback and exceptions off, parse returns a discarded value instead of throwing
  // on bad text. The checks below replace that, or any non-array, with an empty array, so a
  // corrupt cell reads as no contacts.
  institute.emails = nlohmann::json::parse(row.text(2), nullptr, false);
  institute.phones = nlohmann::json::parse(row.text(3), nullptr, false);
  if (!institute.emails.is_array()) institute.emails = nlohmann::json::array();
  if (!institute.phones.is_array()) institute.phones = nlohmann::json::array();
  return institute;
}

// where_column is one of our own column names, never outside text.
template <class Value>
std::optional<Account> find_account(Database& db, const char* where_column, const Value& value) {
  // The column name is joined into the SQL text, so each column gives its own statement, prepared
  // and cached once per connection; the value itself goes through ?1.
  auto query = db.prepare(std::string("SELECT ") + kAccountColumns + " FROM accounts WHERE " + where_column + " = ?1");
  query.bind(1, value);
  if (!query.step()) return std::nullopt;
  return read_account(query);
}

std::optional<Institute> find_institute_where(Database& db, const char* where_column, const auto& value) {
  auto query =
      db.prepare(std::string("SELECT id, name, emails, phones FROM institutes WHERE ") + where_column + " = ?1");
  query.bind(1, value);
  if (!query.step()) return std::nullopt;
  return read_institute(query);
}

// Integer division truncates: 1999 ms gives 1 s.
std::int64_t now_seconds() { return now_millis() / 1000; }

// No row gives nullopt. begin_sign_in_attempt treats that as a fresh ThrottleState, and
// sign_in_succeeded leaves such a key alone.
std::optional<ThrottleState> read_throttle(Database& db, const std::string& key) {
  auto query =
      db.prepare("SELECT failures, window_start, last_failure, locked_until FROM sign_in_failures WHERE key = ?1");
  query.bind(1, key);
  if (!query.step()) return std::nullopt;
  return ThrottleState{static_cast<int>(query.integer(0)), query.integer(1), query.integer(2), query.integer(3)};
}

// Upsert: the first failure inserts the row and later ones overwrite all its fields. expires_at
// comes from throttle_expiry, so the cleanup in begin_sign_in_attempt deletes the row once that
// time has passed.
void write_throttle(Database& db, const ThrottleKey& key, const ThrottleState& state) {
  db.prepare(
        "INSERT INTO sign_in_failures(key, failures, window_start, last_failure, locked_until, expires_at) "
        "VALUES(?1, ?2, ?3, ?4, ?5, ?6) ON CONFLICT(key) DO UPDATE SET failures = ?2, window_start = ?3, "
        "last_failure = ?4, locked_until = ?5, expires_at = ?6")
      .bind(1, key.name)
      .bind(2, static_cast<std::int64_t>(state.failures))
      .bind(3, state.window_start)
      .bind(4, state.last_failure)
      .bind(5, state.locked_until)
      .bind(6, throttle_expiry(state, key.budget))
      .run();
}

}  // namespace

// writer_ is declared after path_, so path_ is set when reader() later opens connections from it.
// The schema goes through connection() before any job is submitted.
SqliteStore::SqliteStore(const std::string& path) : path_(path), writer_(path) {
  writer_.connection().exec(kSchema);
  add_missing_columns(writer_.connection());
}

// A moved-from Reader holds no connection, so only the last owner returns it. Every returned
// connection is kept, so the pool grows to the most readers ever open at once.
SqliteStore::Reader::~Reader() {
  if (!db_) return;
  std::lock_guard lock(store_.readers_mutex_);
  store_.idle_readers_.push_back(std::move(db_));
}

// Reuses the most recently returned connection if there is one. Otherwise it opens a new one
// outside the lock, so a slow open does not hold up other readers.
SqliteStore::Reader SqliteStore::reader() {
  {
    std::lock_guard lock(readers_mutex_);
    if (!idle_readers_.empty()) {
      auto db = std::move(idle_readers_.back());
      idle_readers_.pop_back();
      return Reader(*this, std::move(db));
    }
  }
  return Reader(*this, std::make_unique<Database>(path_));
}

std::optional<Account> SqliteStore::find_by_email(const std::string& email) {
  return find_account(*reader(), "email", email);
}

std::optional<Account> SqliteStore::find_by_login_uid(const std::string& login_uid) {
  return find_account(*reader(), "login_uid", login_uid);
}

std::optional<Account> SqliteStore::find_by_id(std::int64_t id) { return find_account(*reader(), "id", id); }

std::optional<Institute> SqliteStore::find_institute(std::int64_t id) {
  return find_institute_where(*reader(), "id", id);
}

std::optional<Institute> SqliteStore::find_institute(const std::string& name) {
  return find_institute_where(*reader(), "name", name);
}

Account SqliteStore::create_email_account(const std::string& email, const std::string& firebase_uid,
                                          const ProfileFields& profile) {
  return writer_.run([&](Database& db) {
    // Two sign-ups of one address at once: the second finds the first's account.
    db.prepare(
          "INSERT INTO accounts(email, firebase_uid, name, phone, city, state, created_at, updated_at) "
          "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?7) ON CONFLICT(email) DO NOTHING")
        .bind(1, email)
        .bind(2, firebase_uid)
        .bind(3, profile.name)
        .bind(4, profile.phone)
        .bind(5, profile.city)
        .bind(6, profile.state)
        .bind(7, now_seconds())
        .run();
    // This runs on the writer's connection inside the open transaction, so it sees the row just
    // inserted. If the insert was skipped it finds the earlier account, whose profile stays as it
    // was, so the dereference has a row either way.
    return *find_account(db, "email", email);
  });
}

void SqliteStore::update_profile(std::int64_t id, const ProfileFields& profile) {
  writer_.run([&](Database& db) {
    // NULLIF turns an empty field into NULL, and COALESCE then keeps the stored value: a name of
    // "" with a phone of "555" changes only the phone. An unknown id updates nothing and raises no
    // error.
    db.prepare(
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
  });
}

void SqliteStore::set_firebase_uid(std::int64_t id, const std::string& firebase_uid) {
  writer_.run([&](Database& db) {
    db.prepare("UPDATE accounts SET firebase_uid = ?2 WHERE id = ?1").bind(1, id).bind(2, firebase_uid).run();
  });
}

// Optimistic save: the progress and its version are read on a pooled connection and merged with no
// lock held. The result is written only if the version is still the one read.
MergeTry SqliteStore::try_merge_progress(std::int64_t id, const ProgressMerge& merge) {
  std::string stored;
  std::int64_t version = 0;
  {
    // The braces return the read connection to the pool before the writer wait begins.
    auto db = reader();
    auto query = db->prepare("SELECT progress, progress_version FROM accounts WHERE id = ?1");
    query.bind(1, id);
    if (!query.step()) throw StorageError("no account " + std::to_string(id));
    stored = query.text(0);
    version = query.integer(1);
  }
  auto merged = merge(stored);
  // An empty result from merge means there is nothing to save, so a default MergeTry goes back and
  // nothing is written.
  if (!merged) return {};
  const bool written = writer_.run([&](Database& db) {
    db.prepare(
          "UPDATE accounts SET progress = ?2, progress_version = progress_version + 1, updated_at = ?3 "
          "WHERE id = ?1 AND progress_version = ?4")
        .bind(1, id)
        .bind(2, *merged)
        .bind(3, now_seconds())
        .bind(4, version)
        .run();
    // Another save committed in between bumps progress_version, so the WHERE matches no row. For
    // example, this call reads version 4 and another save makes it 5; this update then changes 0
    // rows and the caller learns it was overtaken.
    return db.changes() == 1;
  });
  if (!written) return {.overtaken = true, .stored = std::nullopt};
  // stored carries the text now saved, under a version one higher.
  return {.stored = std::move(merged)};
}

void SqliteStore::set_password_hash(std::int64_t id, const std::string& hash) {
  writer_.run([&](Database& db) {
    db.prepare("UPDATE accounts SET password_hash = ?2, updated_at = ?3 WHERE id = ?1")
        .bind(1, id)
        .bind(2, hash)
        .bind(3, now_seconds())
        .run();
  });
}

bool SqliteStore::link_email(std::int64_t id, const std::string& email) {
  return writer_.run([&](Database& db) {
    auto holder = db.prepare("SELECT id FROM accounts WHERE email = ?1");
    holder.bind(1, email);
    // An address held by another account is refused. The account's own address, or one nobody
    // holds, is written. The check and the write share one writer job, so no other change can come
    // between them.
    if (holder.step() && holder.integer(0) != id) return false;
    db.prepare("UPDATE accounts SET email = ?2, updated_at = ?3 WHERE id = ?1")
        .bind(1, id)
        .bind(2, email)
        .bind(3, now_seconds())
        .run();
    return true;
  });
}

void SqliteStore::add_session(const std::string& token_digest, std::int64_t account_id, std::int64_t expires_at,
                              std::int64_t now) {
  writer_.run([&](Database& db) {
    // Each new session first clears every expired one, of any account, so abandoned tokens do not
    // pile up. The <= here and the > in session_account agree that a session ends at expires_at.
    db.prepare("DELETE FROM sessions WHERE expires_at <= ?1").bind(1, now).run();
    db.prepare("INSERT INTO sessions(token_digest, account_id, expires_at) VALUES(?1, ?2, ?3)")
        .bind(1, token_digest)
        .bind(2, account_id)
        .bind(3, expires_at)
        .run();
  });
}

std::optional<std::int64_t> SqliteStore::session_account(const std::string& token_digest, std::int64_t now) {
  auto db = reader();
  auto query = db->prepare("SELECT account_id FROM sessions WHERE token_digest = ?1 AND expires_at > ?2");
  query.bind(1, token_digest).bind(2, now);
  if (!query.step()) return std::nullopt;
  return query.integer(0);
}

void SqliteStore::end_sessions_except(std::int64_t account_id, const std::string& keep_digest) {
  writer_.run([&](Database& db) {
    // The session named by keep_digest survives; all the account's other sessions end.
    db.prepare("DELETE FROM sessions WHERE account_id = ?1 AND token_digest <> ?2")
        .bind(1, account_id)
        .bind(2, keep_digest)
        .run();
  });
}

std::int64_t SqliteStore::begin_sign_in_attempt(const std::vector<ThrottleKey>& keys, std::int64_t now) {
  // The writer runs one change at a time, so the check and the count are one step.
  return writer_.run([&](Database& db) {
    // Expired counters are dropped first, so a key past its expiry starts fresh.
    db.prepare("DELETE FROM sign_in_failures WHERE expires_at <= ?1").bind(1, now).run();
    std::vector<std::optional<ThrottleState>> states;
    for (const ThrottleKey& key : keys) states.push_back(read_throttle(db, key.name));
    const std::int64_t wait = longest_wait(keys, states, now);
    // If any key still has to wait, the longest wait is returned and nothing is recorded.
    if (wait > 0) return wait;
    // Otherwise the attempt is counted as a failure on every key now; a key seen for the first
    // time starts from a default ThrottleState.
    for (std::size_t i = 0; i < keys.size(); ++i) {
      write_throttle(db, keys[i], with_failure(states[i].value_or(ThrottleState{}), keys[i].budget, now));
    }
    return std::int64_t{0};
  });
}

void SqliteStore::sign_in_succeeded(const std::vector<ThrottleKey>& keys) {
  writer_.run([&](Database& db) {
    for (const ThrottleKey& key : keys) {
      const auto state = read_throttle(db, key.name);
      // Only keys with a stored row are rewritten, with the state after_success gives.
      if (state) write_throttle(db, key, after_success(*state, key));
    }
  });
}

void SqliteStore::add_ticket(const NewTicket& ticket) {
  writer_.run([&](Database& db) {
    db.prepare(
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
  });
}

std::vector<Ticket> SqliteStore::tickets() {
  auto db = reader();
  auto query = db->prepare("SELECT id, login_key, contact_email, type, message, created_at FROM tickets ORDER BY id");
  std::vector<Ticket> tickets;
  // Rows come in id order; each Ticket is built from the six selected columns in the order they
  // are selected.
  while (query.step()) {
    tickets.push_back({query.integer(0), query.text(1), query.text(2), query.text(3), query.text(4), query.integer(5)});
  }
  return tickets;
}

bool SqliteStore::create_institute(const Institute& institute) {
  return writer_.run([&](Database& db) {
    auto existing = db.prepare("SELECT 1 FROM institutes WHERE name = ?1");
    existing.bind(1, institute.name);
    // A taken name returns false instead of raising the UNIQUE error. Inside the writer job
    // nothing can insert between the check and the insert.
    if (existing.step()) return false;
    db.prepare("INSERT INTO institutes(name, emails, phones) VALUES(?1, ?2, ?3)")
        .bind(1, institute.name)
        .bind(2, institute.emails.dump())
        .bind(3, institute.phones.dump())
        .run();
    return true;
  });
}

bool SqliteStore::add_login(std::int64_t institute_id, const std::string& login_uid, const std::string& password_hash,
                            const std::string& name, const std::optional<std::string>& email) {
  return writer_.run([&](Database& db) {
    // When no email is given, ?2 IS NOT NULL makes the email test false, so only login_uid is
    // checked. Otherwise a clash on either refuses the login.
    auto existing = db.prepare("SELECT 1 FROM accounts WHERE login_uid = ?1 OR (?2 IS NOT NULL AND email = ?2)");
    existing.bind(1, login_uid).bind_optional(2, email);
    if (existing.step()) return false;
    db.prepare(
          "INSERT INTO accounts(login_uid, email, name, password_hash, institute_id, created_at, updated_at) "
          "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?6)")
        .bind(1, login_uid)
        .bind_optional(2, email)
        .bind(3, name)
        .bind(4, password_hash)
        .bind(5, institute_id)
        .bind(6, now_seconds())
        .run();
    return true;
  });
}

bool SqliteStore::remove_account(const std::string& login_uid_or_email) {
  return writer_.run([&](Database& db) {
    // One argument is matched against both login_uid and email; the first matching row is the one
    // removed.
    auto query = db.prepare("SELECT id FROM accounts WHERE login_uid = ?1 OR email = ?1");
    query.bind(1, login_uid_or_email);
    if (!query.step()) return false;
    const std::int64_t id = query.integer(0);
    // The row stays, only flagged as removed, so tickets that reference its id still point at it.
    db.prepare("UPDATE accounts SET removed = 1, updated_at = ?2 WHERE id = ?1")
        .bind(1, id)
        .bind(2, now_seconds())
        .run();
    // Deleting its sessions ends every signed-in token at once, in the same transaction as the
    // flag.
    db.prepare("DELETE FROM sessions WHERE account_id = ?1").bind(1, id).run();
    return true;
  });
}

}  // namespace voxwell::gateway
