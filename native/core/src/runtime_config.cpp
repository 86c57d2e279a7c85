#include "voxwell/core/runtime_config.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

#include "voxwell/core/json_text.h"

namespace voxwell::core {

FileSearch runtime_config_search(std::optional<std::filesystem::path> resource_directory) {
  FileSearch search;
  search.environment_value = environment_value("VOXWELL_RUNTIME_CONFIG");
  if (resource_directory) search.installed = *resource_directory / "runtime_config.json";
  search.development = VOXWELL_DEVELOPMENT_CONFIG;
  return search;
}

CommandOutcome load_runtime_config(const FileSearch& search) {
  const std::optional<std::filesystem::path> path = resolve_file(search);
  if (!path) return CommandOutcome::failure("runtime config not found");

  std::ifstream file(*path, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (!file.is_open() || file.bad()) {
    return CommandOutcome::failure("read config: cannot read " + path->string() + ": " + std::strerror(errno));
  }
  nlohmann::json config;
  try {
    config = nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& error) {
    return CommandOutcome::failure(std::string("parse config: ") + error.what());
  }

  // The UI reads the gateway address in camel case; anything but a string means
  // "no gateway configured".
  nlohmann::ordered_json answer;
  const auto address = config.is_object() ? config.find("auth_api_url") : config.end();
  answer["authApiUrl"] = address != config.end() && address->is_string() ? *address : nlohmann::json();
  const auto firebase = config.is_object() ? config.find("firebase") : config.end();
  answer["firebase"] = firebase != config.end() ? *firebase : nlohmann::json();
  // The institute password-reset page is passed on only when configured.
  const auto reset_page = config.is_object() ? config.find("institute_reset_url") : config.end();
  if (reset_page != config.end() && reset_page->is_string()) answer["instituteResetUrl"] = *reset_page;
  return serialize(answer);
}

}  // namespace voxwell::core
