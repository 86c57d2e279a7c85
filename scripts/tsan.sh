#!/usr/bin/env bash
# Runs the tests that start analyses, or the speech model's download, on
# threads of their own under ThreadSanitizer; any report fails the run. `--build-only` builds them and
# stops, `--test-only` runs what an earlier `--build-only` built (the test
# command builds while other stages run).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir="$root/build-tsan"
step=${1:-all}

if [ "$step" != --test-only ]; then
  cmake -S "$root" -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVOXWELL_BUILD_BENCH=OFF \
    -DVOXWELL_WHISPER_OPENMP=OFF \
    -DCMAKE_C_FLAGS="-fsanitize=thread" -DCMAKE_CXX_FLAGS="-fsanitize=thread" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" >/dev/null
  cmake --build "$build_dir" -j"$(nproc)" --target core_tests transcription_tests model_download_tests
fi
[ "$step" = --build-only ] && exit 0

export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$root/scripts/tsan-suppressions.txt"
"$build_dir/tests/core_tests" --gtest_filter='Commands*'
"$build_dir/tests/transcription_tests" --gtest_filter='AnalysisWithRecognition*'
"$build_dir/tests/model_download_tests"
