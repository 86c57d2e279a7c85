#include "device_accounts.h"

#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>

#include <chrono>
#include <mutex>
#include <system_error>

#include "certificate_source.h"
#include "device_profiles.h"
#include "gateway_actions.h"
#include "gateway_endpoint.h"
#include "identity_token.h"
#include "sqlite_store.h"
#include "voxwell/core/app_identity.h"
#include "voxwell/core/file_search.h"
#include "voxwell/core/json_text.h"
#include "voxwell/core/logging.h"
#include "voxwell/core/runtime_config.h"

namespace voxwell::host {

namespace fs = std::filesystem;

// No identity service is configured, so no identity token can be good: the
// certificate source has no address and the verifier refuses every token
// without reaching for the network.
class DeviceAccounts {
 public:
  explicit DeviceAccounts(const fs::path& folder)
      : store_(std::make_unique<gateway::SqliteStore>((folder / "device-accounts.sqlite").string())),
        certificates_(""),
        verifier_(gateway::IdentitySettings{}, certificates_),
        actions_(*store_, verifier_, gateway::GatewaySettings{}),
        profiles_(*store_, folder / "device-profiles.json") {}

  gateway::Reply answer(const std::string& body, const std::string& token);

 private:
  gateway::Reply device_action(const std::string& action, const nlohmann::json& request);

  std::unique_ptr<gateway::AccountStore> store_;
  gateway::CertificateSource certificates_;
  gateway::IdentityTokenVerifier verifier_;
  gateway::GatewayActions actions_;
  DeviceProfiles profiles_;
};

namespace {

constexpr const char* kLogTarget = "voxwell_lib::device_accounts";
constexpr const char* kGatewayLogTarget = "voxwell_lib::gateway";

// The gateway's code reports through spdlog's default logger, which the
// program's own logging set-up drops; its lines go to the program's log.
class ProgramLogSink final : public spdlog::sinks::base_sink<std::mutex> {
 protected:
  void sink_it_(const spdlog::details::log_msg& message) override {
    const std::string text(message.payload.data(), message.payload.size());
    if (message.level >= spdlog::level::err) {
      core::log_error(kGatewayLogTarget, text);
    } else {
      core::log_info(kGatewayLogTarget, text);
    }
  }
  void flush_() override {}
};

// Named apart from every target: the program's log finds its loggers by
// target name, and must never be handed this one back.
void log_gateway_to_program_log() {
  spdlog::set_default_logger(
      std::make_shared<spdlog::logger>("gateway-inside-program", std::make_shared<ProgramLogSink>()));
}

std::int64_t now_seconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

std::string text_field(const nlohmann::json& record, const char* key) {
  const auto value = record.find(key);
  return value != record.end() && value->is_string() ? value->get<std::string>() : "";
}

}  // namespace

gateway::Reply DeviceAccounts::device_action(const std::string& action, const nlohmann::json& request) {
  if (action == "list_device_profiles") {
    gateway::Reply reply = gateway::success_reply("");
    reply.body["profiles"] = profiles_.list();
    return reply;
  }
  const auto created = profiles_.create(text_field(request, "name"), text_field(request, "password"));
  if (!created) {
    return gateway::failure_reply(400,
                                  "Give the profile a name; a password, if you set one, needs 6 to 128 characters.");
  }
  gateway::Reply reply = gateway::success_reply("Profile created.");
  reply.body["profile"] = *created;
  return reply;
}

gateway::Reply DeviceAccounts::answer(const std::string& body, const std::string& token) {
  const gateway::RequestContext context{token, "this device", now_seconds()};
  // Only what the gateway refuses anyway is left to it: the device actions
  // and a profile's kept password are looked at first.
  nlohmann::json request = nlohmann::json::parse(body, nullptr, /*allow_exceptions=*/false);
  if (!request.is_object()) return gateway::handle_gateway_body(actions_, body, context);
  const std::string action = text_field(request, "action");
  try {
    if (action == "list_device_profiles" || action == "create_device_profile") return device_action(action, request);
    if (action == "login_by_uid" && text_field(request, "password").empty()) {
      if (auto secret = profiles_.kept_secret(text_field(request, "uid"))) {
        request["password"] = *secret;
        return gateway::handle_gateway_body(actions_, request.dump(), context);
      }
    }
    // A learner whose profile had no password sets one without a current one
    // to type; the gateway still checks the session and the kept password.
    if (action == "change_password" && text_field(request, "old_password").empty()) {
      const std::string uid = text_field(request, "uid");
      if (auto secret = profiles_.kept_secret(uid)) {
        request["old_password"] = *secret;
        gateway::Reply reply = gateway::handle_gateway_body(actions_, request.dump(), context);
        if (reply.status == 200) profiles_.forget_secret(uid);
        return reply;
      }
    }
  } catch (const std::exception& error) {
    core::log_error(kLogTarget, std::string(action) + " failed: " + error.what());
    return gateway::failure_reply(500, "The profiles on this computer could not be read. Please retry.");
  }
  return gateway::handle_gateway_body(actions_, body, context);
}

std::optional<fs::path> device_data_folder(std::string_view identifier) {
  if (const auto data = core::environment_value("XDG_DATA_HOME"); data && !data->empty()) {
    return fs::path(*data) / identifier;
  }
  if (const auto home = core::environment_value("HOME"); home && !home->empty()) {
    return fs::path(*home) / ".local" / "share" / identifier;
  }
  return std::nullopt;
}

std::shared_ptr<DeviceAccounts> open_device_accounts(const fs::path& folder) {
  fs::create_directories(folder);
  return std::make_shared<DeviceAccounts>(folder);
}

core::CommandOutcome answer_device_account(DeviceAccounts& accounts, std::string_view arguments_json) {
  const nlohmann::json arguments = nlohmann::json::parse(arguments_json, nullptr, /*allow_exceptions=*/false);
  if (!arguments.is_object() || !arguments.contains("body") || !arguments["body"].is_string()) {
    return core::CommandOutcome::failure("device_account needs body (the request's JSON text)");
  }
  const gateway::Reply reply = accounts.answer(arguments["body"].get<std::string>(), text_field(arguments, "token"));
  return core::serialize({{"status", reply.status}, {"body", reply.body}});
}

void add_device_accounts(core::CommandHooks& hooks, const std::optional<fs::path>& resource_directory) {
  const core::RuntimeConfigChoice choice =
      core::choose_runtime_config(core::runtime_config_search(resource_directory), core::default_runtime_config_json());
  core::log_info(kLogTarget, core::runtime_config_log_line(choice));
  if (!choice.kinds.device_profiles()) return;
  const std::optional<fs::path> folder = device_data_folder(core::app_identity().identifier);
  if (!folder) {
    core::log_error(kLogTarget, "profiles on this device are off: no data folder (neither XDG_DATA_HOME nor HOME)");
    return;
  }
  try {
    log_gateway_to_program_log();
    std::shared_ptr<DeviceAccounts> accounts = open_device_accounts(*folder);
    core::log_info(kLogTarget, "profiles on this device are kept in " + folder->string());
    hooks.device_account = [accounts](std::string_view arguments_json) {
      return answer_device_account(*accounts, arguments_json);
    };
  } catch (const std::exception& error) {
    core::log_error(kLogTarget, std::string("profiles on this device are off: ") + error.what());
  }
}

}  // namespace voxwell::host
