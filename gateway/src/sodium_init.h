#pragma once

namespace voxwell::gateway {

// Initialises libsodium once; throws when the library cannot start.
void ensure_sodium();

}  // namespace voxwell::gateway
