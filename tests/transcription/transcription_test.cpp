// Recognition runs for real here, on tiny generated models whose output text is
// fixed whatever the audio, so the adapter's own work (model search, loading,
// joining and checking segments, freeing) and the path of real text into the
// reports can be checked without the real speech model.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <nlohmann/json.hpp>

#include "synthetic_audio.h"
#include "voxwell/core/app_identity.h"
#include "voxwell/core/commands.h"
#include "voxwell/core/pcm.h"
#include "voxwell/core/transcription.h"

namespace {

namespace fs = std::filesystem;
using namespace voxwell::core;

const fs::path kModels = VOXWELL_TEST_MODELS;
const fs::path kFixedTextModel = kModels / "fixed_text.bin";
const fs::path kInvalidUtf8Model = kModels / "invalid_utf8.bin";
constexpr const char* kFixedText = "The quick brown fox jumps over the lazy dog.";

std::vector<float> seconds_of(double seconds, bool noisy) {
  const std::size_t n = voxwell::testing::seconds_to_samples(seconds);
  return noisy ? voxwell::testing::white_noise(n, 0.3, 9) : voxwell::testing::silence(n);
}

// A fresh folder per test, removed afterwards.
class TempFolder {
 public:
  TempFolder() : path_(fs::temp_directory_path() / ("voxwell-test-" + std::to_string(::getpid()) + "-" +
                                                     std::to_string(counter_++))) {
    fs::create_directories(path_);
  }
  ~TempFolder() { fs::remove_all(path_); }
  const fs::path& path() const { return path_; }

  fs::path models() const { return path_ / "models"; }

  // Installs `model` under `name` in the models folder rooted here.
  fs::path install_model(const fs::path& model, const char* name = kModelFileName) const {
    fs::create_directories(models());
    fs::copy_file(model, models() / name);
    return models() / name;
  }

 private:
  static inline int counter_ = 0;
  fs::path path_;
};

TEST(ModelSearch, TakesTheFirstCandidateThatIsARegularFile) {
  TempFolder installed;
  const fs::path installed_model = installed.install_model(kFixedTextModel);
  TempFolder user;
  const fs::path downloaded = user.install_model(kFixedTextModel, kDownloadedModelFileName);
  TempFolder both;
  const fs::path quantised = both.install_model(kFixedTextModel);
  both.install_model(kFixedTextModel, kDownloadedModelFileName);
  TempFolder empty;
  const fs::path missing = empty.path() / "missing.bin";
  const fs::path no_models = empty.path() / "models";

  struct Case {
    const char* name;
    std::optional<std::string> variable;
    std::vector<fs::path> folders;
    std::optional<fs::path> expected;
  };
  const std::vector<Case> cases = {
      {"variable wins", kInvalidUtf8Model.string(), {installed.models()}, kInvalidUtf8Model},
      {"variable naming a missing file falls back", missing.string(), {installed.models()}, installed_model},
      {"variable naming a folder falls back", empty.path().string(), {installed.models()}, installed_model},
      {"empty variable is skipped", std::string(), {installed.models()}, installed_model},
      {"variable that is not UTF-8 is skipped", std::string("\xff\xfe"), {installed.models()}, installed_model},
      {"folders are tried in order", std::nullopt, {installed.models(), user.models()}, installed_model},
      {"a folder without a model falls to the next", std::nullopt, {no_models, user.models()}, downloaded},
      {"in one folder the quantised model comes first", std::nullopt, {both.models()}, quantised},
      {"a folder is taken before the next folder's quantised model", std::nullopt, {user.models(), both.models()},
       downloaded},
      {"nothing anywhere", missing.string(), {no_models}, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(resolve_model({c.variable, c.folders}), c.expected) << c.name;
  }
}

TEST(ModelSearch, ResourcesThenTheLearnersFolderThenTheSourceTree) {
  ASSERT_EQ(setenv("VOXWELL_WHISPER_MODEL", "/models/x.bin", 1), 0);
  ASSERT_EQ(setenv("XDG_DATA_HOME", "/data", 1), 0);
  const ModelSearch search = model_search(fs::path("/opt/voxwell"));
  EXPECT_EQ(search.environment_value, "/models/x.bin");
  const fs::path user = fs::path("/data") / app_identity().identifier / "models";
  ASSERT_EQ(search.folders.size(), 3u);
  EXPECT_EQ(search.folders[0], "/opt/voxwell/models");
  EXPECT_EQ(search.folders[1], user);
  EXPECT_EQ(search.folders[2].filename(), "models");

  ASSERT_EQ(unsetenv("VOXWELL_WHISPER_MODEL"), 0);
  ASSERT_EQ(unsetenv("XDG_DATA_HOME"), 0);
  const char* home = std::getenv("HOME");
  ASSERT_NE(home, nullptr);
  const ModelSearch unset = model_search(std::nullopt);
  EXPECT_FALSE(unset.environment_value.has_value());
  ASSERT_EQ(unset.folders.size(), 2u) << "no resource folder";
  EXPECT_EQ(unset.folders[0], fs::path(home) / ".local" / "share" / app_identity().identifier / "models");
}

TEST(Transcription, WithoutAnyModelSaysTheModelIsNotReady) {
  TempFolder empty;
  if (resolve_model({std::nullopt, {model_search(std::nullopt).folders.back()}})) {
    GTEST_SKIP() << "a development copy of the real model is installed on this machine";
  }
  ASSERT_EQ(setenv("VOXWELL_WHISPER_MODEL", (empty.path() / "missing.bin").c_str(), 1), 0);
  ASSERT_EQ(setenv("XDG_DATA_HOME", empty.path().c_str(), 1), 0);
  const auto outcome = whisper_transcriber(empty.path())(seconds_of(1.0, false));
  unsetenv("VOXWELL_WHISPER_MODEL");
  unsetenv("XDG_DATA_HOME");
  ASSERT_FALSE(outcome.ok());
  EXPECT_EQ(outcome.failure_text(),
            "Speech model not ready (still extracting on first launch?) \xE2\x80\x94 wait a few seconds and try again");
}

TEST(Transcription, AModelInstalledInTheLearnersFolderIsUsedByTheNextCall) {
  if (resolve_model({std::nullopt, {model_search(std::nullopt).folders.back()}})) {
    GTEST_SKIP() << "a development copy of the real model is installed on this machine";
  }
  TempFolder data;
  ASSERT_EQ(setenv("XDG_DATA_HOME", data.path().c_str(), 1), 0);
  unsetenv("VOXWELL_WHISPER_MODEL");
  const Transcriber transcribe = whisper_transcriber(data.path() / "no-resources");
  EXPECT_FALSE(transcribe(seconds_of(1.0, false)).ok());
  const fs::path folder = data.path() / app_identity().identifier / "models";
  fs::create_directories(folder);
  fs::copy_file(kFixedTextModel, folder / kDownloadedModelFileName);
  const auto outcome = transcribe(seconds_of(1.0, false));
  unsetenv("XDG_DATA_HOME");
  ASSERT_TRUE(outcome.ok()) << outcome.failure_text();
  EXPECT_EQ(outcome.value(), kFixedText);
}

TEST(Transcription, RecognisesWithTheModelWhateverTheAudio) {
  for (const bool noisy : {false, true}) {
    for (const double seconds : {1.0, 10.0}) {
      const auto outcome = transcribe_with_model(seconds_of(seconds, noisy), kFixedTextModel);
      ASSERT_TRUE(outcome.ok()) << outcome.failure_text();
      // The model's one segment starts with a space; trimming removes it.
      EXPECT_EQ(outcome.value(), kFixedText) << seconds << " s, noisy " << noisy;
    }
  }
}

TEST(Transcription, JoinsSegmentsInOrderWithoutAddingSeparators) {
  // A minute is two 30-second windows, each recognised as one segment that
  // begins with a space: only the first one's leading space is trimmed.
  const auto outcome = transcribe_with_model(seconds_of(60.0, false), kFixedTextModel);
  ASSERT_TRUE(outcome.ok()) << outcome.failure_text();
  EXPECT_EQ(outcome.value(), std::string(kFixedText) + " " + kFixedText);
}

TEST(Transcription, SegmentThatIsNotUtf8Fails) {
  const auto outcome = transcribe_with_model(seconds_of(1.0, false), kInvalidUtf8Model);
  ASSERT_FALSE(outcome.ok());
  EXPECT_EQ(outcome.failure_text(), "seg: Invalid UTF-8 detected in a string from Whisper. Index: 0");
}

TEST(Transcription, DamagedModelFailsToLoad) {
  TempFolder folder;
  const fs::path truncated = folder.path() / "truncated.bin";
  {
    std::ifstream in(kFixedTextModel, std::ios::binary);
    std::string bytes(fs::file_size(kFixedTextModel) / 2, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    std::ofstream(truncated, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  const fs::path not_a_model = folder.path() / "notes.txt";
  std::ofstream(not_a_model) << "not a model";

  for (const fs::path& model : {truncated, not_a_model}) {
    const auto outcome = transcribe_with_model(seconds_of(1.0, false), model);
    ASSERT_FALSE(outcome.ok()) << model;
    EXPECT_EQ(outcome.failure_text(), "load model: Failed to create a new whisper context.") << model;
  }
}

std::string wire_text_of(const std::vector<float>& samples) {
  std::vector<std::int16_t> pcm;
  for (const float s : samples) pcm.push_back(static_cast<std::int16_t>(s * 32767.0f));
  return encode_pcm_base64(pcm);
}

class AnalysisWithRecognition : public ::testing::Test {
 protected:
  AnalysisWithRecognition() {
    resources_.install_model(kFixedTextModel);
    CommandHooks hooks;
    hooks.transcribe = whisper_transcriber(resources_.path());
    table_.emplace(std::move(hooks));
  }
  TempFolder resources_;
  std::optional<CommandTable> table_;
};

TEST_F(AnalysisWithRecognition, RecognisedTextReachesBothReports) {
  const std::string pcm = wire_text_of(voxwell::testing::speech_like(12.0, 5));

  const CommandOutcome speaking = table_->invoke_and_wait(
      "analyze_native",
      nlohmann::json{{"pcmBase64", pcm}, {"prompt", "Describe an animal."}, {"level", "newbie"}}.dump());
  ASSERT_TRUE(speaking.ok()) << speaking.failure_text();
  const auto report = nlohmann::json::parse(speaking.value());
  EXPECT_EQ(report["transcript"], kFixedText);
  EXPECT_EQ(report["transcription"]["transcript"], kFixedText);
  EXPECT_EQ(report["transcription"]["word_count"], 9);
  EXPECT_EQ(report["transcription"]["duration_seconds"], 12.0);
  EXPECT_EQ(report["transcription"]["words_per_minute"], 45.0);
  EXPECT_FALSE(report.contains("visual_analysis"));

  const CommandOutcome drill =
      table_->invoke_and_wait("analyze_speech_native", nlohmann::json{{"pcmBase64", pcm}, {"prompt", ""}}.dump());
  ASSERT_TRUE(drill.ok()) << drill.failure_text();
  EXPECT_EQ(nlohmann::json::parse(drill.value())["transcript"], kFixedText);
}

TEST_F(AnalysisWithRecognition, TwoAnalysesStartedTogetherBothComplete) {
  // Each call loads its own copy of the model on its own thread; nothing is
  // shared, so both must finish with their own, correct report.
  const std::string short_pcm = wire_text_of(seconds_of(3.0, true));
  const std::string long_pcm = wire_text_of(seconds_of(40.0, true));
  std::promise<CommandOutcome> first;
  std::promise<CommandOutcome> second;
  table_->invoke("analyze_native",
                 nlohmann::json{{"pcmBase64", long_pcm}, {"prompt", ""}, {"level", "simple"}}.dump(),
                 [&](CommandOutcome outcome) { first.set_value(std::move(outcome)); });
  table_->invoke("analyze_speech_native", nlohmann::json{{"pcmBase64", short_pcm}, {"prompt", ""}}.dump(),
                 [&](CommandOutcome outcome) { second.set_value(std::move(outcome)); });

  const CommandOutcome speaking = first.get_future().get();
  const CommandOutcome drill = second.get_future().get();
  ASSERT_TRUE(speaking.ok()) << speaking.failure_text();
  ASSERT_TRUE(drill.ok()) << drill.failure_text();
  const auto report = nlohmann::json::parse(speaking.value());
  EXPECT_EQ(report["transcript"], std::string(kFixedText) + " " + kFixedText);
  EXPECT_EQ(report["transcription"]["duration_seconds"], 40.0);
  const auto drill_report = nlohmann::json::parse(drill.value());
  EXPECT_EQ(drill_report["transcript"], kFixedText);
  EXPECT_EQ(drill_report["transcription"]["duration_seconds"], 3.0);
}

}  // namespace
