#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a while (seconds as
# the first argument, 20 by default). A crash or a broken invariant fails the run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-20}
build_dir="$root/build-fuzz"
CC=clang CXX=clang++ cmake -S "$root" -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVOXWELL_BUILD_FUZZ=ON -DVOXWELL_BUILD_TESTS=OFF -DVOXWELL_BUILD_BENCH=OFF -DVOXWELL_WITH_WHISPER=OFF \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all" >/dev/null
targets=(fuzz_text fuzz_signal fuzz_pcm fuzz_arguments fuzz_gateway_request)
cmake --build "$build_dir" -j"$(nproc)" --target "${targets[@]}"
for target in "${targets[@]}"; do
  corpus="$build_dir/corpus/$target"
  mkdir -p "$corpus"
  seeds="$root/fuzz/seeds/$target"
  [ -d "$seeds" ] || seeds="$root/fuzz/seeds/${target#fuzz_}"
  echo "fuzzing $target for ${seconds}s"
  "$build_dir/fuzz/$target" -max_total_time="$seconds" -max_len=65536 -print_final_stats=1 \
    -artifact_prefix="$build_dir/" "$corpus" "$seeds" 2>&1 | tail -n 4
done
