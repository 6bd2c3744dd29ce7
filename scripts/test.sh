#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and UndefinedBehaviorSanitizer,
# and runs every test through CTest on Qt's offscreen platform.
set -euo pipefail
source "$(dirname "$0")/env.sh"
"$PE_ROOT/scripts/install-deps.sh"
cmake -S "$PE_ROOT" -B "$PE_ROOT/build/asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DPE_SANITIZE=ON -DPE_BUILD_BENCH=OFF
cmake --build "$PE_ROOT/build/asan"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
cd "$PE_ROOT/build/asan"
# A test that fails is run once more: the X server tests wait for a real server and window
# manager, and on a heavily loaded machine a wait can run out (one run in ten of the capture
# test with two X tests side by side). A failure that repeats still fails the run.
ctest --output-on-failure -j"$(nproc)" --timeout 600 --repeat until-pass:2 "$@"
