#include "voxwell/core/commands.h"

#include <algorithm>
#include <array>
#include <future>
#include <thread>

#include "voxwell/core/drill.h"
#include "voxwell/core/json_text.h"
#include "voxwell/core/requests.h"
#include "voxwell/core/speaking_report.h"
#include "voxwell/core/speech_synthesis.h"
#include "voxwell/pipeline/text.h"

namespace voxwell::core {
namespace {

using namespace std::string_view_literals;

constexpr std::array kCommandNames = {"analyze_native"sv,        "analyze_speech_native"sv, "analyze_text"sv,
                                      "cancel_model_download"sv, "device_account"sv,        "frontend_log"sv,
                                      "get_runtime_config"sv,    "model_status"sv,          "start_model_download"sv,
                                      "synthesize_speech"sv};

using Done = std::function<void(CommandOutcome)>;

CommandOutcome fail(std::string text) { return CommandOutcome::failure(std::move(text)); }

// Long analyses get a thread of their own so the caller (the window's event
// loop) never waits on them; they share nothing, so nothing is locked.
void run_on_worker(std::function<CommandOutcome()> work, Done done) {
  auto body = [work = std::move(work), done]() {
    done([&]() -> CommandOutcome {
      try {
        return work();
      } catch (const std::exception& error) {
        return fail(std::string("analysis task failed: ") + error.what());
      } catch (...) {
        return fail("analysis task failed: unknown error");
      }
    }());
  };
  try {
    std::thread(std::move(body)).detach();
  } catch (const std::system_error& error) {
    done(fail(std::string("analysis task failed: ") + error.what()));
  }
}

CommandOutcome text_metrics(std::string_view arguments_json) {
  auto request = parse_text_request(arguments_json);
  if (!request.ok()) return fail(request.failure_text());
  const pipeline::TextMetrics m = pipeline::measure_text(request.value().transcript);
  return serialize({{"sentence_count", m.sentence_count},
                    {"average_sentence_length", m.average_sentence_length},
                    {"repeated_word_ratio", m.repeated_word_ratio},
                    {"coherence_score", m.coherence_score},
                    {"vocabulary_diversity", m.vocabulary_diversity}});
}

std::string not_available(std::string_view command) {
  return std::string(command) + " is not available in this host";
}

// The model commands answer at once with the status: the download runs on a
// thread of its own, and the screen follows it by asking for the status again.
CommandOutcome model_command(ModelSetup& setup, std::string_view command) {
  if (command == "start_model_download") return model_status_json(setup.start());
  if (command == "cancel_model_download") return model_status_json(setup.cancel());
  return model_status_json(setup.status());
}

}  // namespace

CommandTable::CommandTable(CommandHooks hooks) : hooks_(std::move(hooks)) {}

std::span<const std::string_view> CommandTable::command_names() { return kCommandNames; }

bool CommandTable::is_command(std::string_view name) {
  return std::find(kCommandNames.begin(), kCommandNames.end(), name) != kCommandNames.end();
}

void CommandTable::invoke(std::string_view command, std::string_view arguments_json, Done done) const {
  if (command == "analyze_native") {
    auto request = parse_analysis_request(arguments_json);
    if (!request.ok()) return done(fail(request.failure_text()));
    if (!hooks_.transcribe) return done(fail(not_available(command)));
    run_on_worker([request = std::move(request).value(), transcribe = hooks_.transcribe]() mutable {
      return analyze_speaking(std::move(request), transcribe);
    }, std::move(done));
  } else if (command == "analyze_speech_native") {
    auto request = parse_drill_request(arguments_json);
    if (!request.ok()) return done(fail(request.failure_text()));
    if (!hooks_.transcribe) return done(fail(not_available(command)));
    run_on_worker([request = std::move(request).value(), transcribe = hooks_.transcribe]() mutable {
      return analyze_drill(std::move(request), transcribe);
    }, std::move(done));
  } else if (command == "analyze_text") {
    done(text_metrics(arguments_json));
  } else if (command == "frontend_log") {
    auto request = parse_log_request(arguments_json);
    if (!request.ok()) return done(fail(request.failure_text()));
    done(hooks_.frontend_log ? hooks_.frontend_log(request.value().msg) : fail(not_available(command)));
  } else if (command == "get_runtime_config") {
    done(hooks_.runtime_config ? hooks_.runtime_config() : fail(not_available(command)));
  } else if (command == "model_status" || command == "start_model_download" || command == "cancel_model_download") {
    done(hooks_.model_setup ? model_command(*hooks_.model_setup, command) : fail(not_available(command)));
  } else if (command == "device_account") {
    if (!hooks_.device_account) return done(fail(not_available(command)));
    // Hashing a password takes a good part of a second: not on the window's event loop.
    run_on_worker(
        [arguments = std::string(arguments_json), answer = hooks_.device_account] { return answer(arguments); },
        std::move(done));
  } else if (command == "synthesize_speech") {
    auto request = parse_speech_request(arguments_json);
    if (!request.ok()) return done(fail(request.failure_text()));
    // A sentence takes tens of milliseconds: too long for the window's event loop.
    run_on_worker([request = std::move(request).value()] { return speech_command_result(request); }, std::move(done));
  } else {
    done(fail("unknown command: " + std::string(command)));
  }
}

CommandOutcome CommandTable::invoke_and_wait(std::string_view command, std::string_view arguments_json) const {
  auto promise = std::make_shared<std::promise<CommandOutcome>>();
  std::future<CommandOutcome> future = promise->get_future();
  invoke(command, arguments_json, [promise](CommandOutcome outcome) { promise->set_value(std::move(outcome)); });
  return future.get();
}

}  // namespace voxwell::core
