#include "browser_host.h"

#include <httplib.h>

#include <exception>
#include <variant>

#include "accept_loop.h"
#include "browser_launcher.h"
#include "host_options.h"
#include "http_routes.h"
#include "invoke_endpoint.h"
#include "launch_token.h"
#include "outcome_waiter.h"
#include "page_injection.h"
#include "request_guard.h"
#include "stop_signals.h"
#include "device_accounts.h"
#include "voxwell/core/app_identity.h"
#include "voxwell/core/commands.h"
#include "voxwell/core/logging.h"
#include "voxwell/core/model_download.h"
#include "voxwell/core/runtime_config.h"
#include "voxwell/core/transcription.h"

namespace voxwell::host {
namespace {

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;
constexpr const char* kLoopback = "127.0.0.1";

core::CommandHooks command_hooks(const std::optional<std::filesystem::path>& resource_directory) {
  core::CommandHooks hooks{
      .transcribe = core::whisper_transcriber(resource_directory),
      .frontend_log = core::log_frontend_message,
      .runtime_config = [resource_directory] {
        return core::load_runtime_config(core::runtime_config_search(resource_directory),
                                         core::default_runtime_config_json());
      },
      .model_setup = core::host_model_setup(resource_directory),
  };
  add_device_accounts(hooks, resource_directory);
  return hooks;
}

std::optional<std::uint16_t> bind_loopback(httplib::Server& server, std::uint16_t port) {
  if (port == 0) {
    const int bound = server.bind_to_any_port(kLoopback);
    if (bound <= 0) return std::nullopt;
    return static_cast<std::uint16_t>(bound);
  }
  if (!server.bind_to_port(kLoopback, port)) return std::nullopt;
  return port;
}

std::string start_script(const RequestGuard& guard) {
  const core::AppIdentity& identity = core::app_identity();
  return page_start_script(core::page_load_script(identity.edition, core::default_runtime_config_json()),
                           guard.token());
}

std::string start_url(std::uint16_t port) {
  const core::AppIdentity& identity = core::app_identity();
  return "http://" + std::string(kLoopback) + ":" + std::to_string(port) + "/" +
         core::start_address(identity.edition, identity.version);
}

// Tells the user (or the script that started us) where the UI is.
void announce(const std::string& url, bool open_browser, std::ostream& out, std::ostream& err) {
  out << url << std::endl;
  if (!open_browser) return;
  if (const std::optional<std::string> failure = open_in_default_browser(url)) {
    err << "voxwell serve: " << *failure << "\n";
  }
}

int serve(const HostOptions& options, const std::optional<std::filesystem::path>& resource_directory,
          std::ostream& out, std::ostream& err) {
  const StopSignals stop_signals;
  // The same log as the desktop window's, so the UI's reports land in one place.
  const core::AppIdentity& identity = core::app_identity();
  core::install_logging(core::log_directory_for(identity.identifier), identity.display_name);
  const core::CommandTable commands(command_hooks(resource_directory));
  OutcomeWaiter waiter;
  const InvokeEndpoint invoke(commands, waiter);

  httplib::Server server;
  configure_connections(server);
  const std::optional<std::uint16_t> port = bind_loopback(server, options.port);
  if (!port) {
    err << "voxwell serve: cannot listen on " << kLoopback << ":" << options.port << "\n";
    return kExitFailed;
  }
  const RequestGuard guard(*port, make_launch_token());
  const HostSite site{guard, invoke, start_script(guard)};
  install_routes(server, site);

  const AcceptLoop accept_loop(server, waiter, [&stop_signals] { stop_signals.wake(); });
  announce(start_url(*port), options.open_browser, out, err);
  stop_signals.wait();
  if (!accept_loop.serving()) {
    err << "voxwell serve: the server stopped accepting connections\n";
    return kExitFailed;
  }
  return kExitOk;
}

}  // namespace

int run_browser_host_command(std::span<const std::string_view> args,
                             std::optional<std::filesystem::path> resource_directory, std::ostream& out,
                             std::ostream& err) {
  const ParsedOptions parsed = parse_host_options(args);
  if (std::holds_alternative<HelpRequested>(parsed)) {
    out << kHostUsage;
    return kExitOk;
  }
  if (const auto* usage_error = std::get_if<UsageError>(&parsed)) {
    err << "voxwell serve: " << usage_error->text << "\n" << kHostUsage;
    return kExitUsage;
  }
  try {
    return serve(std::get<HostOptions>(parsed), resource_directory, out, err);
  } catch (const std::exception& error) {
    err << "voxwell serve: " << error.what() << "\n";
    return kExitFailed;
  }
}

}  // namespace voxwell::host
