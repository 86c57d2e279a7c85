#include "device_profiles.h"

#include <cctype>
#include <fstream>
#include <iterator>
#include <system_error>

#include "password_hash.h"
#include "session_token.h"

namespace voxwell::host {
namespace {

namespace fs = std::filesystem;

// Short enough to read out to a teacher; the number that makes it unique follows.
constexpr std::size_t kLoginIdStemLength = 12;
constexpr std::size_t kMaxProfileNameLength = 120;

std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// The letters and digits of the name, upper-cased; "LEARNER" for a name
// written wholly in another script.
std::string login_id_stem(const std::string& name) {
  std::string stem;
  for (const unsigned char c : name) {
    if (std::isalnum(c) && c < 0x80 && stem.size() < kLoginIdStemLength) stem += static_cast<char>(std::toupper(c));
  }
  return stem.empty() ? "LEARNER" : stem;
}

}  // namespace

DeviceProfiles::DeviceProfiles(gateway::AccountStore& store, fs::path secrets_file)
    : store_(store), file_(std::move(secrets_file)) {}

nlohmann::json DeviceProfiles::read_file() const {
  std::ifstream in(file_, std::ios::binary);
  if (!in) return {{"profiles", nlohmann::json::array()}};
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  nlohmann::json file = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (!file.is_object() || !file.contains("profiles") || !file["profiles"].is_array()) {
    throw std::runtime_error("the list of profiles on this device cannot be read: " + file_.string());
  }
  return file;
}

// Written beside and renamed over, so a crash never leaves half a list; only
// this user may read it, since it holds the kept passwords.
void DeviceProfiles::write_file(const nlohmann::json& file) const {
  const fs::path next = file_.string() + ".next";
  {
    std::ofstream out(next, std::ios::binary | std::ios::trunc);
    fs::permissions(next, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace);
    out << file.dump(2);
    if (!out.flush()) throw std::runtime_error("cannot write " + next.string());
  }
  fs::rename(next, file_);
}

std::int64_t DeviceProfiles::device_institute() {
  if (auto found = store_.find_institute(kDeviceInstituteName)) return found->id;
  gateway::Institute institute;
  institute.name = kDeviceInstituteName;
  store_.create_institute(institute);
  return store_.find_institute(kDeviceInstituteName).value().id;
}

std::string DeviceProfiles::unused_login_id(const std::string& name) {
  const std::string stem = login_id_stem(name);
  if (!store_.find_by_login_uid(stem)) return stem;
  for (int number = 2;; ++number) {
    std::string candidate = stem + std::to_string(number);
    if (!store_.find_by_login_uid(candidate)) return candidate;
  }
}

nlohmann::json DeviceProfiles::list() {
  const std::lock_guard lock(mutex_);
  nlohmann::json shown = nlohmann::json::array();
  const nlohmann::json file = read_file();
  for (const auto& entry : file["profiles"]) {
    const std::string login_uid = entry.value("login_uid", "");
    // The name as the learner last saved it on the dashboard.
    const auto account = store_.find_by_login_uid(login_uid);
    if (!account || account->removed) continue;
    shown.push_back({{"login_uid", login_uid}, {"name", account->name}, {"has_password", !entry.contains("secret")}});
  }
  return shown;
}

std::optional<nlohmann::json> DeviceProfiles::create(const std::string& raw_name, const std::string& password) {
  const std::string name = trimmed(raw_name);
  if (name.empty() || name.size() > kMaxProfileNameLength) return std::nullopt;
  if (!password.empty() &&
      (password.size() < gateway::kMinPasswordLength || password.size() > gateway::kMaxPasswordLength)) {
    return std::nullopt;
  }
  const std::lock_guard lock(mutex_);
  nlohmann::json file = read_file();
  const std::string secret = password.empty() ? gateway::new_session_token() : password;
  const std::int64_t institute = device_institute();
  std::string login_uid = unused_login_id(name);
  while (!store_.add_login(institute, login_uid, gateway::hash_password(secret), name, std::nullopt)) {
    login_uid = unused_login_id(name);
  }
  nlohmann::json entry = {{"login_uid", login_uid}};
  if (password.empty()) entry["secret"] = secret;
  file["profiles"].push_back(entry);
  write_file(file);
  return nlohmann::json{{"login_uid", login_uid}, {"name", name}, {"has_password", !password.empty()}};
}

std::optional<std::string> DeviceProfiles::kept_secret(const std::string& login_uid) {
  const std::lock_guard lock(mutex_);
  const nlohmann::json file = read_file();
  for (const auto& entry : file["profiles"]) {
    if (entry.value("login_uid", "") == login_uid && entry.contains("secret"))
      return entry["secret"].get<std::string>();
  }
  return std::nullopt;
}

void DeviceProfiles::forget_secret(const std::string& login_uid) {
  const std::lock_guard lock(mutex_);
  nlohmann::json file = read_file();
  for (auto& entry : file["profiles"]) {
    if (entry.value("login_uid", "") == login_uid) entry.erase("secret");
  }
  write_file(file);
}

}  // namespace voxwell::host
