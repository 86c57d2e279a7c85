#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace voxwell::core {

// The SHA-1 of a file's bytes as 40 lower-case hex digits, or nothing when the
// file cannot be read to its end.
std::optional<std::string> file_sha1(const std::filesystem::path& file);

}  // namespace voxwell::core
