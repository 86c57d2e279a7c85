#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a while (seconds as
# the first argument, 20 by default), as many at a time as there are cores. A
# crash or a broken invariant fails the run. `--build-only` builds them and
# stops, `--run-only [SECONDS]` runs what an earlier `--build-only` built.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
step=all
case "${1:-}" in --build-only|--run-only) step=$1; shift ;; esac
seconds=${1:-20}
build_dir="$root/build-fuzz"
targets=(fuzz_text fuzz_signal fuzz_pcm fuzz_arguments fuzz_gateway_request fuzz_gateway_http)

if [ "$step" != --run-only ]; then
  CC=clang CXX=clang++ cmake -S "$root" -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVOXWELL_BUILD_FUZZ=ON -DVOXWELL_BUILD_TESTS=OFF -DVOXWELL_BUILD_BENCH=OFF -DVOXWELL_WITH_WHISPER=OFF \
    -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all" >/dev/null
  cmake --build "$build_dir" -j"$(nproc)" --target "${targets[@]}"
fi
[ "$step" = --build-only ] && exit 0

# Each target is one process on one core; its summary is printed when it ends.
fuzz_one() {
  local target=$1 corpus="$build_dir/corpus/$1" seeds="$root/fuzz/seeds/$1" status=0
  mkdir -p "$corpus"
  [ -d "$seeds" ] || seeds="$root/fuzz/seeds/${target#fuzz_}"
  "$build_dir/fuzz/$target" -max_total_time="$seconds" -max_len=65536 -print_final_stats=1 \
    -artifact_prefix="$build_dir/" "$corpus" "$seeds" >"$build_dir/$target.log" 2>&1 || status=$?
  echo "fuzzed $target for ${seconds}s"
  tail -n "$([ "$status" -eq 0 ] && echo 4 || echo 60)" "$build_dir/$target.log"
  return "$status"
}
export -f fuzz_one
export build_dir root seconds
printf '%s\n' "${targets[@]}" | xargs -P "$(nproc)" -I{} bash -c 'fuzz_one {}'
