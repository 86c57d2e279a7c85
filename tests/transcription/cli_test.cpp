// The scripted subcommands as a teacher or a script uses them: audio files of any
// rate and channel count in, JSON out, failures on the error stream with a
// non-zero status.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "scripted_commands.h"
#include "voxwell/core/pcm.h"
#include "synthetic_audio.h"
#include "wav_file.h"

namespace {

namespace fs = std::filesystem;

const fs::path kModels = VOXWELL_TEST_MODELS;

struct CommandRun {
  int status;
  std::string out;
  std::string err;
};

CommandRun run(std::vector<std::string> args, std::optional<fs::path> resources = std::nullopt) {
  std::vector<std::string_view> views(args.begin(), args.end());
  std::ostringstream out;
  std::ostringstream err;
  const int status = voxwell::cli::run_scripted_command(views, std::move(resources), out, err);
  return {status, out.str(), err.str()};
}

// A file of a 200 Hz tone.
fs::path write_wav(const fs::path& path, int rate, int channels, double seconds) {
  voxwell::testing::write_wav(path, voxwell::testing::tone(200.0, static_cast<std::size_t>(seconds * rate), 0.25,
                                                           static_cast<std::uint32_t>(rate)),
                              rate, channels);
  return path;
}

class ScriptedCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("voxwell-cli-" + std::to_string(::getpid()));
    fs::create_directories(folder_ / "models");
    fs::copy_file(kModels / "fixed_text.bin", folder_ / "models" / "ggml-base.en-q5_1.bin",
                  fs::copy_options::overwrite_existing);
  }
  void TearDown() override { fs::remove_all(folder_); }
  fs::path folder_;
};

TEST_F(ScriptedCommands, AnalyzeConvertsAnyRateAndRecognisesWithTheInstalledModel) {
  const fs::path wav = write_wav(folder_ / "stereo44.wav", 44100, 2, 3.0);
  const CommandRun r = run({"analyze", wav.string(), "--level", "professional", "--visual", "120,-5,50,100"}, folder_);
  ASSERT_EQ(r.status, 0) << r.err;
  const auto report = nlohmann::json::parse(r.out);
  EXPECT_EQ(report["transcript"], "The quick brown fox jumps over the lazy dog.");
  EXPECT_EQ(report["transcription"]["duration_seconds"], 3.0);
  EXPECT_EQ(report["visual_analysis"]["attention_score"], 100.0);
  EXPECT_EQ(report["visual_analysis"]["stability_score"], 0.0);
  EXPECT_EQ(report["visual_analysis"]["posture_score"], 50.0);
  EXPECT_EQ(report["visual_analysis"]["gesture_score"], 100.0);
}

TEST_F(ScriptedCommands, GivenTranscriptReplacesRecognition) {
  const fs::path wav = write_wav(folder_ / "mono8k.wav", 8000, 1, 6.0);
  const CommandRun drill = run({"drill", wav.string(), "--transcript", "one two three four five six seven eight nine"});
  ASSERT_EQ(drill.status, 0) << drill.err;
  const auto report = nlohmann::json::parse(drill.out);
  EXPECT_EQ(report["transcription"]["word_count"], 9);
  EXPECT_EQ(report["transcription"]["duration_seconds"], 6.0);
  EXPECT_EQ(report["transcription"]["words_per_minute"], 90.0);
}

TEST_F(ScriptedCommands, PcmTextFileIsTheSameWireFormatTheUiSends) {
  const fs::path pcm = folder_ / "recording.b64";
  std::ofstream(pcm) << "  AAAAAAAAAAAA\n";
  const CommandRun signal = run({"signal", "--pcm-base64", pcm.string()});
  ASSERT_EQ(signal.status, 0) << signal.err;
  const auto metrics = nlohmann::json::parse(signal.out);
  for (const char* key : {"pitch_variance", "pitch_jump_count", "jitter", "total_pause_seconds", "mean_pause_seconds",
                          "few_pauses", "mean_rms", "shimmer"}) {
    EXPECT_TRUE(metrics.contains(key)) << key;
  }

  std::ofstream(pcm) << "AB==";
  const CommandRun bad = run({"signal", "--pcm-base64", pcm.string()});
  EXPECT_EQ(bad.status, 1);
  EXPECT_TRUE(bad.err.starts_with("bad pcm base64: ")) << bad.err;
  EXPECT_TRUE(bad.out.empty());
}

// A file already at 16 kHz mono is read as stored; a file that needs mixing
// goes through the conversion; both must measure what the same samples sent as
// wire text measure, and a file without samples is refused like empty text.
TEST_F(ScriptedCommands, SignalOfAFileMeasuresWhatItsWireTextMeasures) {
  const std::vector<float> speech = voxwell::testing::speech_like(2.0, 7);
  const fs::path mono = folder_ / "mono16.wav";
  const fs::path stereo = folder_ / "stereo16.wav";
  voxwell::testing::write_wav(mono, speech, 16000, 1);
  voxwell::testing::write_wav(stereo, speech, 16000, 2);
  std::ifstream stored(mono, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(stored), {}};
  const std::string data = bytes.substr(44);
  const std::vector<std::int16_t> samples(reinterpret_cast<const std::int16_t*>(data.data()),
                                          reinterpret_cast<const std::int16_t*>(data.data() + data.size()));
  const fs::path pcm = folder_ / "mono16.b64";
  std::ofstream(pcm) << voxwell::core::encode_pcm_base64(samples);

  const CommandRun sent = run({"signal", "--pcm-base64", pcm.string()});
  ASSERT_EQ(sent.status, 0) << sent.err;
  for (const fs::path& file : {mono, stereo}) {
    const CommandRun read = run({"signal", file.string()});
    ASSERT_EQ(read.status, 0) << read.err;
    EXPECT_EQ(read.out, sent.out) << file;
  }

  const fs::path empty = folder_ / "empty.wav";
  voxwell::testing::write_wav(empty, {}, 16000, 1);
  const CommandRun refused = run({"signal", empty.string()});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err, "empty audio\n");
}

TEST_F(ScriptedCommands, TextPrintsTheTextMeasures) {
  const CommandRun r = run({"text", "Hello world"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "{\"sentence_count\":1,\"average_sentence_length\":2.0,\"repeated_word_ratio\":0.0,"
            "\"coherence_score\":1.0,\"vocabulary_diversity\":0.06}\n");
}

TEST_F(ScriptedCommands, MistakesAreReportedWithoutOutput) {
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string error_start;
  };
  const std::vector<Case> cases = {
      {{}, 2, "usage: voxwell"},
      {{"dance"}, 2, "voxwell: unknown command 'dance'"},
      {{"analyze", "x.wav", "--speed", "2"}, 2, "voxwell analyze: unknown option --speed"},
      {{"analyze", "x.wav", "--prompt"}, 2, "voxwell analyze: --prompt needs a value"},
      {{"drill"}, 1, "no recording given"},
      {{"analyze", "/nonexistent/x.wav"}, 1, "cannot read /nonexistent/x.wav"},
      {{"text"}, 1, "no text given"},
  };
  for (const Case& c : cases) {
    const CommandRun r = run(c.args);
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_TRUE(r.err.starts_with(c.error_start)) << r.err;
    EXPECT_TRUE(r.out.empty()) << r.out;
  }
  const fs::path wav = write_wav(folder_ / "tone.wav", 16000, 1, 1.0);
  const CommandRun visual = run({"analyze", wav.string(), "--transcript", "hi", "--visual", "1,2,x,4"});
  EXPECT_EQ(visual.status, 1);
  EXPECT_TRUE(visual.err.starts_with("--visual takes four numbers")) << visual.err;
}

TEST_F(ScriptedCommands, HelpIsAvailableForEveryCommand) {
  for (const char* command : {"analyze", "drill", "text", "signal"}) {
    const CommandRun r = run({command, "--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.out.starts_with(std::string("usage: voxwell ") + command)) << r.out;
  }
  EXPECT_EQ(run({"--help"}).status, 0);
}

}  // namespace
