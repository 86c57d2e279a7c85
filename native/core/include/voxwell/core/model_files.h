#pragma once

// Where the speech model may be. Two files are accepted: the quantised base
// model a deployment may ship with the program, and the unquantised base
// model the program downloads itself, whose checksum the recogniser's own
// source tree publishes (no published checksum exists for the quantised one).

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace voxwell::core {

inline constexpr const char* kModelFileName = "ggml-base.en-q5_1.bin";
inline constexpr const char* kDownloadedModelFileName = "ggml-base.en.bin";

struct ModelSearch {
  // VOXWELL_WHISPER_MODEL: a path to the model file itself.
  std::optional<std::string> environment_value;
  // Folders in the order they are tried; in each, kModelFileName first, then
  // kDownloadedModelFileName.
  std::vector<std::filesystem::path> folders;
};

// The learner's own models folder, where the program installs what it
// downloads (an installed program cannot write beside itself):
// $XDG_DATA_HOME/<identifier>/models, or ~/.local/share/<identifier>/models.
std::optional<std::filesystem::path> user_models_folder(std::string_view identifier);

// VOXWELL_WHISPER_MODEL, then models/ in the resource directory, then the
// learner's models folder of this build's identifier, then models/ of the
// source tree (development builds only).
ModelSearch model_search(const std::optional<std::filesystem::path>& resource_directory);

// The first candidate that names an existing regular file. A variable that is
// empty, not UTF-8 or names no regular file is skipped.
std::optional<std::filesystem::path> resolve_model(const ModelSearch& search);

}  // namespace voxwell::core
