#pragma once

// The runtime configuration file (gateway address and identity-service web
// settings) and the get_runtime_config command's answer built from it.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "voxwell/core/commands.h"
#include "voxwell/core/file_search.h"

namespace voxwell::core {

// VOXWELL_RUNTIME_CONFIG, then runtime_config.json in the resource directory,
// then the development copy in the source tree.
FileSearch runtime_config_search(std::optional<std::filesystem::path> resource_directory);

// Reads the file anew: {"authApiUrl": string or null, "firebase": value or null,
// and "instituteResetUrl" when the file has institute_reset_url as a string},
// or "runtime config not found", "read config: ...", "parse config: ...".
CommandOutcome load_runtime_config(const FileSearch& search);

// A setting of the same file that the native side uses itself: its value when
// it is a string; nothing when there is no readable JSON file or no such string.
std::optional<std::string> runtime_string_setting(const FileSearch& search, std::string_view key);

}  // namespace voxwell::core
