#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "direct_pitch_track.h"
#include "lag_differences.h"
#include "synthetic_audio.h"
#include "voxwell/pipeline/dsp.h"
#include "voxwell/pipeline/pitch.h"

namespace {

using namespace voxwell::pipeline;
using namespace voxwell::testing;

TEST(ReflectPad, MirrorsWithoutRepeatingTheEdgeAndClampsShortInputs) {
  struct Case {
    std::vector<float> input;
    std::size_t n;
    std::vector<float> expected;
  };
  const std::vector<Case> cases = {
      {{1, 2, 3, 4}, 2, {3, 2, 1, 2, 3, 4, 3, 2}},
      {{1, 2, 3, 4}, 0, {1, 2, 3, 4}},
      {{1, 2, 3, 4}, 5, {4, 4, 4, 3, 2, 1, 2, 3, 4, 3, 2, 1, 1, 1}},
      {{7}, 2, {7, 7, 7, 7, 7}},
      {{}, 3, {0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    std::vector<float> padded(c.input.size() + 2 * c.n);
    for (std::size_t i = 0; i < padded.size(); ++i) padded[i] = reflected_sample(c.input, c.n, i);
    EXPECT_EQ(padded, c.expected) << "n = " << c.n << ", size = " << c.input.size();
  }
}

TEST(MeasureSignal, EmptyRecordingGivesTheEmptyValues) {
  EXPECT_EQ(measure_signal({}, kRate), SignalMetrics{});
}

TEST(MeasureSignal, TooShortForAPitchFrameStillHasALevel) {
  const auto audio = tone(200.0, 2047);
  EXPECT_TRUE(pitch_track(audio, kRate).empty());
  const SignalMetrics m = measure_signal(audio, kRate);
  EXPECT_EQ(m.pitch_variance, 0.0);
  EXPECT_EQ(m.pitch_jump_count, 0u);
  EXPECT_EQ(m.jitter, 0.0);
  EXPECT_GT(m.mean_rms, 0.0);
}

TEST(MeasureSignal, SteadyToneIsOneVoicedSegmentWithoutPauses) {
  const auto audio = tone(200.0, kRate);
  const auto track = pitch_track(audio, kRate);
  ASSERT_EQ(track.size(), 28u);
  for (const double f : track) EXPECT_NEAR(f, 200.0, 0.5);

  const SignalMetrics m = measure_signal(audio, kRate);
  EXPECT_NEAR(m.pitch_variance, 0.0, 1e-3);
  EXPECT_EQ(m.pitch_jump_count, 0u);
  EXPECT_NEAR(m.jitter, 0.0, 1e-4);
  EXPECT_EQ(m.total_pause_seconds, 0.0);
  EXPECT_EQ(m.mean_pause_seconds, 0.0);
  EXPECT_TRUE(m.few_pauses);
  EXPECT_NEAR(m.mean_rms, 0.5 / std::sqrt(2.0), 0.02);
}

TEST(MeasureSignal, PausesAreGapsBetweenSpeechSegmentsLongerThanAFifthOfASecond) {
  const auto burst = tone(200.0, kRate / 2);
  // The 25 ms frames straddling each edge of a burst still count as speech, so
  // half a second of silence measures as 0.47 s.
  const SignalMetrics one_gap = measure_signal(concat({burst, silence(kRate / 2), burst}), kRate);
  EXPECT_DOUBLE_EQ(one_gap.total_pause_seconds, 0.47);
  EXPECT_DOUBLE_EQ(one_gap.mean_pause_seconds, 0.47);
  EXPECT_TRUE(one_gap.few_pauses);

  const SignalMetrics short_gap = measure_signal(concat({burst, silence(kRate / 5), burst}), kRate);
  EXPECT_EQ(short_gap.total_pause_seconds, 0.0);
  EXPECT_EQ(short_gap.mean_pause_seconds, 0.0);

  const auto gap = silence(kRate / 2);
  const SignalMetrics three_gaps = measure_signal(concat({burst, gap, burst, gap, burst, gap, burst}), kRate);
  EXPECT_NEAR(three_gaps.total_pause_seconds, 3 * 0.47, 1e-12);
  EXPECT_NEAR(three_gaps.mean_pause_seconds, 0.47, 1e-12);
  EXPECT_FALSE(three_gaps.few_pauses);
}

TEST(MeasureSignal, SingleClickInSilenceIsOneShortSegment) {
  auto audio = silence(kRate);
  audio[kRate / 2] = 0.9f;
  const SignalMetrics m = measure_signal(audio, kRate);
  EXPECT_EQ(m.total_pause_seconds, 0.0);
  EXPECT_TRUE(m.few_pauses);
  EXPECT_GT(m.mean_rms, 0.0);
}

TEST(MeasureSignal, DigitalSilenceMeasuresNothing) {
  EXPECT_EQ(measure_signal(silence(3 * kRate), kRate), SignalMetrics{});
}

TEST(PitchStatistics, MedianSmoothingStartsAtFiveValuesAndTakesTheUpperMiddle) {
  const auto audio = silence(0);
  // Four values are used as they are.
  const SignalMetrics four = signal_metrics_from_pitch_track({100, 200, 300, 400}, audio, kRate);
  EXPECT_DOUBLE_EQ(four.pitch_variance, 12500.0);
  EXPECT_EQ(four.pitch_jump_count, 3u);
  // Five values become 200, 300, 300, 400, 400 (the 4-value windows take the upper middle).
  const SignalMetrics five = signal_metrics_from_pitch_track({100, 200, 300, 400, 500}, audio, kRate);
  EXPECT_DOUBLE_EQ(five.pitch_variance, 5600.0);
  EXPECT_EQ(five.pitch_jump_count, 2u);
}

TEST(PitchStatistics, AJumpMustExceedFiftyHertz) {
  const auto audio = silence(0);
  // An odd-length alternating track survives the median smoothing unchanged.
  EXPECT_EQ(signal_metrics_from_pitch_track({100, 160, 100, 160, 100, 160, 100}, audio, kRate).pitch_jump_count, 6u);
  EXPECT_EQ(signal_metrics_from_pitch_track({100, 150, 100, 150, 100, 150, 100}, audio, kRate).pitch_jump_count, 0u);
}

TEST(PitchStatistics, JitterAndShimmerNeverExceedOne) {
  const SignalMetrics wild = signal_metrics_from_pitch_track({66, 2000, 66, 2000, 66, 2000}, silence(0), kRate);
  EXPECT_EQ(wild.jitter, 1.0);

  // A lone spike in the first shimmer frame: peaks 1 then 0, relative change 2.
  auto spike = silence(560);
  spike[0] = 1.0f;
  EXPECT_EQ(measure_signal(spike, kRate).shimmer, 1.0);

  const SignalMetrics noise = measure_signal(white_noise(2 * kRate, 0.8, 7), kRate);
  EXPECT_LE(noise.jitter, 1.0);
  EXPECT_LE(noise.shimmer, 1.0);
}

TEST(MeasureSignal, DegenerateSampleRatesMeasureNothingButTheLevel) {
  const auto audio = tone(200.0, 4096);
  for (const std::uint32_t rate : {0u, 1u, 50u, 99u}) {
    SignalMetrics expected;
    expected.mean_rms = measure_signal(audio, rate).mean_rms;
    EXPECT_EQ(measure_signal(audio, rate), expected) << "rate " << rate;
    EXPECT_GT(expected.mean_rms, 0.0);
  }
}

void expect_relatively_equal(double fast, double direct, const std::string& what) {
  const double scale = std::max(std::fabs(fast), std::fabs(direct));
  EXPECT_LE(std::fabs(fast - direct), 1e-9 * scale) << what << ": fast " << fast << ", direct " << direct;
}

// The blocked evaluation of the difference function must reproduce the direct
// formula, including at rates whose longest lag spans several hops.
TEST(PitchTrack, BlockedEvaluationMatchesTheDirectFormula) {
  struct Case {
    std::string name;
    std::vector<float> audio;
    std::uint32_t rate;
  };
  const std::vector<Case> cases = {
      {"speech", speech_like(8.0, 11), kRate},
      {"speech, other voice", speech_like(8.0, 12), kRate},
      // Long enough to be measured in parts on more than one processor.
      {"20 s of speech", speech_like(20.0, 16), kRate},
      {"tones and silence", concat({tone(110.0, 9000), silence(7000), tone(440.0, 12000, 0.2), tone(1500.0, 5000)}),
       kRate},
      {"noise", white_noise(3 * kRate, 0.3, 5), kRate},
      {"noisy speech", [] {
         auto audio = speech_like(4.0, 13);
         const auto noise = white_noise(audio.size(), 0.05, 6);
         for (std::size_t i = 0; i < audio.size(); ++i) audio[i] += noise[i];
         return audio;
       }(),
       kRate},
      {"silence", silence(2 * kRate), kRate},
      {"8 kHz speech", speech_like(4.0, 14, 8000), 8000},
      {"44.1 kHz speech", speech_like(1.0, 15, 44100), 44100},
      {"96 kHz tone", tone(220.0, 40000, 0.5, 96000), 96000},
  };
  for (const Case& c : cases) {
    const auto direct_track = direct_pitch_track(c.audio, c.rate);
    // Every vector width this processor supports, not only the one it picks.
    for (const LagDifferenceKernel& kernel : supported_lag_difference_kernels()) {
      const std::string name = c.name + " (" + std::to_string(kernel.lags_per_pass) + " lags per pass)";
      const auto fast_track = pitch_track(c.audio, c.rate, kernel);
      ASSERT_EQ(fast_track.size(), direct_track.size()) << name;
      for (std::size_t i = 0; i < fast_track.size(); ++i) {
        expect_relatively_equal(fast_track[i], direct_track[i], name + " track[" + std::to_string(i) + "]");
      }
    }

    const SignalMetrics fast = measure_signal(c.audio, c.rate);
    const SignalMetrics direct = measure_signal_direct(c.audio, c.rate);
    expect_relatively_equal(fast.pitch_variance, direct.pitch_variance, c.name + " pitch_variance");
    EXPECT_EQ(fast.pitch_jump_count, direct.pitch_jump_count) << c.name;
    expect_relatively_equal(fast.jitter, direct.jitter, c.name + " jitter");
    expect_relatively_equal(fast.total_pause_seconds, direct.total_pause_seconds, c.name + " total_pause_seconds");
    expect_relatively_equal(fast.mean_pause_seconds, direct.mean_pause_seconds, c.name + " mean_pause_seconds");
    EXPECT_EQ(fast.few_pauses, direct.few_pauses) << c.name;
    expect_relatively_equal(fast.mean_rms, direct.mean_rms, c.name + " mean_rms");
    expect_relatively_equal(fast.shimmer, direct.shimmer, c.name + " shimmer");
  }
}

TEST(PitchTrack, SpeechLikeAudioIsMostlyVoicedInTheVoiceRange) {
  const auto audio = speech_like(10.0, 21);
  const auto track = pitch_track(audio, kRate);
  EXPECT_GT(track.size(), pitch_frame_count(audio.size()) / 4);
  for (const double f : track) {
    EXPECT_GE(f, 65.40639);
    EXPECT_LE(f, 2093.005);
  }
  const SignalMetrics m = measure_signal(audio, kRate);
  EXPECT_GT(m.total_pause_seconds, 0.0);
  EXPECT_GT(m.pitch_variance, 0.0);
}

}  // namespace
