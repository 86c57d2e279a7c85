#include "voxwell/core/model_files.h"

#include "voxwell/core/app_identity.h"
#include "voxwell/core/file_search.h"

namespace voxwell::core {
namespace {

namespace fs = std::filesystem;

bool names_regular_file(const fs::path& path) {
  std::error_code error;
  return fs::is_regular_file(path, error);
}

}  // namespace

std::optional<fs::path> user_models_folder(std::string_view identifier) {
  if (const auto data = environment_value("XDG_DATA_HOME"); data && !data->empty()) {
    return fs::path(*data) / identifier / "models";
  }
  if (const auto home = environment_value("HOME"); home && !home->empty()) {
    return fs::path(*home) / ".local" / "share" / identifier / "models";
  }
  return std::nullopt;
}

ModelSearch model_search(const std::optional<fs::path>& resource_directory) {
  ModelSearch search;
  search.environment_value = environment_value("VOXWELL_WHISPER_MODEL");
  if (resource_directory) search.folders.push_back(*resource_directory / "models");
  if (auto user = user_models_folder(app_identity().identifier)) search.folders.push_back(std::move(*user));
  search.folders.emplace_back(VOXWELL_DEVELOPMENT_MODELS);
  return search;
}

std::optional<fs::path> resolve_model(const ModelSearch& search) {
  if (auto chosen = resolve_file({search.environment_value, std::nullopt, fs::path()})) return chosen;
  for (const fs::path& folder : search.folders) {
    for (const char* name : {kModelFileName, kDownloadedModelFileName}) {
      if (names_regular_file(folder / name)) return folder / name;
    }
  }
  return std::nullopt;
}

}  // namespace voxwell::core
