// The benchmarks measure recognition with generated models of the English base
// model's shape, in its half-precision and its quantised tensor types. Their
// figures mean something only if whisper.cpp takes these files for what they
// claim to be and decodes the realistic path the generator writes: one window
// text of about a hundred tokens per 30-second window, no more, no fewer.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "synthetic_audio.h"
#include "voxwell/core/transcription.h"

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kWordsPerWindow = 98;

std::size_t word_count(const std::string& text) {
  std::istringstream words(text);
  std::size_t count = 0;
  for (std::string word; words >> word;) ++count;
  return count;
}

TEST(BaseShapeModels, BothTensorTypesSpeakTheWindowTextOncePerWindow) {
  const fs::path folder = fs::temp_directory_path() / ("voxwell-base-shape-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  struct Case {
    const char* type;
    double seconds;
    std::size_t windows;
  };
  for (const Case& c : {Case{"q5_1", 40.0, 2}, Case{"f16", 10.0, 1}}) {
    SCOPED_TRACE(c.type);
    const fs::path model = folder / (std::string(c.type) + ".bin");
    const std::string command = std::string(VOXWELL_MODEL_GENERATOR) + " '" + model.string() +
                                "' --shape base.en --type " + c.type;
    ASSERT_EQ(std::system(command.c_str()), 0);
    const auto transcript =
        voxwell::core::transcribe_with_model(voxwell::testing::speech_like(c.seconds, 3), model);
    ASSERT_TRUE(transcript.ok()) << transcript.failure_text();
    EXPECT_TRUE(transcript.value().starts_with("I grew up in a small town")) << transcript.value();
    EXPECT_TRUE(transcript.value().ends_with("where I can keep learning.")) << transcript.value();
    EXPECT_EQ(word_count(transcript.value()), c.windows * kWordsPerWindow);
  }
  fs::remove_all(folder);
}

}  // namespace
