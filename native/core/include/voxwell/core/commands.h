#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "voxwell/core/model_setup.h"
#include "voxwell/core/outcome.h"
#include "voxwell/core/transcriber.h"

namespace voxwell::core {

// The JSON text of the command's result, or its failure text.
using CommandOutcome = Outcome<std::string>;

// What the host provides to the command bodies.
struct CommandHooks {
  Transcriber transcribe;
  // Bodies of frontend_log and get_runtime_config; a host without them refuses
  // those commands.
  std::function<CommandOutcome(std::string_view message)> frontend_log;
  std::function<CommandOutcome()> runtime_config;
  // The speech model's first-run download; a host without it refuses the
  // model commands.
  std::shared_ptr<ModelSetup> model_setup = nullptr;
  // The account gateway inside the program, when no server sign-in is
  // configured: {body, token} in, {status, body} out. Without it,
  // device_account is refused.
  std::function<CommandOutcome(std::string_view arguments_json)> device_account = nullptr;
};

// The commands the UI may send: the five of the analysis surface;
// synthesize_speech, which gives the hosts a voice for languages they lack;
// and model_status, start_model_download and cancel_model_download, behind the
// first-run screen that installs the speech model; and device_account, the
// profiles on this computer.
// The analyses and the synthesis run on a thread of their own per call, never
// on the caller's; the small commands run on the caller's.
class CommandTable {
 public:
  explicit CommandTable(CommandHooks hooks);

  static std::span<const std::string_view> command_names();
  static bool is_command(std::string_view name);

  // Calls `done` exactly once: on the caller's thread for the small commands
  // and for refused calls, on the analysis thread otherwise.
  void invoke(std::string_view command, std::string_view arguments_json,
              std::function<void(CommandOutcome)> done) const;

  // invoke, then wait for the outcome (scripted use and tests).
  CommandOutcome invoke_and_wait(std::string_view command, std::string_view arguments_json) const;

 private:
  CommandHooks hooks_;
};

}  // namespace voxwell::core
