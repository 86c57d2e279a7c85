#include "voxwell/core/sign_in_kinds.h"

#include <array>

namespace voxwell::core {
namespace {

bool non_empty_string(const nlohmann::json& record, const char* key) {
  const auto value = record.find(key);
  return value != record.end() && value->is_string() && !value->get_ref<const std::string&>().empty();
}

}  // namespace

SignInKinds sign_in_kinds(const nlohmann::json& config) {
  SignInKinds kinds;
  if (!config.is_object()) return kinds;
  kinds.institute = non_empty_string(config, "auth_api_url");
  const auto firebase = config.find("firebase");
  if (firebase != config.end() && firebase->is_object()) {
    constexpr std::array required = {"apiKey", "authDomain", "projectId", "appId"};
    kinds.email = true;
    for (const char* key : required) kinds.email = kinds.email && non_empty_string(*firebase, key);
  }
  return kinds;
}

std::string describe_sign_in_kinds(const SignInKinds& kinds) {
  if (kinds.device_profiles()) return "profiles on this device (no identity service, no account gateway)";
  if (kinds.email && kinds.institute) return "e-mail sign-in and institute sign-in";
  return kinds.email ? "e-mail sign-in only (no account gateway)" : "institute sign-in only (no identity service)";
}

}  // namespace voxwell::core
