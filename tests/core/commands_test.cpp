#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <future>
#include <memory>
#include <mutex>
#include <new>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "voxwell/core/commands.h"
#include "voxwell/core/drill.h"
#include "voxwell/core/pcm.h"
#include "voxwell/core/requests.h"
#include "voxwell/core/speaking_report.h"
#include "voxwell/pipeline/text.h"

namespace voxwell::core {
namespace {

using nlohmann::ordered_json;
using namespace std::chrono_literals;

// Only a guard against hanging forever when a call never completes.
constexpr auto kHangGuard = 60s;

std::string pcm_seconds(double seconds, std::int16_t level = 800) {
  std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * 16000));
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::int16_t>(i % 2 ? level : -level);
  return encode_pcm_base64(samples);
}

std::string drill_args(const std::string& pcm, const std::string& prompt) {
  return ordered_json{{"pcmBase64", pcm}, {"prompt", prompt}}.dump();
}

std::string analysis_args(const std::string& pcm, const std::string& prompt, const std::string& level,
                          const ordered_json& visual = nullptr) {
  ordered_json args{{"pcmBase64", pcm}, {"prompt", prompt}, {"level", level}};
  if (!visual.is_null()) args["visual"] = visual;
  return args.dump();
}

// Every completion of one call, kept alive by the call itself so a detached
// worker never outlives what it writes to.
struct Completion {
  std::promise<CommandOutcome> promise;
  std::atomic<int> calls{0};
  std::thread::id thread;
};

std::shared_ptr<Completion> start(const CommandTable& table, std::string_view command, std::string_view args) {
  auto completion = std::make_shared<Completion>();
  table.invoke(command, args, [completion](CommandOutcome outcome) {
    if (completion->calls.fetch_add(1) == 0) {
      completion->thread = std::this_thread::get_id();
      completion->promise.set_value(std::move(outcome));
    }
  });
  return completion;
}

CommandOutcome wait_for(Completion& completion) {
  auto future = completion.promise.get_future();
  if (future.wait_for(kHangGuard) != std::future_status::ready) {
    ADD_FAILURE() << "the call never completed";
    return CommandOutcome::failure("<never completed>");
  }
  return future.get();
}

// A stand-in recogniser: a fixed text, with a record of where and how often it ran.
struct TranscriberLog {
  std::mutex mutex;
  int calls = 0;
  std::vector<std::thread::id> threads;
  std::vector<std::size_t> sample_counts;
};

Transcriber logging_transcriber(std::shared_ptr<TranscriberLog> log, std::string text) {
  return [log, text](std::span<const float> samples) {
    std::lock_guard lock(log->mutex);
    ++log->calls;
    log->threads.push_back(std::this_thread::get_id());
    log->sample_counts.push_back(samples.size());
    return Outcome<std::string>::success(text);
  };
}

class Commands : public testing::Test {
 protected:
  std::shared_ptr<TranscriberLog> log_ = std::make_shared<TranscriberLog>();
  std::shared_ptr<std::vector<std::string>> logged_ = std::make_shared<std::vector<std::string>>();
  CommandTable table_{CommandHooks{
      logging_transcriber(log_, "I really enjoy working with people every single day"),
      [logged = logged_](std::string_view message) {
        logged->emplace_back(message);
        return CommandOutcome::success("null");
      },
      [] { return CommandOutcome::success(R"({"authApiUrl":"https://gateway.example/api","firebase":{}})"); }}};

  int transcriber_calls() {
    std::lock_guard lock(log_->mutex);
    return log_->calls;
  }
};

TEST(CommandNames, TheAnalysisSurfaceSpeechSynthesisTheModelSetupAndDeviceAccounts) {
  const auto names = CommandTable::command_names();
  EXPECT_EQ(std::set<std::string_view>(names.begin(), names.end()),
            (std::set<std::string_view>{"analyze_native", "analyze_speech_native", "analyze_text",
                                        "cancel_model_download", "device_account", "frontend_log",
                                        "get_runtime_config", "model_status", "start_model_download",
                                        "synthesize_speech"}));
  EXPECT_EQ(names.size(), 10u);
  for (const auto name : names) EXPECT_TRUE(CommandTable::is_command(name)) << name;
  for (const char* name : {"", "analyze", "analyze_speech", "ANALYZE_NATIVE", "analyze_native ", "get_config",
                           "transcribe"}) {
    EXPECT_FALSE(CommandTable::is_command(name)) << name;
  }
}

TEST_F(Commands, UnknownCommandIsRefusedWithoutRunningAnything) {
  for (const char* name : {"analyze", "Analyze_Native", "analyze_native\n", "run_shell", ""}) {
    SCOPED_TRACE(testing::PrintToString(name));
    const auto completion = start(table_, name, drill_args(pcm_seconds(1), ""));
    EXPECT_EQ(completion->calls.load(), 1) << "refused on the spot";
    const CommandOutcome outcome = wait_for(*completion);
    EXPECT_FALSE(outcome.ok());
  }
  EXPECT_EQ(transcriber_calls(), 0);
  EXPECT_TRUE(logged_->empty());
}

TEST_F(Commands, ArgumentRefusalsNeverReachTheBody) {
  struct Case {
    const char* command;
    std::string args;
    const char* key;
  };
  const std::string pcm = pcm_seconds(1);
  const std::vector<Case> cases = {
      {"analyze_native", R"({"pcmBase64":")" + pcm + R"(","level":"simple"})", "prompt"},
      {"analyze_native", R"({"pcmBase64":7,"prompt":"","level":"simple"})", "pcmBase64"},
      {"analyze_native", R"({"pcmBase64":")" + pcm + R"(","prompt":"","level":"simple","level":"simple"})", "level"},
      {"analyze_native", analysis_args(pcm, "", "simple", ordered_json::array({1, 2, 3})), "visual"},
      {"analyze_native", analysis_args(pcm, "", "simple", ordered_json{{"attention", 1}}), "visual"},
      {"analyze_speech_native", R"({"pcmBase64":")" + pcm + R"("})", "prompt"},
      {"analyze_speech_native", R"({"prompt":"x"})", "pcmBase64"},
      {"analyze_speech_native", R"({"pcmBase64":")" + pcm + R"(","prompt":["x"]})", "prompt"},
      {"analyze_text", R"({"transcript":null})", "transcript"},
      {"frontend_log", R"({})", "msg"},
      {"frontend_log", R"({"msg":1})", "msg"},
  };
  const auto caller = std::this_thread::get_id();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.command) + " " + c.args.substr(0, 80));
    const auto completion = start(table_, c.command, c.args);
    EXPECT_EQ(completion->calls.load(), 1) << "refused on the spot";
    const CommandOutcome outcome = wait_for(*completion);
    EXPECT_EQ(completion->thread, caller);
    ASSERT_FALSE(outcome.ok());
    EXPECT_NE(outcome.failure_text().find(c.command), std::string::npos) << outcome.failure_text();
    EXPECT_NE(outcome.failure_text().find(c.key), std::string::npos) << outcome.failure_text();
  }
  EXPECT_EQ(transcriber_calls(), 0);
  EXPECT_TRUE(logged_->empty());
}

TEST_F(Commands, AnalyzeTextReturnsTheTextMetricsInOrder) {
  const std::string transcript = "I like tea. I really like green tea a lot! Do you like it too?";
  const auto completion = start(table_, "analyze_text", ordered_json{{"transcript", transcript}}.dump());
  EXPECT_EQ(completion->calls.load(), 1) << "runs on the caller's thread, to completion";
  const CommandOutcome outcome = wait_for(*completion);
  ASSERT_TRUE(outcome.ok()) << outcome.failure_text();

  const ordered_json result = ordered_json::parse(outcome.value());
  std::vector<std::string> order;
  for (const auto& item : result.items()) order.push_back(item.key());
  EXPECT_EQ(order, (std::vector<std::string>{"sentence_count", "average_sentence_length", "repeated_word_ratio",
                                             "coherence_score", "vocabulary_diversity"}));

  const pipeline::TextMetrics expected = pipeline::measure_text(transcript);
  EXPECT_TRUE(result["sentence_count"].is_number_integer());
  EXPECT_EQ(result["sentence_count"].get<std::uint64_t>(), expected.sentence_count);
  EXPECT_EQ(result["average_sentence_length"].get<double>(), expected.average_sentence_length);
  EXPECT_EQ(result["repeated_word_ratio"].get<double>(), expected.repeated_word_ratio);
  EXPECT_EQ(result["coherence_score"].get<double>(), expected.coherence_score);
  EXPECT_EQ(result["vocabulary_diversity"].get<double>(), expected.vocabulary_diversity);
  EXPECT_EQ(transcriber_calls(), 0) << "no audio, no recogniser";
}

TEST_F(Commands, LogAndConfigurationGoThroughTheHostHooks) {
  const auto log = start(table_, "frontend_log", R"({"msg":"[ui] camera \"denied\""})");
  EXPECT_EQ(log->calls.load(), 1);
  const CommandOutcome logged = wait_for(*log);
  ASSERT_TRUE(logged.ok()) << logged.failure_text();
  EXPECT_EQ(ordered_json::parse(logged.value()), nullptr);
  EXPECT_EQ(*logged_, std::vector<std::string>{"[ui] camera \"denied\""});

  const CommandOutcome config = table_.invoke_and_wait("get_runtime_config", "{}");
  ASSERT_TRUE(config.ok()) << config.failure_text();
  EXPECT_EQ(ordered_json::parse(config.value())["authApiUrl"], "https://gateway.example/api");

  // The hook's own failure text reaches the UI unchanged.
  const CommandTable missing_file{CommandHooks{
      logging_transcriber(log_, "x"), nullptr, [] { return CommandOutcome::failure("runtime config not found"); }}};
  const CommandOutcome not_found = missing_file.invoke_and_wait("get_runtime_config", "{}");
  ASSERT_FALSE(not_found.ok());
  EXPECT_EQ(not_found.failure_text(), "runtime config not found");
}

TEST_F(Commands, HostWithoutHooksRefusesLogAndConfiguration) {
  const CommandTable bare{CommandHooks{logging_transcriber(log_, "x"), nullptr, nullptr}};
  EXPECT_FALSE(bare.invoke_and_wait("frontend_log", R"({"msg":"hello"})").ok());
  EXPECT_FALSE(bare.invoke_and_wait("get_runtime_config", "{}").ok());
  EXPECT_EQ(bare.invoke_and_wait("device_account", R"({"body":"{}"})").failure_text(),
            "device_account is not available in this host");
  // The analyses do not depend on those hooks.
  EXPECT_TRUE(bare.invoke_and_wait("analyze_speech_native", drill_args(pcm_seconds(1), "")).ok());
}

// A model setup that records which of its operations ran.
class RecordingModelSetup final : public ModelSetup {
 public:
  std::vector<std::string> calls;
  ModelSetupStatus status() override { return answer("status", ModelPhase::missing); }
  ModelSetupStatus start() override { return answer("start", ModelPhase::downloading); }
  ModelSetupStatus cancel() override { return answer("cancel", ModelPhase::paused); }

 private:
  ModelSetupStatus answer(const char* call, ModelPhase phase) {
    calls.emplace_back(call);
    ModelSetupStatus status;
    status.phase = phase;
    status.received_bytes = 7;
    return status;
  }
};

TEST_F(Commands, ModelCommandsAnswerOnTheCallersThreadWithTheStatus) {
  auto setup = std::make_shared<RecordingModelSetup>();
  const CommandTable table{CommandHooks{logging_transcriber(log_, "x"), nullptr, nullptr, setup}};
  const std::vector<std::pair<const char*, const char*>> calls = {
      {"model_status", "missing"}, {"start_model_download", "downloading"}, {"cancel_model_download", "paused"}};
  for (const auto& [command, phase] : calls) {
    const auto completion = start(table, command, "{}");
    EXPECT_EQ(completion->calls.load(), 1) << command << " answers at once";
    EXPECT_EQ(completion->thread, std::this_thread::get_id()) << command;
    const CommandOutcome outcome = wait_for(*completion);
    ASSERT_TRUE(outcome.ok()) << outcome.failure_text();
    const auto status = ordered_json::parse(outcome.value());
    EXPECT_EQ(status["phase"], phase) << command;
    EXPECT_EQ(status["receivedBytes"], 7) << command;
  }
  EXPECT_EQ(setup->calls, (std::vector<std::string>{"status", "start", "cancel"}));

  for (const auto& [command, phase] : calls) {
    const CommandOutcome refused = table_.invoke_and_wait(command, "{}");
    ASSERT_FALSE(refused.ok()) << command;
    EXPECT_EQ(refused.failure_text(), std::string(command) + " is not available in this host");
  }
}

TEST_F(Commands, AnalysesRunOffTheCallersThreadAndCompleteOnce) {
  const auto caller = std::this_thread::get_id();
  const std::string pcm = pcm_seconds(4);
  const std::vector<std::pair<const char*, std::string>> calls = {
      {"analyze_native", analysis_args(pcm, "Why do you like your job?", "learner")},
      {"analyze_speech_native", drill_args(pcm, "")},
  };
  for (const auto& [command, args] : calls) {
    SCOPED_TRACE(command);
    const auto completion = start(table_, command, args);
    const CommandOutcome outcome = wait_for(*completion);
    ASSERT_TRUE(outcome.ok()) << outcome.failure_text();
    EXPECT_EQ(completion->calls.load(), 1);
  }
  std::lock_guard lock(log_->mutex);
  ASSERT_EQ(log_->threads.size(), 2u);
  for (const auto id : log_->threads) EXPECT_NE(id, caller);
  EXPECT_EQ(log_->sample_counts, (std::vector<std::size_t>{64000, 64000}));
}

TEST_F(Commands, AnalysisResultsMatchTheWorkers) {
  const std::string transcript = "I really enjoy working with people every single day";
  const std::string pcm = pcm_seconds(4);
  const auto fixed = [&](std::span<const float>) { return Outcome<std::string>::success(transcript); };

  // Empty drill prompt: the drill still runs.
  const CommandOutcome drill = table_.invoke_and_wait("analyze_speech_native", drill_args(pcm, ""));
  ASSERT_TRUE(drill.ok()) << drill.failure_text();
  EXPECT_EQ(ordered_json::parse(drill.value()), drill_report(transcript, 64000, ""));

  const ordered_json visual{{"attention", 120}, {"stability", -5}, {"posture", 50}, {"gesture", 100}};
  for (const auto& args : {analysis_args(pcm, "Why do you like your job?", "PROFESSIONAL"),
                           analysis_args(pcm, "Why do you like your job?", " simple ", visual)}) {
    SCOPED_TRACE(args.substr(args.size() > 120 ? args.size() - 120 : 0));
    const CommandOutcome speaking = table_.invoke_and_wait("analyze_native", args);
    ASSERT_TRUE(speaking.ok()) << speaking.failure_text();
    const auto direct = analyze_speaking(parse_analysis_request(args).value(), fixed);
    ASSERT_TRUE(direct.ok()) << direct.failure_text();
    EXPECT_EQ(speaking.value(), direct.value());
  }
  const ordered_json with_visual =
      ordered_json::parse(table_.invoke_and_wait("analyze_native", analysis_args(pcm, "", "simple", visual)).value());
  EXPECT_EQ(with_visual["visual_analysis"]["attention_score"].get<double>(), 100.0);
  const ordered_json without_visual =
      ordered_json::parse(table_.invoke_and_wait("analyze_native", analysis_args(pcm, "", "simple")).value());
  EXPECT_FALSE(without_visual.contains("visual_analysis"));
}

TEST_F(Commands, WorkerFailureTextsReachTheCallUnchanged) {
  EXPECT_EQ(table_.invoke_and_wait("analyze_native", analysis_args("", "", "simple")).failure_text(), "empty audio");
  EXPECT_EQ(table_.invoke_and_wait("analyze_speech_native", drill_args(" AQ== ", "")).failure_text(), "empty audio");
  const std::string bad = table_.invoke_and_wait("analyze_speech_native", drill_args("AAAA AAA", "")).failure_text();
  EXPECT_EQ(bad.rfind("bad pcm base64: ", 0), 0u) << bad;
  EXPECT_EQ(transcriber_calls(), 0);

  const CommandTable failing{CommandHooks{
      [](std::span<const float>) { return Outcome<std::string>::failure("asr: whisper_full failed (-6)"); }, nullptr,
      nullptr}};
  EXPECT_EQ(failing.invoke_and_wait("analyze_native", analysis_args(pcm_seconds(1), "", "")).failure_text(),
            "asr: whisper_full failed (-6)");
  EXPECT_EQ(failing.invoke_and_wait("analyze_speech_native", drill_args(pcm_seconds(1), "")).failure_text(),
            "asr: whisper_full failed (-6)");
}

TEST(CommandsFaults, ExceptionInsideTheWorkerBecomesTaskFailure) {
  const std::vector<Transcriber> throwers = {
      [](std::span<const float>) -> Outcome<std::string> { throw std::runtime_error("recogniser crashed"); },
      [](std::span<const float>) -> Outcome<std::string> { throw std::bad_alloc(); },
      [](std::span<const float>) -> Outcome<std::string> { throw 42; },
  };
  for (std::size_t i = 0; i < throwers.size(); ++i) {
    SCOPED_TRACE(i);
    const CommandTable table{CommandHooks{throwers[i], nullptr, nullptr}};
    for (const auto& [command, args] :
         std::vector<std::pair<const char*, std::string>>{{"analyze_native", analysis_args(pcm_seconds(1), "", "")},
                                                          {"analyze_speech_native", drill_args(pcm_seconds(1), "")}}) {
      SCOPED_TRACE(command);
      const auto completion = start(table, command, args);
      const CommandOutcome outcome = wait_for(*completion);
      ASSERT_FALSE(outcome.ok());
      EXPECT_EQ(outcome.failure_text().rfind("analysis task failed: ", 0), 0u) << outcome.failure_text();
      EXPECT_EQ(completion->calls.load(), 1);
    }
  }
}

// Both transcriptions must be in progress at once before either may finish;
// run one after the other, the first would wait for a partner that never comes.
struct Rendezvous {
  std::mutex mutex;
  std::condition_variable arrived_cv;
  int arrived = 0;
};

Transcriber meeting_transcriber(std::shared_ptr<Rendezvous> meeting) {
  return [meeting](std::span<const float> samples) {
    std::unique_lock lock(meeting->mutex);
    ++meeting->arrived;
    meeting->arrived_cv.notify_all();
    if (!meeting->arrived_cv.wait_for(lock, kHangGuard, [&] { return meeting->arrived >= 2; })) {
      return Outcome<std::string>::failure("the other analysis never started");
    }
    // Each recording gets its own text, so crossed results would show.
    return Outcome<std::string>::success(samples.size() == 48000
                                             ? "I enjoy teamwork because people share good ideas every day"
                                             : "travel plans for the summer holidays with family");
  };
}

TEST(CommandsConcurrency, TwoAnalysesRunSideBySide) {
  const std::string three_s = pcm_seconds(3);
  const std::string two_s = pcm_seconds(2, 1500);
  const std::string first_text = "I enjoy teamwork because people share good ideas every day";
  const std::string second_text = "travel plans for the summer holidays with family";
  const auto fixed = [](std::string text) {
    return [text](std::span<const float>) { return Outcome<std::string>::success(text); };
  };

  struct Pair {
    const char* first_command;
    std::string first_args;
    const char* second_command;
    std::string second_args;
  };
  const std::vector<Pair> pairs = {
      {"analyze_native", analysis_args(three_s, "Tell me about teamwork.", "professional"), "analyze_native",
       analysis_args(two_s, "Where will you travel?", "simple")},
      {"analyze_native", analysis_args(three_s, "Tell me about teamwork.", "newbie",
                                       ordered_json::array({80, 70, 60, 50})),
       "analyze_speech_native", drill_args(two_s, "Summer holidays")},
      {"analyze_speech_native", drill_args(three_s, ""), "analyze_speech_native", drill_args(two_s, "holidays")},
  };
  const auto expected = [&](const char* command, const std::string& args, const std::string& text) {
    const auto outcome = std::string(command) == "analyze_native"
                             ? analyze_speaking(parse_analysis_request(args).value(), fixed(text))
                             : analyze_drill(parse_drill_request(args).value(), fixed(text));
    EXPECT_TRUE(outcome.ok()) << outcome.failure_text();
    return outcome.ok() ? outcome.value() : std::string();
  };

  for (const auto& pair : pairs) {
    SCOPED_TRACE(std::string(pair.first_command) + " with " + pair.second_command);
    const CommandTable table{CommandHooks{meeting_transcriber(std::make_shared<Rendezvous>()), nullptr, nullptr}};
    const auto first = start(table, pair.first_command, pair.first_args);
    const auto second = start(table, pair.second_command, pair.second_args);
    const CommandOutcome first_outcome = wait_for(*first);
    const CommandOutcome second_outcome = wait_for(*second);
    ASSERT_TRUE(first_outcome.ok()) << first_outcome.failure_text();
    ASSERT_TRUE(second_outcome.ok()) << second_outcome.failure_text();
    EXPECT_EQ(first_outcome.value(), expected(pair.first_command, pair.first_args, first_text));
    EXPECT_EQ(second_outcome.value(), expected(pair.second_command, pair.second_args, second_text));
    EXPECT_EQ(first->calls.load(), 1);
    EXPECT_EQ(second->calls.load(), 1);
  }
}

}  // namespace
}  // namespace voxwell::core
