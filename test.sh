#!/usr/bin/env bash
# Builds the game and runs the whole test suite: a normal build; the browser build (the suites
# under node, the page in headless Chromium); under AddressSanitizer and
# UndefinedBehaviorSanitizer (the monkey soak among them); then fuzzes every
# file loader for a bounded time (GLIMMORA_FUZZ_SECONDS per target, default 60, the targets side
# by side) in a clang build. The long runs are in docs/robustness.md.
set -euo pipefail
cd "$(dirname "$0")"
tools/deps.sh test
jobs=$(nproc)

cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGLIMMORA_WERROR=ON
cmake --build build/test -j "$jobs"
(cd build/test && ctest --output-on-failure -j "$jobs")

# The browser build: the same suites under node, and the page in headless Chromium. Its
# libraries are built once from Debian's sources and cached (see tools/web/deps.sh).
tools/web/build.sh build/test build/web -DGLIMMORA_WERROR=ON
(cd build/web && ctest --output-on-failure -j "$jobs")

cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DGLIMMORA_SANITIZE=ON \
  -DGLIMMORA_BENCH=OFF -DGLIMMORA_WERROR=ON
cmake --build build/asan -j "$jobs"
# Under the sanitizers the whole-game plays (twenty levels each) run their first seed only: the
# other seeds take the same code with other draws, and the normal build above plays them all.
(cd build/asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --output-on-failure -j "$jobs" \
    -E '^(Seeds/(Playthrough|TapPlay)\..*|ThinkAndSeed/SlowPlayer\..*)(Seed|/)[23]( |$)')

# A minute per target where there are cores enough to run most side by side; on a small
# machine less, so that the whole run stays within an hour on two cores (docs/robustness.md
# has the long runs).
if [ "$jobs" -ge 8 ]; then default_fuzz_seconds=60; else default_fuzz_seconds=20; fi
fuzz_seconds=${GLIMMORA_FUZZ_SECONDS:-$default_fuzz_seconds}
cmake -S . -B build/fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
  -DGLIMMORA_FUZZ=ON -DGLIMMORA_TESTS=OFF -DGLIMMORA_BENCH=OFF -DGLIMMORA_WERROR=ON \
  -DGLIMMORA_FUZZ_SECONDS="$fuzz_seconds"
cmake --build build/fuzz -j "$jobs"
(cd build/fuzz && ctest --output-on-failure -j "$jobs")
