#pragma once

// The runtime configuration file (gateway address and identity-service web
// settings) and the get_runtime_config command's answer built from it.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "voxwell/core/commands.h"
#include "voxwell/core/file_search.h"
#include "voxwell/core/sign_in_kinds.h"

namespace voxwell::core {

// VOXWELL_RUNTIME_CONFIG, then runtime_config.json in the resource directory,
// then the development copy in the source tree.
FileSearch runtime_config_search(std::optional<std::filesystem::path> resource_directory);

// Reads the file anew: {"authApiUrl": string or null, "firebase": value or null,
// "instituteResetUrl" when the file has institute_reset_url as a string, and
// "deviceAccounts": true when it enables neither kind of server sign-in}, or
// "runtime config not found", "read config: ...", "parse config: ...". With
// `builtin` (the configuration built into the program), no file found answers
// from that instead of failing.
CommandOutcome load_runtime_config(const FileSearch& search, std::optional<std::string_view> builtin = std::nullopt);

// The configuration start-up settles on: the file found, or the built-in one
// when there is none or it cannot be read, and what it enables.
struct RuntimeConfigChoice {
  std::string source;  // the file's path, or why the built-in one is used
  SignInKinds kinds;
};
RuntimeConfigChoice choose_runtime_config(const FileSearch& search, std::string_view builtin);
// One line for the log, naming the source and the sign-in kinds.
std::string runtime_config_log_line(const RuntimeConfigChoice& choice);

// A setting of the same file that the native side uses itself: its value when
// it is a string; nothing when there is no readable JSON file or no such string.
std::optional<std::string> runtime_string_setting(const FileSearch& search, std::string_view key);

}  // namespace voxwell::core
