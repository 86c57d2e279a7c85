// Where the store-backed tests keep their records. By default a SQLite file in
// the test's folder. With VOXWELL_TEST_POSTGRES naming the socket folder of a
// running server (ctest starts one for the whole run), a fresh database on it;
// with VOXWELL_TEST_STORE=postgresql alone, on a server started for this process.
#pragma once

#include <filesystem>
#include <string>

namespace voxwell::gateway::testing {

bool testing_postgresql();

// A location for open_account_store or the program's --db.
std::string test_store_location(const std::filesystem::path& folder);

// From now on the store at `location` drops every write of progress, as it
// would look to a save if another device's save always landed first.
void drop_progress_writes(const std::string& location);

}  // namespace voxwell::gateway::testing
