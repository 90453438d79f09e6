#!/usr/bin/env bash
# Builds and starts the game: a window where there is a display; where there is none, the game
# plays level 1 by itself, headless (--headless --autoplay 1-20 plays all twenty levels).
# Any arguments go to the game (see docs/driver.md for the headless ones).
set -euo pipefail
cd "$(dirname "$0")"
tools/deps.sh play
cmake -S . -B build/play -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGLIMMORA_TESTS=OFF \
  -DGLIMMORA_BENCH=OFF >/dev/null
cmake --build build/play -j "$(nproc)"
exec build/play/glimmora "$@"
