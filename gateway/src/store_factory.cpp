#include "store_factory.h"

#include "postgres_store.h"
#include "sqlite_store.h"

namespace voxwell::gateway {

std::unique_ptr<AccountStore> open_account_store(const std::string& location) {
  if (location.starts_with("postgresql://") || location.starts_with("postgres://")) {
    return std::make_unique<PostgresStore>(location);
  }
  return std::make_unique<SqliteStore>(location);
}

}  // namespace voxwell::gateway
