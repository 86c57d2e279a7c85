/*
 * Runs speech synthesis end to end and checks the audio it returns. A Hindi sentence goes through
 * the shared command table as JSON and comes back as base64 WAV. The test then checks the header
 * fields, that the data size matches the file, that the length is plausible for five words and
 * that the samples are not silent. A second test sends malformed requests and checks that each
 * failure text contains its reason. A third calls synthesise_speech directly from two threads at
 * once, so the two requests run against the one engine together.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <future>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "voxwell/core/base64.h"
#include "voxwell/core/commands.h"
#include "voxwell/core/speech_synthesis.h"

namespace voxwell::core {
namespace {

// Built once on first use with default hooks and shared by every test here.
const CommandTable& commands() {
  static const CommandTable table{CommandHooks{}};
  return table;
}

// Assembles width bytes from offset at as a little-endian unsigned value; bytes 0x10, 0x27 at
// width 2 give 0x2710, which is 10000. Nothing checks bounds, so callers must keep at + width
// within the vector.
std::uint32_t read_le(const std::vector<std::uint8_t>& bytes, std::size_t at, int width) {
  std::uint32_t value = 0;
  for (int i = 0; i < width; ++i) value |= static_cast<std::uint32_t>(bytes[at + i]) << (8 * i);
  return value;
}

// Treats everything after the 44-byte canonical header as signed 16-bit little-endian samples and
// returns their root mean square scaled by 32768, so silence gives 0 and a full-scale square wave
// about 1. A trailing odd byte is skipped by the loop condition.
double rms_of_wav_data(const std::vector<std::uint8_t>& wav) {
  double sum = 0.0;
  std::size_t count = 0;
  for (std::size_t at = 44; at + 1 < wav.size(); at += 2, ++count) {
    const auto sample = static_cast<std::int16_t>(read_le(wav, at, 2));
    sum += static_cast<double>(sample) * sample;
  }
  // Data with no samples yields 0 instead of dividing by zero.
  return count == 0 ? 0.0 : std::sqrt(sum / static_cast<double>(count)) / 32768.0;
}

TEST(SpeechSynthesis, AHindiSentenceComesBackAsAudibleWav) {
  const CommandOutcome outcome = commands().invoke_and_wait(
      "synthesize_speech", R"({"text":"पिछले हफ़्ते मैं घर गया।","lang":"hi-IN"})");
  ASSERT_TRUE(outcome.ok()) << outcome.failure_text();
  const auto reply = nlohmann::json::parse(outcome.value());
  EXPECT_EQ(reply.at("mimeType"), "audio/wav");
  auto wav = decode_base64(reply.at("audioBase64").get<std::string>());
  ASSERT_TRUE(wav.ok());
  const std::vector<std::uint8_t>& bytes = wav.value();
  // The fixed offsets below assume the canonical 44-byte header, with the channel count at 22, the
  // rate at 24, the bits at 34 and the data size at 40.
  ASSERT_GT(bytes.size(), 44u);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
  EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 12), "WAVE");
  EXPECT_EQ(read_le(bytes, 22, 2), 1u);   // mono
  EXPECT_EQ(read_le(bytes, 34, 2), 16u);  // bits per sample
  const std::uint32_t rate = read_le(bytes, 24, 4);
  // The data size field must equal every byte after the header, so nothing trails the samples.
  EXPECT_EQ(read_le(bytes, 40, 4), bytes.size() - 44);
  // Data bytes over two bytes per mono sample over the rate give seconds; 96000 data bytes at
  // 24000 Hz is 2 s.
  const double seconds = static_cast<double>(bytes.size() - 44) / 2.0 / rate;
  EXPECT_GT(seconds, 0.8) << "five words should take longer than this";
  EXPECT_LT(seconds, 6.0);
  EXPECT_GT(rms_of_wav_data(bytes), 0.01) << "the audio is silent";
}

TEST(SpeechSynthesis, BadRequestsAreRefusedWithTheirReason) {
  // One byte past the limit, so the length check is hit right at its edge.
  const std::string too_long(kMaxSpeechTextBytes + 1, 'a');
  const struct {
    std::string arguments;
    std::string reason;
  } cases[] = {
      {R"({"text":"   ","lang":"hi-IN"})", "there is no text to speak"},
      {R"({"text":")" + too_long + R"(","lang":"en"})", "the text is too long to speak"},
      {R"({"text":"hello","lang":""})", "not a language tag: "},
      {R"({"text":"hello","lang":"h"})", "not a language tag: h"},
      {R"({"text":"hello","lang":"hindi"})", "not a language tag: hindi"},
      {R"({"text":"hello","lang":"1i-IN"})", "not a language tag: 1i-IN"},
      {R"({"text":"hello","lang":"zz-ZZ"})", "no voice for the language zz"},
      {R"({"text":"hello"})", "lang"},
      {R"({"text":5,"lang":"en"})", "text"},
  };
  // Each reason only has to appear somewhere in the failure text, so "lang" and "text" match
  // messages about a missing or mistyped field without fixing their wording. The empty tag's
  // reason is just the prefix, since nothing follows the colon.
  for (const auto& c : cases) {
    const CommandOutcome outcome = commands().invoke_and_wait("synthesize_speech", c.arguments);
    ASSERT_FALSE(outcome.ok()) << c.arguments.substr(0, 60);
    EXPECT_NE(outcome.failure_text().find(c.reason), std::string::npos)
        << c.arguments.substr(0, 60) << " -> " << outcome.failure_text();
  }
}

// The engine is one global: requests from two pages at once must both get
// their own, whole sentence.
TEST(SpeechSynthesis, TwoRequestsAtOnceBothGetTheirOwnAudio) {
  auto hindi = std::async(std::launch::async, [] { return synthesise_speech("कल हम फ़िल्म देखेंगे।", "hi-IN"); });
  auto english = std::async(std::launch::async, [] { return synthesise_speech("hi", "en-IN"); });
  auto long_one = hindi.get();
  auto short_one = english.get();
  ASSERT_TRUE(long_one.ok()) << long_one.failure_text();
  ASSERT_TRUE(short_one.ok()) << short_one.failure_text();
  // The Hindi sentence is far longer than "hi". More than twice the samples shows that each caller
  // got audio for its own text, not the other's or a mix.
  EXPECT_GT(long_one.value().samples.size(), 2 * short_one.value().samples.size());
}

}  // namespace
}  // namespace voxwell::core
