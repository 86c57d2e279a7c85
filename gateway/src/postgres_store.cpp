/*
 * Keeps accounts, institutes, sessions, sign-in throttle rows and support tickets in PostgreSQL
 * through libpqxx. Each public method hands a lambda to in_one_statement or in_transaction, which
 * run it through run_in on a connection borrowed from ConnectionPool, commit, and give the
 * connection back. Database errors surface as StorageError, except unique violations, which pass
 * through unchanged. The constructor creates the schema under an advisory lock before the store is
 * used. Throttle rows are read and written only through lock_throttle_rows and write_throttle,
 * inside one transaction.
 */
#include "postgres_store.h"

#include <algorithm>
#include <mutex>
#include <pqxx/pqxx>

#include "iso_time.h"

namespace voxwell::gateway {
namespace {

// Taken by whichever instance sets the schema up first; the others wait, then
// find every table there.
constexpr long long kSchemaLock = 0x566f7877656c6c;

// All times are BIGINT seconds. login_uid and email are UNIQUE but nullable, and PostgreSQL lets
// many rows hold NULL in a UNIQUE column, so an account can carry just one of the two.
// progress_version counts progress writes for try_merge_progress, and deleting an account deletes
// its sessions by cascade.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS institutes(
  id BIGSERIAL PRIMARY KEY,
  name TEXT NOT NULL UNIQUE,
  emails TEXT NOT NULL DEFAULT '[]',
  phones TEXT NOT NULL DEFAULT '[]');
CREATE TABLE IF NOT EXISTS accounts(
  id BIGSERIAL PRIMARY KEY,
  login_uid TEXT UNIQUE,
  email TEXT UNIQUE,
  firebase_uid TEXT NOT NULL DEFAULT '',
  name TEXT NOT NULL DEFAULT '',
  phone TEXT NOT NULL DEFAULT '',
  city TEXT NOT NULL DEFAULT '',
  state TEXT NOT NULL DEFAULT '',
  password_hash TEXT,
  institute_id BIGINT REFERENCES institutes(id),
  removed BOOLEAN NOT NULL DEFAULT FALSE,
  progress TEXT NOT NULL DEFAULT '',
  progress_version BIGINT NOT NULL DEFAULT 0,
  created_at BIGINT NOT NULL,
  updated_at BIGINT NOT NULL);
CREATE TABLE IF NOT EXISTS sessions(
  token_digest TEXT PRIMARY KEY,
  account_id BIGINT NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
  expires_at BIGINT NOT NULL);
CREATE INDEX IF NOT EXISTS sessions_by_account ON sessions(account_id);
CREATE INDEX IF NOT EXISTS sessions_by_expiry ON sessions(expires_at);
CREATE TABLE IF NOT EXISTS sign_in_failures(
  key TEXT PRIMARY KEY,
  failures INTEGER NOT NULL,
  window_start BIGINT NOT NULL,
  last_failure BIGINT NOT NULL,
  locked_until BIGINT NOT NULL,
  expires_at BIGINT NOT NULL);
CREATE INDEX IF NOT EXISTS sign_in_failures_by_expiry ON sign_in_failures(expires_at);
CREATE TABLE IF NOT EXISTS tickets(
  id BIGSERIAL PRIMARY KEY,
  account_id BIGINT REFERENCES accounts(id),
  login_key TEXT NOT NULL,
  contact_email TEXT NOT NULL,
  type TEXT NOT NULL,
  message TEXT NOT NULL,
  app_edition TEXT NOT NULL,
  software_version TEXT NOT NULL,
  created_at BIGINT NOT NULL);
)sql";

// Ends in WHERE so each caller appends its own condition; the column order is the one read_account
// indexes by, so the two must change together.
constexpr const char* kAccountColumns =
    "SELECT id, login_uid, email, firebase_uid, name, phone, city, state, password_hash, institute_id, removed, "
    "progress FROM accounts WHERE ";

// Maps SQL NULL to std::nullopt, so a missing value stays distinct from an empty string.
std::optional<std::string> optional_text(const pqxx::field& field) {
  if (field.is_null()) return std::nullopt;
  return field.as<std::string>();
}

// Columns are read by position, matching kAccountColumns; institute_id stays unset when the column
// is NULL.
Account read_account(const pqxx::row& row) {
  Account account;
  account.id = row[0].as<std::int64_t>();
  account.login_uid = optional_text(row[1]);
  account.email = optional_text(row[2]);
  account.firebase_uid = row[3].as<std::string>();
  account.name = row[4].as<std::string>();
  account.phone = row[5].as<std::string>();
  account.city = row[6].as<std::string>();
  account.state = row[7].as<std::string>();
  account.password_hash = optional_text(row[8]);
  if (!row[9].is_null()) account.institute_id = row[9].as<std::int64_t>();
  account.removed = row[10].as<bool>();
  account.progress = row[11].as<std::string>();
  return account;
}

std::optional<Account> first_account(const pqxx::result& result) {
  if (result.empty()) return std::nullopt;
  return read_account(result[0]);
}

// Emails and phones are stored as JSON text. Parsing with exceptions off turns malformed text into
// a discarded value instead of throwing, and the is_array checks replace that, or any valid
// non-array such as {}, with an empty array, so a bad row reads as an institute with no contacts.
std::optional<Institute> first_institute(const pqxx::result& result) {
  if (result.empty()) return std::nullopt;
  Institute institute;
  institute.id = result[0][0].as<std::int64_t>();
  institute.name = result[0][1].as<std::string>();
  institute.emails = nlohmann::json::parse(result[0][2].as<std::string>(), nullptr, false);
  institute.phones = nlohmann::json::parse(result[0][3].as<std::string>(), nullptr, false);
  if (!institute.emails.is_array()) institute.emails = nlohmann::json::array();
  if (!institute.phones.is_array()) institute.phones = nlohmann::json::array();
  return institute;
}

// Row timestamps are whole seconds, while now_millis gives milliseconds: 12345678 ms becomes
// 12345.
std::int64_t now_seconds() { return now_millis() / 1000; }

// The row of every key, created empty when missing, locked for this transaction
// in one order, so two attempts sharing keys never wait on each other in a cycle.
std::vector<ThrottleState> lock_throttle_rows(pqxx::transaction_base& work, std::vector<const ThrottleKey*>& keys) {
  // Sorting by name gives every transaction the same lock order. The sort reorders the caller's
  // vector, which is why it is taken by reference: the returned states[i] belongs to keys[i] in
  // that sorted order, so callers must index their own reordered vector.
  std::sort(keys.begin(), keys.end(), [](const ThrottleKey* a, const ThrottleKey* b) { return a->name < b->name; });
  std::vector<ThrottleState> states;
  // DO UPDATE rather than DO NOTHING: a no-op update of an existing row still returns it through
  // RETURNING and row-locks it, while DO NOTHING would return no row for a key that already
  // exists.
  for (const ThrottleKey* key : keys) {
    // One statement finds or makes the row and locks it, whatever other attempts do meanwhile.
    const auto row = work.exec_params1(
        "INSERT INTO sign_in_failures(key, failures, window_start, last_failure, locked_until, expires_at) "
        "VALUES($1, 0, 0, 0, 0, 0) ON CONFLICT(key) DO UPDATE SET key = EXCLUDED.key "
        "RETURNING failures, window_start, last_failure, locked_until",
        key->name);
    // A new row comes back as all zeros, with expires_at 0 as well, so unless write_throttle later
    // stores a state for it, the next begin_sign_in_attempt's cleanup deletes it.
    states.push_back(
        {row[0].as<int>(), row[1].as<std::int64_t>(), row[2].as<std::int64_t>(), row[3].as<std::int64_t>()});
  }
  return states;
}

// Only updates, so the row must already exist, which lock_throttle_rows ensures earlier in the
// same transaction; expires_at comes from throttle_expiry on the new state and the key's budget.
void write_throttle(pqxx::transaction_base& work, const ThrottleKey& key, const ThrottleState& state) {
  work.exec_params(
      "UPDATE sign_in_failures SET failures = $2, window_start = $3, last_failure = $4, locked_until = $5, "
      "expires_at = $6 WHERE key = $1",
      key.name, state.failures, state.window_start, state.last_failure, state.locked_until,
      throttle_expiry(state, key.budget));
}

}  // namespace

// Open connections kept for reuse; one is opened whenever none is free.
class PostgresStore::ConnectionPool {
 public:
  explicit ConnectionPool(std::string url) : url_(std::move(url)) {}

  // Hands out the most recently returned connection first. A pooled connection whose is_open is
  // false is dropped and the next one is tried; the lock is released before a new one is opened,
  // so a slow connect does not hold up other threads.
  std::unique_ptr<pqxx::connection> take() {
    {
      std::lock_guard lock(mutex_);
      while (!idle_.empty()) {
        auto connection = std::move(idle_.back());
        idle_.pop_back();
        if (connection->is_open()) return connection;
      }
    }
    // A failure to open becomes StorageError, the same type run_in raises for a connection lost in
    // the middle of work.
    try {
      return std::make_unique<pqxx::connection>(url_);
    } catch (const pqxx::broken_connection& error) {
      throw StorageError(std::string("cannot reach the database: ") + error.what());
    }
  }

  // No check here: a connection that closed while idle is caught by the is_open test in take
  // instead.
  void give_back(std::unique_ptr<pqxx::connection> connection) {
    std::lock_guard lock(mutex_);
    idle_.push_back(std::move(connection));
  }

 private:
  const std::string url_;
  std::mutex mutex_;
  // Guarded by mutex_; take pops from the back and give_back pushes there.
  std::vector<std::unique_ptr<pqxx::connection>> idle_;
};

template <class Transaction, class Work>
auto PostgresStore::run_in(ConnectionPool& pool, Work&& work) {
  // The connection stays owned by this frame until it is given back, so one that is not returned
  // is closed when the frame ends.
  auto connection = pool.take();
  try {
    // The transaction lives inside the try block, so on any exception it is destroyed, aborting
    // whatever was uncommitted, before a handler gives the connection back to the pool.
    Transaction transaction(*connection);
    if constexpr (std::is_void_v<std::invoke_result_t<Work, pqxx::transaction_base&>>) {
      work(transaction);
      // Commit comes before give_back, so a pooled connection never carries an open transaction;
      // the separate void branch exists because a void result cannot be stored in a variable.
      transaction.commit();
      pool.give_back(std::move(connection));
    } else {
      auto result = work(transaction);
      transaction.commit();
      pool.give_back(std::move(connection));
      return result;
    }
  } catch (const pqxx::broken_connection& error) {
    throw StorageError(std::string("database connection lost: ") + error.what());
  } catch (const pqxx::unique_violation&) {
    pool.give_back(std::move(connection));
    throw;
  } catch (const pqxx::sql_error& error) {
    pool.give_back(std::move(connection));
    throw StorageError(std::string("database: ") + error.what());
  }
}

template <class Work>
auto PostgresStore::in_transaction(Work&& work) {
  return run_in<pqxx::work>(*pool_, std::forward<Work>(work));
}

template <class Work>
auto PostgresStore::in_one_statement(Work&& work) {
  return run_in<pqxx::nontransaction>(*pool_, std::forward<Work>(work));
}

PostgresStore::PostgresStore(std::string url) : pool_(std::make_unique<ConnectionPool>(std::move(url))) {
  // The advisory lock is held until this transaction commits, so a second instance starting at the
  // same time blocks here and runs its IF NOT EXISTS statements only after the first has made
  // every table.
  in_transaction([](pqxx::transaction_base& work) {
    work.exec_params("SELECT pg_advisory_xact_lock($1)", kSchemaLock);
    // kSchema holds several statements and no parameters, so it goes through exec, not
    // exec_params.
    work.exec(kSchema);
  });
}

PostgresStore::~PostgresStore() = default;

std::optional<Account> PostgresStore::find_by_email(const std::string& email) {
  return in_one_statement([&](pqxx::transaction_base& work) {
    // The email is bound as $1; only the fixed column text is concatenated into the SQL.
    return first_account(work.exec_params(std::string(kAccountColumns) + "email = $1", email));
  });
}

std::optional<Account> PostgresStore::find_by_login_uid(const std::string& login_uid) {
  return in_one_statement([&](pqxx::transaction_base& work) {
    return first_account(work.exec_params(std::string(kAccountColumns) + "login_uid = $1", login_uid));
  });
}

std::optional<Account> PostgresStore::find_by_id(std::int64_t id) {
  return in_one_statement([&](pqxx::transaction_base& work) {
    return first_account(work.exec_params(std::string(kAccountColumns) + "id = $1", id));
  });
}

std::optional<Institute> PostgresStore::find_institute(std::int64_t id) {
  return in_one_statement([&](pqxx::transaction_base& work) {
    return first_institute(work.exec_params("SELECT id, name, emails, phones FROM institutes WHERE id = $1", id));
  });
}

std::optional<Institute> PostgresStore::find_institute(const std::string& name) {
  return in_one_statement([&](pqxx::transaction_base& work) {
    return first_institute(work.exec_params("SELECT id, name, emails, phones FROM institutes WHERE name = $1", name));
  });
}

Account PostgresStore::create_email_account(const std::string& email, const std::string& firebase_uid,
                                            const ProfileFields& profile) {
  return in_transaction([&](pqxx::transaction_base& work) {
    // Two sign-ups of one address at once: the second finds the first's account.
    work.exec_params(
        "INSERT INTO accounts(email, firebase_uid, name, phone, city, state, created_at, updated_at) "
        "VALUES($1, $2, $3, $4, $5, $6, $7, $7) ON CONFLICT(email) DO NOTHING",
        email, firebase_uid, profile.name, profile.phone, profile.city, profile.state, now_seconds());
    // The row exists after the insert either way. An account that already existed is returned as
    // stored, without this call's firebase_uid or profile; created_at and updated_at of a new row
    // both take $7.
    return *first_account(work.exec_params(std::string(kAccountColumns) + "email = $1", email));
  });
}

void PostgresStore::update_profile(std::int64_t id, const ProfileFields& profile) {
  in_one_statement([&](pqxx::transaction_base& work) {
    // NULLIF turns an empty field into NULL and COALESCE then keeps the stored value, so only
    // non-empty fields change: with name empty and city set, only city and updated_at are written.
    // A field cannot be cleared to empty this way.
    work.exec_params(
        "UPDATE accounts SET name = COALESCE(NULLIF($2, ''), name), phone = COALESCE(NULLIF($3, ''), phone), "
        "city = COALESCE(NULLIF($4, ''), city), state = COALESCE(NULLIF($5, ''), state), updated_at = $6 "
        "WHERE id = $1",
        id, profile.name, profile.phone, profile.city, profile.state, now_seconds());
  });
}

void PostgresStore::set_firebase_uid(std::int64_t id, const std::string& firebase_uid) {
  in_one_statement([&](pqxx::transaction_base& work) {
    work.exec_params("UPDATE accounts SET firebase_uid = $2 WHERE id = $1", id, firebase_uid);
  });
}

// Optimistic write in two separate statements, with no transaction or lock held while merge runs:
// the version read first guards the update, and the connection goes back to the pool in between.
MergeTry PostgresStore::try_merge_progress(std::int64_t id, const ProgressMerge& merge) {
  const auto read = in_one_statement([&](pqxx::transaction_base& work) {
    const auto rows = work.exec_params("SELECT progress, progress_version FROM accounts WHERE id = $1", id);
    // A missing account is an error here, not an empty result.
    if (rows.empty()) throw StorageError("no account " + std::to_string(id));
    return std::pair(rows[0][0].as<std::string>(), rows[0][1].as<std::int64_t>());
  });
  const std::int64_t version = read.second;
  auto merged = merge(read.first);
  if (!merged) return {};
  const bool written = in_one_statement([&](pqxx::transaction_base& work) {
    const auto changed = work.exec_params(
        "UPDATE accounts SET progress = $2, progress_version = progress_version + 1, updated_at = $3 "
        "WHERE id = $1 AND progress_version = $4",
        id, *merged, now_seconds(), version);
    // Matches only if nobody wrote since the read: read version 4, another writer bumps it to 5,
    // then WHERE progress_version = 4 changes no rows and this try reports overtaken with nothing
    // stored.
    return changed.affected_rows() == 1;
  });
  if (!written) return {.overtaken = true, .stored = std::nullopt};
  return {.stored = std::move(merged)};
}

void PostgresStore::set_password_hash(std::int64_t id, const std::string& hash) {
  in_one_statement([&](pqxx::transaction_base& work) {
    work.exec_params("UPDATE accounts SET password_hash = $2, updated_at = $3 WHERE id = $1", id, hash, now_seconds());
  });
}

bool PostgresStore::link_email(std::int64_t id, const std::string& email) {
  try {
    // Returns false if another account holds the address or no account has this id, since both
    // leave zero rows changed; relinking an account's own address succeeds because the check
    // excludes id $1.
    return in_one_statement([&](pqxx::transaction_base& work) {
      const auto changed = work.exec_params(
          "UPDATE accounts SET email = $2, updated_at = $3 WHERE id = $1 "
          "AND NOT EXISTS (SELECT 1 FROM accounts WHERE email = $2 AND id <> $1)",
          id, email, now_seconds());
      return changed.affected_rows() == 1;
    });
  } catch (const pqxx::unique_violation&) {
    // Another account took the address between the check and the update.
    return false;
  }
}

void PostgresStore::add_session(const std::string& token_digest, std::int64_t account_id, std::int64_t expires_at,
                                std::int64_t now) {
  in_transaction([&](pqxx::transaction_base& work) {
    // Expired sessions of every account are purged on each new session, in the same transaction as
    // the insert; a duplicate digest raises unique_violation out of this call.
    work.exec_params("DELETE FROM sessions WHERE expires_at <= $1", now);
    work.exec_params("INSERT INTO sessions(token_digest, account_id, expires_at) VALUES($1, $2, $3)", token_digest,
                     account_id, expires_at);
  });
}

std::optional<std::int64_t> PostgresStore::session_account(const std::string& token_digest, std::int64_t now) {
  return in_one_statement([&](pqxx::transaction_base& work) -> std::optional<std::int64_t> {
    // Strictly later than now, the counterpart of the <= in add_session's purge, so a session
    // expiring exactly at now is already invalid.
    const auto rows = work.exec_params("SELECT account_id FROM sessions WHERE token_digest = $1 AND expires_at > $2",
                                       token_digest, now);
    if (rows.empty()) return std::nullopt;
    return rows[0][0].as<std::int64_t>();
  });
}

void PostgresStore::end_sessions_except(std::int64_t account_id, const std::string& keep_digest) {
  in_one_statement([&](pqxx::transaction_base& work) {
    // Keeps only keep_digest; a digest that matches no session ends them all.
    work.exec_params("DELETE FROM sessions WHERE account_id = $1 AND token_digest <> $2", account_id, keep_digest);
  });
}

std::int64_t PostgresStore::begin_sign_in_attempt(const std::vector<ThrottleKey>& keys, std::int64_t now) {
  return in_transaction([&](pqxx::transaction_base& work) {
    // Stale rows are cleared first, including rows left at expires_at 0 by earlier calls that
    // returned before writing.
    work.exec_params("DELETE FROM sign_in_failures WHERE expires_at <= $1", now);
    std::vector<const ThrottleKey*> ordered;
    // Pointers let lock_throttle_rows sort without copying keys; after the call, ordered is sorted
    // and lines up with states.
    for (const ThrottleKey& key : keys) ordered.push_back(&key);
    const std::vector<ThrottleState> states = lock_throttle_rows(work, ordered);
    std::int64_t wait = 0;
    for (std::size_t i = 0; i < ordered.size(); ++i) {
      // The longest wait among the keys decides: waits of 0 and 30 give 30.
      wait = std::max(wait, throttle_wait(states[i], ordered[i]->budget, now));
    }
    // A refused attempt still commits, but adds no failure to any key.
    if (wait > 0) return wait;
    // An allowed attempt is counted as a failure up front, while the rows are still locked, so
    // parallel attempts on the same keys each see the count left by the one before;
    // sign_in_succeeded later replaces these states through after_success.
    for (std::size_t i = 0; i < ordered.size(); ++i) {
      write_throttle(work, *ordered[i], with_failure(states[i], ordered[i]->budget, now));
    }
    return std::int64_t{0};
  });
}

// Locks the same rows in the same sorted order as begin_sign_in_attempt, so a success and a
// concurrent attempt on shared keys cannot deadlock.
void PostgresStore::sign_in_succeeded(const std::vector<ThrottleKey>& keys) {
  in_transaction([&](pqxx::transaction_base& work) {
    std::vector<const ThrottleKey*> ordered;
    for (const ThrottleKey& key : keys) ordered.push_back(&key);
    const std::vector<ThrottleState> states = lock_throttle_rows(work, ordered);
    for (std::size_t i = 0; i < ordered.size(); ++i) {
      write_throttle(work, *ordered[i], after_success(states[i], *ordered[i]));
    }
  });
}

void PostgresStore::add_ticket(const NewTicket& ticket) {
  in_one_statement([&](pqxx::transaction_base& work) {
    work.exec_params(
        "INSERT INTO tickets(account_id, login_key, contact_email, type, message, app_edition, software_version, "
        "created_at) VALUES($1, $2, $3, $4, $5, $6, $7, $8)",
        ticket.account_id, ticket.login_key, ticket.contact_email, ticket.type, ticket.message, ticket.app_edition,
        ticket.software_version, now_seconds());
  });
}

std::vector<Ticket> PostgresStore::tickets() {
  return in_one_statement([&](pqxx::transaction_base& work) {
    std::vector<Ticket> tickets;
    // ORDER BY id gives a stable listing, lowest id first.
    for (const auto& row :
         work.exec("SELECT id, login_key, contact_email, type, message, created_at FROM tickets ORDER BY id")) {
      tickets.push_back({row[0].as<std::int64_t>(), row[1].as<std::string>(), row[2].as<std::string>(),
                         row[3].as<std::string>(), row[4].as<std::string>(), row[5].as<std::int64_t>()});
    }
    return tickets;
  });
}

// Returns false when the name is taken; the arrays are stored as dump() text, which
// first_institute parses back.
bool PostgresStore::create_institute(const Institute& institute) {
  return in_one_statement([&](pqxx::transaction_base& work) {
    const auto inserted =
        work.exec_params("INSERT INTO institutes(name, emails, phones) VALUES($1, $2, $3) ON CONFLICT(name) DO NOTHING",
                         institute.name, institute.emails.dump(), institute.phones.dump());
    return inserted.affected_rows() == 1;
  });
}

bool PostgresStore::add_login(std::int64_t institute_id, const std::string& login_uid, const std::string& password_hash,
                              const std::string& name, const std::optional<std::string>& email) {
  return in_one_statement([&](pqxx::transaction_base& work) {
    // NOT EXISTS refuses a login_uid or email already on any account, removed ones included. ON
    // CONFLICT DO NOTHING covers a concurrent insert that passed the same check, so both cases
    // return false instead of throwing. An email of nullopt or "" is stored as NULL, which no
    // unique check matches.
    const auto inserted = work.exec_params(
        "INSERT INTO accounts(login_uid, email, name, password_hash, institute_id, created_at, updated_at) "
        "SELECT $1, NULLIF($2, ''), $3, $4, $5, $6, $6 "
        "WHERE NOT EXISTS (SELECT 1 FROM accounts WHERE login_uid = $1 OR email = NULLIF($2, '')) "
        "ON CONFLICT DO NOTHING",
        login_uid, email.value_or(""), name, password_hash, institute_id, now_seconds());
    return inserted.affected_rows() == 1;
  });
}

bool PostgresStore::remove_account(const std::string& login_uid_or_email) {
  return in_transaction([&](pqxx::transaction_base& work) {
    // Removal only flags the row, so its login_uid and email stay taken for add_login and
    // link_email; the session delete shares the transaction, so the flag and the sign-out commit
    // together.
    const auto removed = work.exec_params(
        "UPDATE accounts SET removed = TRUE, updated_at = $2 WHERE login_uid = $1 OR email = $1 RETURNING id",
        login_uid_or_email, now_seconds());
    if (removed.empty()) return false;
    work.exec_params("DELETE FROM sessions WHERE account_id = $1", removed[0][0].as<std::int64_t>());
    return true;
  });
}

}  // namespace voxwell::gateway
