#pragma once

#include <stdexcept>

namespace voxwell::gateway {

// The store could not be read or written; the request fails with a retryable 500.
class StorageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace voxwell::gateway
