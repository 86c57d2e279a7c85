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

namespace {

Outcome<nlohmann::json> read_config(const FileSearch& search) {
  using Read = Outcome<nlohmann::json>;
  const std::optional<std::filesystem::path> path = resolve_file(search);
  if (!path) return Read::failure("runtime config not found");

  std::ifstream file(*path, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (!file.is_open() || file.bad()) {
    return Read::failure("read config: cannot read " + path->string() + ": " + std::strerror(errno));
  }
  try {
    return Read::success(nlohmann::json::parse(text));
  } catch (const nlohmann::json::exception& error) {
    return Read::failure(std::string("parse config: ") + error.what());
  }
}

nlohmann::json parse_builtin(std::string_view builtin) {
  return nlohmann::json::parse(builtin, nullptr, /*allow_exceptions=*/false);
}

}  // namespace

CommandOutcome load_runtime_config(const FileSearch& search, std::optional<std::string_view> builtin) {
  const bool found = resolve_file(search).has_value();
  Outcome<nlohmann::json> read =
      found || !builtin ? read_config(search) : Outcome<nlohmann::json>::success(parse_builtin(*builtin));
  if (!read.ok()) return CommandOutcome::failure(read.failure_text());
  const nlohmann::json config = std::move(read).value();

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
  if (sign_in_kinds(config).device_profiles()) answer["deviceAccounts"] = true;
  return serialize(answer);
}

RuntimeConfigChoice choose_runtime_config(const FileSearch& search, std::string_view builtin) {
  const std::optional<std::filesystem::path> path = resolve_file(search);
  if (!path) return {"none found, the built-in one", sign_in_kinds(parse_builtin(builtin))};
  const Outcome<nlohmann::json> read = read_config(search);
  // The page keeps the built-in configuration when the file fails it.
  if (!read.ok()) {
    return {path->string() + " unusable (" + read.failure_text() + "), the built-in one",
            sign_in_kinds(parse_builtin(builtin))};
  }
  return {path->string(), sign_in_kinds(read.value())};
}

std::string runtime_config_log_line(const RuntimeConfigChoice& choice) {
  return "runtime configuration: " + choice.source + "; enables " + describe_sign_in_kinds(choice.kinds);
}

std::optional<std::string> runtime_string_setting(const FileSearch& search, std::string_view key) {
  const Outcome<nlohmann::json> read = read_config(search);
  if (!read.ok() || !read.value().is_object()) return std::nullopt;
  const auto value = read.value().find(key);
  if (value == read.value().end() || !value->is_string()) return std::nullopt;
  return value->get<std::string>();
}

}  // namespace voxwell::core
