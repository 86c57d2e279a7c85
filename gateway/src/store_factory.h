// The store a location names: the gateway program opens either kind; the
// program's own profiles on this computer use the SQLite store alone.
#pragma once

#include <memory>
#include <string>

#include "account_store.h"

namespace voxwell::gateway {

// A SQLite file path, or a postgresql:// (or postgres://) connection address.
std::unique_ptr<AccountStore> open_account_store(const std::string& location);

}  // namespace voxwell::gateway
