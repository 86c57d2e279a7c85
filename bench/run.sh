#!/usr/bin/env bash
# Runs the benchmarks and prints the figures, each beside what it is compared
# with: time per minute of 16 kHz audio for the signal measures (fast and
# reference), each step of one full analysis with a tiny model, the start of
# the scripted commands and the signal command against aubio's and Praat's
# pitch tools, recognition with generated models of the English base model's
# real shape against whisper.cpp's own command-line tool, two analyses at once
# against one after another, a 60-second interview answer from stop to report
# on screen in both hosts, step by step, and the account gateway's throughput
# and latency under concurrent progress saves.
#
# Whole-process figures are medians of several runs on a machine that may be
# busy with other work: programs compared with each other are timed in turns,
# and the load is printed before and after. Takes about twenty minutes on two
# idle cores; BENCH_QUICK=1 runs fewer repetitions (about twelve). BUILD_DIR
# chooses the build.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${BUILD_DIR:-$root/build}"
out=$(mktemp -d)
hog=
trap 'if [ -n "$hog" ]; then kill "$hog" 2>/dev/null || true; fi; rm -rf "$out"' EXIT

"$root/scripts/install-deps.sh" aubio-tools praat chromium espeak-ng
source "$root/scripts/desktop-display.sh"
export PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1
"$root/scripts/npm-install-locked.sh" "$root/tests/e2e"
cmake --build "$build" --target voxwell whisper-cli process_times answer_steps make_test_whisper_model \
  make_bench_audio pipeline_bench command_bench gateway_load >/dev/null
export VOXWELL_BUILD_DIR=$build VOXWELL_BINARY=$build/voxwell
voxwell=$build/voxwell
whisper_cli=$build/bin/whisper-cli
quick=${BENCH_QUICK:-0}
runs() { if [ "$quick" = 1 ]; then echo "$2"; else echo "$1"; fi; }
load_before=$(uptime)

"$build/bench/pipeline_bench" --benchmark_counters_tabular=false | tee "$out/pipeline.txt"
"$build/bench/command_bench" | tee "$out/command.txt"

"$build/bench/make_bench_audio" "$out/minute.wav" 60
"$build/bench/make_bench_audio" "$out/ten-minutes.wav" 600
"$build/tools/make_test_whisper_model" "$out/base-q5_1.bin" --shape base.en --type q5_1
"$build/tools/make_test_whisper_model" "$out/base-f16.bin" --shape base.en --type f16

# RUNS TOGETHER WARMUP, then the commands in process_times' form.
time_processes() {
  "$build/bench/process_times" --runs "$1" --together "$2" --warmup "$3" "${@:4}" | tee -a "$out/processes.txt"
}
: >"$out/processes.txt"
echo
echo "Whole processes (label median_ms min_ms max_ms peak_MB runs median_processor_ms):"

# Start-up, and the signal measures against other programs doing that work.
time_processes "$(runs 21 7)" 1 1 \
  text -- "$voxwell" text "Well, I think teamwork matters. It helps us learn." :: \
  help -- "$voxwell" --help
time_processes "$(runs 11 5)" 1 1 \
  signal -- "$voxwell" signal "$out/minute.wav" :: \
  aubio_yinfast -- aubiopitch -i "$out/minute.wav" -p yinfast -B 2048 -H 512 :: \
  praat_voice -- praat --run "$root/bench/praat_voice.praat" "$out/minute.wav"

# Recognition with the real model's shape: our whole command against
# whisper.cpp's tool on the same file and model with our settings (threads,
# greedy with one candidate, English, no GPU, no flash attention, timestamps
# decoded). Its -nt would switch timestamp decoding off, which we never do, so
# it prints its few timestamped lines instead. Both run with the passive wait
# policy, the same for both; the program also runs as a learner starts it,
# with the brief spin it chooses for itself, on an idle machine and with
# another program keeping one processor busy.
threads=$(nproc)
q5=$out/base-q5_1.bin
f16=$out/base-f16.bin
minute=$out/minute.wav
ten=$out/ten-minutes.wav
as_run=(env -u OMP_WAIT_POLICY -u GOMP_SPINCOUNT "$voxwell")
ours=(env OMP_WAIT_POLICY=passive "$voxwell")
cli=(env OMP_WAIT_POLICY=passive "$whisper_cli" -t "$threads" -bo 1 -bs 1 -l en -ng -nfa -np)
export VOXWELL_WHISPER_MODEL=$q5
time_processes "$(runs 5 3)" 1 1 \
  ours_q5_minute -- "${ours[@]}" drill "$minute" :: \
  cli_q5_minute -- "${cli[@]}" -m "$q5" -f "$minute" :: \
  as_run_q5_minute -- "${as_run[@]}" drill "$minute"
time_processes "$(runs 3 1)" 1 0 \
  ours_q5_ten -- "${ours[@]}" drill "$ten" :: \
  cli_q5_ten -- "${cli[@]}" -m "$q5" -f "$ten"
time_processes "$(runs 3 1)" 1 0 \
  analyze_q5_minute -- "${ours[@]}" analyze "$minute" :: \
  as_run_analyze_q5_minute -- "${as_run[@]}" analyze "$minute"
time_processes "$(runs 3 1)" 2 0 \
  two_together -- "${ours[@]}" analyze "$minute" :: \
  as_run_two_together -- "${as_run[@]}" analyze "$minute"
yes >/dev/null &
hog=$!
time_processes "$(runs 3 1)" 1 0 \
  busy_as_run_analyze_q5_minute -- "${as_run[@]}" analyze "$minute" :: \
  busy_analyze_q5_minute -- "${ours[@]}" analyze "$minute"
kill "$hog"
hog=
export VOXWELL_WHISPER_MODEL=$f16
time_processes "$(runs 3 1)" 1 0 \
  ours_f16_minute -- "${ours[@]}" drill "$minute" :: \
  cli_f16_minute -- "${cli[@]}" -m "$f16" -f "$minute"
unset VOXWELL_WHISPER_MODEL

# One interview answer of 60 s in each host, then its native steps on the
# very request the page sent.
: >"$out/answer.txt"
for host in browser desktop; do
  script=$root/bench/interview-answer.mjs
  runner=()
  if [ "$host" = desktop ]; then
    script=$root/bench/interview-answer-desktop.mjs
    runner=("${display_run[@]}")
  fi
  INTERVIEW_MODEL=$q5 "${runner[@]}" node "$script" "$out/$host.txt" "$out/$host-request.json"
  cat "$out/$host.txt" >>"$out/answer.txt"
  OMP_WAIT_POLICY=passive "$build/bench/answer_steps" "$out/$host-request.json" "$q5" |
    sed "s/^/${host}_/" >>"$out/answer.txt"
done

VOXWELL_WHISPER_MODEL="$build/test-models/fixed_text.bin" \
  /usr/bin/time -f "%e %M" -o "$out/time.txt" "$voxwell" analyze "$out/minute.wav" \
  --prompt "Tell me about yourself." >/dev/null

awk -v threads="$threads" -v before="$load_before" -v after="$(uptime)" '
  FILENAME ~ /pipeline/ && /^BM_MeasureSignal /               { fast = $2 }
  FILENAME ~ /pipeline/ && /^BM_MeasureSignalDirectReference/ { direct = $2 }
  FILENAME ~ /command/ && /^BM_/                              { step[$1] = $2 }
  FILENAME ~ /processes/                                      { ms[$1] = $2; mb[$1] = $5; cpu[$1] = $7 }
  FILENAME ~ /answer/                                         { answer[$1] = $2 }
  FILENAME ~ /time/                                           { wall = $1; peak = $2 }
  function row(label, key) { printf "  %-40s %9.1f ms  %6.1f MB\n", label, ms[key], mb[key] }
  function over(label, ours, theirs) {
    printf "  ours over whisper-cli, %-12s %+6.1f %% wall, %+6.1f %% processor  (at most +5)\n", label ":",
      100 * (ms[ours] / ms[theirs] - 1), 100 * (cpu[ours] / cpu[theirs] - 1)
  }
  function steps(label, key) {
    printf "  %-40s %9.2f s  %9.2f s\n", label, answer["browser_" key] / 1000, answer["desktop_" key] / 1000
  }
  function cores(label, key) {
    printf "  %-40s %9.2f    %9.2f\n", label, answer["browser_" key], answer["desktop_" key]
  }
  END {
    printf "\nPer minute of 16 kHz audio:\n"
    printf "  measure_signal                %8.1f ms\n", fast
    printf "  direct reference              %8.1f ms\n", direct
    printf "  speed-up                      %8.1fx\n", direct / fast
    printf "\nOne full analysis of a minute, by step (generated tiny test model):\n"
    printf "  PCM decoding                  %8.2f ms\n", step["BM_1_DecodePcm"]
    printf "  recognition                   %8.1f ms\n", step["BM_2_Recognition"]
    printf "  measures                      %8.1f ms\n", step["BM_3_Measures"]
    printf "  pipeline (measures, scoring)  %8.1f ms\n", step["BM_4_Pipeline"]
    printf "  JSON report                   %8.3f ms\n", step["BM_5_ReportJson"]
    printf "  whole command                 %8.1f ms\n", step["BM_6_WholeCommand"]

    printf "\nWhole processes, start to exit (median), and peak memory:\n"
    row("voxwell text", "text")
    row("voxwell --help", "help")
    row("voxwell signal, 60 s", "signal")
    row("aubio yinfast pitch, 60 s", "aubio_yinfast")
    row("Praat pitch, jitter, shimmer, 60 s", "praat_voice")
    printf "  voxwell text under 20 ms:           %s\n", ms["text"] < 20 ? "yes" : "NO"
    printf "  signal / aubio yinfast:    %6.3f  (at most 0.5)\n", ms["signal"] / ms["aubio_yinfast"]
    printf "  signal / Praat:            %6.3f  (at most 0.1)\n", ms["signal"] / ms["praat_voice"]

    printf "\nRecognition, generated model of the English base model'"'"'s shape, %d threads, passive wait:\n", threads
    row("voxwell drill, Q5_1, 60 s", "ours_q5_minute")
    row("whisper-cli, Q5_1, 60 s", "cli_q5_minute")
    row("voxwell drill, F16, 60 s", "ours_f16_minute")
    row("whisper-cli, F16, 60 s", "cli_f16_minute")
    row("voxwell drill, Q5_1, 10 min", "ours_q5_ten")
    row("whisper-cli, Q5_1, 10 min", "cli_q5_ten")
    over("Q5_1, 60 s", "ours_q5_minute", "cli_q5_minute")
    over("F16, 60 s", "ours_f16_minute", "cli_f16_minute")
    over("Q5_1, 10 min", "ours_q5_ten", "cli_q5_ten")
    printf "  real-time factor: Q5_1 60 s %.3f, 10 min %.3f; F16 60 s %.3f\n",
      ms["ours_q5_minute"] / 60000, ms["ours_q5_ten"] / 600000, ms["ours_f16_minute"] / 60000

    printf "\nThe program as a learner starts it (its own brief spin) against the passive policy:\n"
    row("voxwell drill, Q5_1, 60 s, as started", "as_run_q5_minute")
    printf "  as started / passive:               %.2f wall, %.2f processor\n",
      ms["as_run_q5_minute"] / ms["ours_q5_minute"], cpu["as_run_q5_minute"] / cpu["ours_q5_minute"]
    row("voxwell analyze, Q5_1, 60 s", "analyze_q5_minute")
    row("two analyses at once", "two_together")
    row("voxwell analyze, as started", "as_run_analyze_q5_minute")
    row("two analyses at once, as started", "as_run_two_together")
    printf "  two at once / one after another:    %.2f passive, %.2f as started  (at most 1)\n",
      ms["two_together"] / (2 * ms["analyze_q5_minute"]), ms["as_run_two_together"] / (2 * ms["as_run_analyze_q5_minute"])
    row("voxwell analyze, one processor busy, passive", "busy_analyze_q5_minute")
    row("voxwell analyze, one processor busy, as started", "busy_as_run_analyze_q5_minute")
    printf "  as started / passive:               %.2f idle, %.2f with one processor busy\n",
      ms["as_run_analyze_q5_minute"] / ms["analyze_q5_minute"], ms["busy_as_run_analyze_q5_minute"] / ms["busy_analyze_q5_minute"]

    printf "\nInterview answer of 60 s, Q5_1 base shape:   browser host  desktop window\n"
    steps("stop to report on screen", "total")
    steps("  recorder'"'"'s last piece (waits 0.5 s)", "last_piece")
    steps("  capture conversion (to 16 kHz PCM text)", "conversion")
    steps("  presence tracking beyond the conversion", "presence_wait")
    steps("  bridge (request and answer carried)", "bridge")
    steps("  native analysis", "native")
    steps("  reveal pause (the page'"'"'s own)", "reveal")
    steps("  drawing (report script, first frame)", "drawing")
    steps("presence tracking, beside the conversion", "presence")
    printf "Processors kept busy from stop to report, of %d:\n", threads
    cores("  by the page (browser or web process)", "page_cores")
    cores("  by the program", "program_cores")
    printf "The native analysis of the same request, in one process, passive wait:\n"
    steps("  PCM text to samples", "decode_pcm")
    steps("  recognition (model load included)", "recognition")
    steps("  measures (signal, text, relevance)", "measures")
    steps("  report (scores, detailed report, JSON)", "report")

    printf "\nvoxwell analyze, one minute (tiny test model): %.2f s, peak memory %.1f MB\n", wall, peak / 1024
    printf "\nLoad before: %s\nLoad after:  %s\n", before, after
  }' "$out/pipeline.txt" "$out/command.txt" "$out/processes.txt" "$out/answer.txt" "$out/time.txt"

"$build/bench/gateway_load" --seconds 10
