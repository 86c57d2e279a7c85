// The native side of one interview answer, step by step, on the very request a
// page sent: the `analyze_native` argument object saved as JSON by the
// interview benchmark. Each step runs as the analysis worker runs it, in one
// process, so the figures split the time the host spends on the answer:
//
//   answer_steps REQUEST.json MODEL.bin
//
// prints `step median_ms` lines: decode_pcm (the PCM text to samples),
// recognition (model load and decoding, run once: it is seconds long),
// measures (signal, text and relevance measures) and report (scores, detailed
// report, JSON text). It runs with OpenMP's wait as the environment sets it
// (bench/run.sh gives it the passive policy, as it gives whisper-cli).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "voxwell/core/basic_measures.h"
#include "voxwell/core/json_text.h"
#include "voxwell/core/level.h"
#include "voxwell/core/pcm.h"
#include "voxwell/core/requests.h"
#include "voxwell/core/speaking_report.h"
#include "voxwell/core/transcription.h"
#include "voxwell/pipeline/dsp.h"
#include "voxwell/pipeline/feedback.h"
#include "voxwell/pipeline/text.h"

namespace {

using namespace voxwell;

// The cheap steps are repeated so that one scheduling hiccup on a shared
// machine does not become their figure.
constexpr int kCheapRuns = 5;

double median_milliseconds(int runs, const std::function<void()>& step) {
  std::vector<double> times;
  for (int run = 0; run < runs; ++run) {
    const auto start = std::chrono::steady_clock::now();
    step();
    times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

[[noreturn]] void fail(const std::string& problem) {
  std::fprintf(stderr, "answer_steps: %s\n", problem.c_str());
  std::exit(1);
}

template <typename T>
T checked(core::Outcome<T> outcome, const char* step) {
  if (!outcome.ok()) fail(std::string(step) + ": " + outcome.failure_text());
  return std::move(outcome).value();
}

// The pipeline's input as the speaking report builds it from the request.
pipeline::AnalysisInput analysis_input(const core::AnalysisRequest& request, std::vector<float> samples,
                                       std::string transcript) {
  const core::BasicMeasures basic = core::basic_measures(transcript, samples.size());
  pipeline::AnalysisInput input;
  input.samples = std::move(samples);
  input.transcript = std::move(transcript);
  input.prompt = request.prompt;
  input.word_count = basic.words;
  input.words_per_minute = basic.reported_wpm;
  input.duration_seconds = basic.reported_duration;
  input.level = core::parse_speaking_level(request.level);
  if (request.visual) {
    const core::VisualMetricsIn& v = *request.visual;
    const auto percent = [](double value) { return std::clamp(value, 0.0, 100.0); };
    input.visual = pipeline::VisualMetrics{percent(v.attention), percent(v.stability), percent(v.posture),
                                           percent(v.gesture), false};
  }
  return input;
}

// What the analysis scores besides its measures, as run_analysis gathers it.
pipeline::ScoreInputs score_inputs(const pipeline::AnalysisInput& input) {
  pipeline::ScoreInputs scoring;
  scoring.level = input.level;
  scoring.word_count = input.word_count;
  scoring.words_per_minute = input.words_per_minute;
  scoring.duration_seconds = input.duration_seconds;
  scoring.visual = input.visual;
  return scoring;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: answer_steps REQUEST.json MODEL.bin\n", stderr);
    return 2;
  }
  std::ifstream file(argv[1], std::ios::binary);
  if (!file) fail(std::string("cannot read ") + argv[1]);
  const std::string arguments{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  const std::filesystem::path model = argv[2];
  const core::AnalysisRequest request = checked(core::parse_analysis_request(arguments), "request");

  std::vector<float> samples;
  const double decode = median_milliseconds(
      kCheapRuns, [&] { samples = checked(core::decode_pcm_base64(request.pcm_base64), "decode"); });
  std::string transcript;
  const double recognition =
      median_milliseconds(1, [&] { transcript = checked(core::transcribe_with_model(samples, model), "recognition"); });
  const pipeline::AnalysisInput input = analysis_input(request, samples, transcript);
  pipeline::ScoreInputs scoring = score_inputs(input);
  const double measures = median_milliseconds(kCheapRuns, [&] {
    scoring.signal = pipeline::measure_signal(input.samples, input.sample_rate);
    scoring.text = pipeline::measure_text(input.transcript);
    scoring.relevance = pipeline::prompt_relevance(input.transcript, input.prompt);
  });
  const pipeline::AnalysisResult result = pipeline::run_analysis(input);
  const double report = median_milliseconds(kCheapRuns, [&] {
    const pipeline::ScoredAnswer scored = pipeline::score_answer(scoring);
    benchmark::DoNotOptimize(pipeline::build_detailed_report(scoring, scored.scores));
    benchmark::DoNotOptimize(core::serialize(core::speaking_report_json(result)));
  });

  std::printf("decode_pcm %.2f\nrecognition %.1f\nmeasures %.2f\nreport %.2f\n", decode, recognition, measures,
              report);
  return 0;
}
