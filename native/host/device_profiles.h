// The profiles of learners on this computer. Each is an institute login of
// one "This device" institute, so signing in, sessions, the sign-in throttle
// and password changes stay the gateway's. A profile made without a password
// gets a random one that the program keeps in device-profiles.json (readable
// by this user only) and presents for it, so the page never holds it.
#pragma once

#include <filesystem>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "account_store.h"

namespace voxwell::host {

inline constexpr const char* kDeviceInstituteName = "This device";

class DeviceProfiles {
 public:
  DeviceProfiles(gateway::AccountStore& store, std::filesystem::path secrets_file);

  // [{login_uid, name, has_password}], oldest first; no secrets.
  nlohmann::json list();
  // The new profile as list() shows it, or nothing when `name` is empty or
  // the password, when given, is too short or too long.
  std::optional<nlohmann::json> create(const std::string& name, const std::string& password);
  // The kept password of a profile made without one; nothing otherwise.
  std::optional<std::string> kept_secret(const std::string& login_uid);
  // The learner has chosen a password of their own: the kept one goes.
  void forget_secret(const std::string& login_uid);

 private:
  std::int64_t device_institute();
  std::string unused_login_id(const std::string& name);
  nlohmann::json read_file() const;
  void write_file(const nlohmann::json& file) const;

  gateway::AccountStore& store_;
  std::filesystem::path file_;
  std::mutex mutex_;
};

}  // namespace voxwell::host
