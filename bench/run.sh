#!/usr/bin/env bash
# Runs the benchmarks and prints the figures: time per minute of 16 kHz audio
# for the signal measures (fast and reference side by side), each step of one
# full analysis, the time and peak memory of one `voxwell analyze` run, and the
# account gateway's throughput and latency under concurrent progress saves.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${BUILD_DIR:-$root/build}"
export OMP_WAIT_POLICY=passive
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

"$build/bench/pipeline_bench" --benchmark_counters_tabular=false | tee "$out/pipeline.txt"
"$build/bench/command_bench" | tee "$out/command.txt"

"$build/bench/make_bench_audio" "$out/minute.wav" 60
VOXWELL_WHISPER_MODEL="$build/test-models/fixed_text.bin" \
  /usr/bin/time -f "%e %M" -o "$out/time.txt" "$build/voxwell" analyze "$out/minute.wav" \
  --prompt "Tell me about yourself." >/dev/null

awk '
  FILENAME ~ /pipeline/ && /^BM_MeasureSignal /               { fast = $2 }
  FILENAME ~ /pipeline/ && /^BM_MeasureSignalDirectReference/ { direct = $2 }
  FILENAME ~ /command/ && /^BM_/                              { step[$1] = $2 }
  FILENAME ~ /time/                                           { wall = $1; peak = $2 }
  END {
    printf "\nPer minute of 16 kHz audio:\n"
    printf "  measure_signal                %8.1f ms\n", fast
    printf "  direct reference              %8.1f ms\n", direct
    printf "  speed-up                      %8.1fx\n", direct / fast
    printf "\nOne full analysis of a minute, by step (generated test model):\n"
    printf "  PCM decoding                  %8.2f ms\n", step["BM_1_DecodePcm"]
    printf "  recognition                   %8.1f ms\n", step["BM_2_Recognition"]
    printf "  measures                      %8.1f ms\n", step["BM_3_Measures"]
    printf "  pipeline (measures, scoring)  %8.1f ms\n", step["BM_4_Pipeline"]
    printf "  JSON report                   %8.3f ms\n", step["BM_5_ReportJson"]
    printf "  whole command                 %8.1f ms\n", step["BM_6_WholeCommand"]
    printf "\nvoxwell analyze, one minute:    %8.2f s, peak memory %.1f MB\n", wall, peak / 1024
  }' "$out/pipeline.txt" "$out/command.txt" "$out/time.txt"

"$build/bench/gateway_load" --seconds 10
