/*
 * Chooses where a test's store lives: a SQLite file in the test folder, or a new database on a
 * PostgreSQL server. That server is either the one named by VOXWELL_TEST_POSTGRES, or one this
 * process starts through VOXWELL_POSTGRES_SCRIPT the first time a database is needed and stops at
 * exit.
 */
#include "test_store.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <pqxx/pqxx>
#include <stdexcept>

#include "child_process.h"
#include "sqlite_db.h"

namespace voxwell::gateway::testing {
namespace {

const char* environment(const char* name) {
  const char* value = std::getenv(name);
  // An empty value counts the same as an unset one.
  return value && *value ? value : nullptr;
}

std::string started_folder;

void stop_started_server() { run_program(VOXWELL_POSTGRES_SCRIPT, {"stop", started_folder}, ""); }

// The socket folder of the server the tests use.
const std::string& server_folder() {
  // The static is built once per process, so the server starts at most once; if starting throws,
  // the next call tries again.
  static const std::string folder = [] {
    if (const char* given = environment("VOXWELL_TEST_POSTGRES")) return std::string(given);
    // Under /tmp itself: the server's own user must reach the folder.
    started_folder = "/tmp/voxwell-test-pg-" + std::to_string(getpid());
    std::string errors;
    if (run_program(VOXWELL_POSTGRES_SCRIPT, {"start", started_folder, "--fast"}, "", nullptr, &errors) != 0) {
      throw std::runtime_error("cannot start PostgreSQL for the tests: " + errors);
    }
    std::atexit(stop_started_server);
    return started_folder;
  }();
  return folder;
}

std::string database_url(const std::string& database) {
  // An empty host part with host= naming a folder connects through the Unix socket in that folder.
  return "postgresql://postgres@/" + database + "?host=" + server_folder();
}

}  // namespace

bool testing_postgresql() {
  const char* store = environment("VOXWELL_TEST_STORE");
  return environment("VOXWELL_TEST_POSTGRES") || (store && std::string(store) == "postgresql");
}

std::string test_store_location(const std::filesystem::path& folder) {
  if (!testing_postgresql()) return (folder / "gateway.db").string();
  static std::atomic<int> made{0};
  // Process id plus a counter keeps names apart across processes and calls: process 4242's third
  // database is gateway_4242_2.
  const std::string database = "gateway_" + std::to_string(getpid()) + "_" + std::to_string(made++);
  pqxx::connection admin(database_url("postgres"));
  // CREATE DATABASE cannot run inside a transaction, hence the nontransaction.
  pqxx::nontransaction(admin).exec("CREATE DATABASE " + database);
  return database_url(database);
}

void drop_progress_writes(const std::string& location) {
  // Any location not starting with postgresql: is taken as a SQLite file.
  if (!location.starts_with("postgresql:")) {
    Database(location).exec(
        "CREATE TRIGGER drop_progress_writes BEFORE UPDATE OF progress ON accounts BEGIN SELECT RAISE(IGNORE); END");
    return;
  }
  pqxx::connection db(location);
  // A BEFORE row trigger that returns NULL makes PostgreSQL skip that row's update without an
  // error.
  pqxx::nontransaction(db).exec(
      "CREATE FUNCTION drop_row() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RETURN NULL; END $$; "
      "CREATE TRIGGER drop_progress_writes BEFORE UPDATE OF progress ON accounts "
      "FOR EACH ROW EXECUTE FUNCTION drop_row()");
}

}  // namespace voxwell::gateway::testing
