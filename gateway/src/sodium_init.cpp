/*
 * Starts libsodium once; a failed start is remembered, so every later call throws.
 */
#include "sodium_init.h"

#include <sodium.h>

#include <stdexcept>

namespace voxwell::gateway {

void ensure_sodium() {
  static const bool ready = sodium_init() >= 0;
  if (!ready) throw std::runtime_error("libsodium could not start");
}

}  // namespace voxwell::gateway
