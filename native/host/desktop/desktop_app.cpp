#include "desktop_app.h"

#include <gtk/gtk.h>

#include <iostream>

#include "app_scheme.h"
#include "automation.h"
#include "bridge.h"
#include "glib_ptr.h"
#include "host_log.h"
#include "main_window.h"
#include "user_scripts.h"
#include "device_accounts.h"
#include "voxwell/core/app_identity.h"
#include "voxwell/core/commands.h"
#include "voxwell/core/file_search.h"
#include "voxwell/core/logging.h"
#include "voxwell/core/model_download.h"
#include "voxwell/core/runtime_config.h"
#include "voxwell/core/transcription.h"
#include "web_context.h"

namespace voxwell::desktop {
namespace {

struct Host {
  const core::AppIdentity& identity;
  core::CommandTable commands;
  GObjectPtr<WebKitWebContext> context;
};

core::CommandHooks command_hooks(std::optional<std::filesystem::path> resource_directory) {
  core::CommandHooks hooks{
      .transcribe = core::whisper_transcriber(resource_directory),
      .frontend_log = core::log_frontend_message,
      .runtime_config =
          [resource_directory] {
            return core::load_runtime_config(core::runtime_config_search(resource_directory),
                                             core::default_runtime_config_json());
          },
      .model_setup = core::host_model_setup(resource_directory),
  };
  host::add_device_accounts(hooks, resource_directory);
  return hooks;
}

WebKitUserContentManager* page_content(const Host& host) {
  WebKitUserContentManager* content = webkit_user_content_manager_new();
  add_document_start_script(
      content, core::page_load_script(host.identity.edition, core::default_runtime_config_json()));
  install_bridge(content, host.commands);
  return content;
}

// Switches for tests and tooling: on only when set to exactly "1".
bool switched_on(const char* variable) { return core::environment_value(variable) == "1"; }

void on_activate(GtkApplication* app, gpointer data) {
  auto& host = *static_cast<Host*>(data);
  host.context.reset(create_web_context(host.identity.identifier));
  const GObjectPtr<WebKitUserContentManager> content(page_content(host));
  const bool automated = switched_on("VOXWELL_ALLOW_AUTOMATION");
  WebKitWebView* view = create_app_view(
      host.context.get(), content.get(),
      {.controlled_by_automation = automated, .mock_capture = switched_on("VOXWELL_MOCK_CAPTURE")});
  if (automated) allow_automation(host.context.get(), view, host.identity);
  open_main_window(app, view, host.identity.display_name);
  const std::string start = app_uri(core::start_address(host.identity.edition, host.identity.version));
  webkit_web_view_load_uri(view, start.c_str());
}

int fail_to_start(const char* reason) {
  core::log_error(kLogTarget, reason);
  std::cerr << "error while running Voxwell\n";
  return 1;
}

}  // namespace

int run_desktop_app(int argc, char** argv, std::optional<std::filesystem::path> resource_directory) {
  const core::AppIdentity& identity = core::app_identity();
  core::install_logging(core::log_directory_for(identity.identifier), identity.display_name);
  Host host{identity, core::CommandTable(command_hooks(std::move(resource_directory))), nullptr};

  g_set_prgname(identity.identifier.c_str());
  g_set_application_name(identity.display_name.c_str());
  if (!gtk_init_check(&argc, &argv)) return fail_to_start("cannot open a display");

  // Not unique: every launch is a process with a window of its own, which is
  // also what WebKitWebDriver expects of the program it starts.
  const GObjectPtr<GtkApplication> app(gtk_application_new(identity.identifier.c_str(), G_APPLICATION_NON_UNIQUE));
  g_signal_connect(app.get(), "activate", G_CALLBACK(on_activate), &host);
  // Arguments were for GTK (and the driver's --automation); the application
  // itself opens no files.
  char* program_only[] = {argv[0], nullptr};
  const int status = g_application_run(G_APPLICATION(app.get()), 1, program_only);
  return status == 0 ? 0 : fail_to_start("the application did not run");
}

}  // namespace voxwell::desktop
