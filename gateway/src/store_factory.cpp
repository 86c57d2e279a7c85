#include "account_store.h"
#include "sqlite_store.h"

namespace voxwell::gateway {

std::unique_ptr<AccountStore> open_account_store(const std::string& location) {
  return std::make_unique<SqliteStore>(location);
}

}  // namespace voxwell::gateway
