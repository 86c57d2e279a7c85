#include "scripted_commands.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "audio_file.h"
#include "voxwell/core/commands.h"
#include "voxwell/core/json_text.h"
#include "voxwell/core/pcm.h"
#include "voxwell/core/transcription.h"
#include "voxwell/pipeline/dsp.h"

namespace voxwell::cli {
namespace {

using core::Outcome;

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

constexpr const char* kOverview =
    "usage: voxwell                 open the Voxwell window\n"
    "       voxwell serve [--port N] [--open]\n"
    "                               serve Voxwell to a web browser on this computer\n"
    "       voxwell <command> [options]\n"
    "\n"
    "commands:\n"
    "  analyze FILE   score a spoken answer (the full report)\n"
    "  drill FILE     score a short practice recording\n"
    "  text TEXT      sentence, repetition, coherence and vocabulary measures of a text\n"
    "  signal FILE    pitch, pause, loudness, jitter and shimmer measures of a recording\n"
    "\n"
    "FILE is a WAV, FLAC or Ogg file of any rate and channel count.\n"
    "Run 'voxwell <command> --help' for its options.\n";

struct Subcommand {
  const char* help;
  std::vector<std::string> value_options;  // options that take a value
  bool positional_is_audio;
};

const std::map<std::string_view, Subcommand>& subcommands() {
  static const std::map<std::string_view, Subcommand> table = {
      {"analyze",
       {"usage: voxwell analyze FILE [--prompt TEXT] [--level LEVEL] [--visual A,S,P,G] [--transcript TEXT]\n"
        "       voxwell analyze --pcm-base64 PATH [options]\n"
        "\n"
        "Prints the full speaking report as JSON.\n"
        "  --prompt TEXT        the question that was answered\n"
        "  --level LEVEL        simple, newbie, learner (default) or professional\n"
        "  --visual A,S,P,G     camera attention, stability, posture and gesture, 0..100\n"
        "  --transcript TEXT    score this transcript instead of recognising the speech\n"
        "  --pcm-base64 PATH    read the recording as 16 kHz 16-bit PCM in Base64 from PATH\n",
        {"--prompt", "--level", "--visual", "--transcript", "--pcm-base64"},
        true}},
      {"drill",
       {"usage: voxwell drill FILE [--prompt TEXT] [--transcript TEXT]\n"
        "       voxwell drill --pcm-base64 PATH [options]\n"
        "\n"
        "Prints the practice-drill report as JSON.\n"
        "  --prompt TEXT        the expected text or topic (its length sets the minimum speech)\n"
        "  --transcript TEXT    score this transcript instead of recognising the speech\n"
        "  --pcm-base64 PATH    read the recording as 16 kHz 16-bit PCM in Base64 from PATH\n",
        {"--prompt", "--transcript", "--pcm-base64"},
        true}},
      {"text",
       {"usage: voxwell text TEXT\n"
        "\n"
        "Prints the text measures of TEXT as JSON.\n",
        {},
        false}},
      {"signal",
       {"usage: voxwell signal FILE\n"
        "       voxwell signal --pcm-base64 PATH\n"
        "\n"
        "Prints the voice measures of a recording as JSON: pitch variance (Hz^2), pitch jumps,\n"
        "jitter, pauses, mean RMS level and shimmer.\n"
        "  --pcm-base64 PATH    read the recording as 16 kHz 16-bit PCM in Base64 from PATH\n",
        {"--pcm-base64"},
        true}},
  };
  return table;
}

struct Invocation {
  std::optional<std::string> positional;
  std::map<std::string, std::string> options;
  bool help = false;
};

Outcome<Invocation> parse_invocation(const Subcommand& command, std::span<const std::string_view> args) {
  Invocation invocation;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (arg == "--help" || arg == "-h") {
      invocation.help = true;
    } else if (arg.starts_with("--")) {
      const std::string name(arg);
      if (std::find(command.value_options.begin(), command.value_options.end(), name) == command.value_options.end()) {
        return Outcome<Invocation>::failure("unknown option " + name);
      }
      if (i + 1 >= args.size()) return Outcome<Invocation>::failure(name + " needs a value");
      invocation.options[name] = std::string(args[++i]);
    } else if (!invocation.positional) {
      invocation.positional = std::string(arg);
    } else {
      return Outcome<Invocation>::failure("unexpected argument " + std::string(arg));
    }
  }
  return Outcome<Invocation>::success(std::move(invocation));
}

std::optional<std::string> option(const Invocation& invocation, const std::string& name) {
  const auto found = invocation.options.find(name);
  if (found == invocation.options.end()) return std::nullopt;
  return found->second;
}

// The recording as the UI would send it: PCM in Base64.
Outcome<std::string> wire_text(const Invocation& invocation) {
  if (const auto path = option(invocation, "--pcm-base64")) {
    std::ifstream file(*path, std::ios::binary);
    if (!file) return Outcome<std::string>::failure("cannot read " + *path);
    std::ostringstream text;
    text << file.rdbuf();
    return Outcome<std::string>::success(text.str());
  }
  if (!invocation.positional) return Outcome<std::string>::failure("no recording given (FILE or --pcm-base64 PATH)");
  auto samples = read_audio_as_wire_samples(*invocation.positional);
  if (!samples.ok()) return Outcome<std::string>::failure(samples.failure_text());
  return Outcome<std::string>::success(core::encode_pcm_base64(samples.value()));
}

// The recording as the analyses take it: exactly what its wire text decodes
// to, without writing that text when a file is given.
Outcome<std::vector<float>> wire_samples(const Invocation& invocation) {
  using Result = Outcome<std::vector<float>>;
  if (option(invocation, "--pcm-base64") || !invocation.positional) {
    auto wire = wire_text(invocation);
    if (!wire.ok()) return Result::failure(wire.failure_text());
    return core::decode_pcm_base64(wire.value());
  }
  auto samples = read_audio_as_wire_samples(*invocation.positional);
  if (!samples.ok()) return Result::failure(samples.failure_text());
  if (samples.value().empty()) return Result::failure("empty audio");
  std::vector<float> values(samples.value().size());
  std::transform(samples.value().begin(), samples.value().end(), values.begin(), core::wire_sample_value);
  return Result::success(std::move(values));
}

Outcome<nlohmann::json> visual_argument(const std::string& text) {
  nlohmann::json values = nlohmann::json::array();
  std::istringstream parts(text);
  std::string part;
  while (std::getline(parts, part, ',')) {
    try {
      std::size_t used = 0;
      const double value = std::stod(part, &used);
      if (used != part.size()) throw std::invalid_argument(part);
      values.push_back(value);
    } catch (const std::exception&) {
      return Outcome<nlohmann::json>::failure("--visual takes four numbers: attention,stability,posture,gesture");
    }
  }
  if (values.size() != 4) {
    return Outcome<nlohmann::json>::failure("--visual takes four numbers: attention,stability,posture,gesture");
  }
  return Outcome<nlohmann::json>::success(std::move(values));
}

core::Transcriber transcriber_for(const Invocation& invocation, std::optional<std::filesystem::path> resources) {
  if (const auto given = option(invocation, "--transcript")) {
    return [text = *given](std::span<const float>) { return Outcome<std::string>::success(text); };
  }
  return core::whisper_transcriber(std::move(resources));
}

Outcome<std::string> run(std::string_view name, const Invocation& invocation,
                         std::optional<std::filesystem::path> resources) {
  if (name == "text") {
    if (!invocation.positional) return Outcome<std::string>::failure("no text given");
    const core::CommandTable table({});
    return table.invoke_and_wait("analyze_text", nlohmann::json{{"transcript", *invocation.positional}}.dump());
  }

  if (name == "signal") {
    const auto samples = wire_samples(invocation);
    if (!samples.ok()) return Outcome<std::string>::failure(samples.failure_text());
    const pipeline::SignalMetrics m = pipeline::measure_signal(samples.value(), core::kWireSampleRate);
    return core::serialize({{"pitch_variance", m.pitch_variance},
                            {"pitch_jump_count", m.pitch_jump_count},
                            {"jitter", m.jitter},
                            {"total_pause_seconds", m.total_pause_seconds},
                            {"mean_pause_seconds", m.mean_pause_seconds},
                            {"few_pauses", m.few_pauses},
                            {"mean_rms", m.mean_rms},
                            {"shimmer", m.shimmer}});
  }

  auto wire = wire_text(invocation);
  if (!wire.ok()) return wire;
  nlohmann::json arguments{{"pcmBase64", std::move(wire).value()},
                           {"prompt", option(invocation, "--prompt").value_or("")}};
  core::CommandHooks hooks;
  hooks.transcribe = transcriber_for(invocation, std::move(resources));
  const core::CommandTable table(std::move(hooks));
  if (name == "drill") return table.invoke_and_wait("analyze_speech_native", arguments.dump());

  arguments["level"] = option(invocation, "--level").value_or("learner");
  if (const auto visual = option(invocation, "--visual")) {
    auto values = visual_argument(*visual);
    if (!values.ok()) return Outcome<std::string>::failure(values.failure_text());
    arguments["visual"] = std::move(values).value();
  }
  return table.invoke_and_wait("analyze_native", arguments.dump());
}

}  // namespace

int run_scripted_command(std::span<const std::string_view> args, std::optional<std::filesystem::path> resources,
                         std::ostream& out, std::ostream& err) {
  if (args.empty() || args[0] == "help" || args[0] == "--help" || args[0] == "-h") {
    (args.empty() ? err : out) << kOverview;
    return args.empty() ? kExitUsage : kExitOk;
  }
  const auto command = subcommands().find(args[0]);
  if (command == subcommands().end()) {
    err << "voxwell: unknown command '" << args[0] << "'\n\n" << kOverview;
    return kExitUsage;
  }
  auto invocation = parse_invocation(command->second, args.subspan(1));
  if (!invocation.ok()) {
    err << "voxwell " << args[0] << ": " << invocation.failure_text() << "\n\n" << command->second.help;
    return kExitUsage;
  }
  if (invocation.value().help) {
    out << command->second.help;
    return kExitOk;
  }
  const auto result = run(args[0], invocation.value(), std::move(resources));
  if (!result.ok()) {
    err << result.failure_text() << "\n";
    return kExitFailed;
  }
  out << result.value() << "\n";
  return kExitOk;
}

}  // namespace voxwell::cli
