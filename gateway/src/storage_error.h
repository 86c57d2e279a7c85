#pragma once

#include <stdexcept>

namespace voxwell::gateway {

// The store could not be read or written; the request fails with a retryable 500.
class StorageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The store works, but the change could not be made by the request's deadline:
// other changes to the same record kept coming first. The request is answered
// 503 with a time to send it again, as when the server is busy.
class StoreBusy : public StorageError {
 public:
  using StorageError::StorageError;
};

}  // namespace voxwell::gateway
