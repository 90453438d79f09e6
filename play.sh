#!/usr/bin/env bash
# Builds and starts the game: a window where there is a display; where there is none, the game
# plays level 1 by itself, headless (--headless --autoplay 1-20 plays all twenty levels).
# Any arguments go to the game (see docs/driver.md for the headless ones).
#
# ./play.sh --web [PORT] builds the browser version instead and serves it on this machine (the
# address is printed; port 8640 unless given or taken): open it in a browser.
set -euo pipefail
cd "$(dirname "$0")"
tools/deps.sh play
cmake -S . -B build/play -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGLIMMORA_TESTS=OFF \
  -DGLIMMORA_BENCH=OFF >/dev/null
cmake --build build/play -j "$(nproc)"
if [ "${1:-}" = --web ]; then
  tools/web/build.sh build/play build/web-play -DGLIMMORA_TESTS=OFF
  exec node tools/web/serve.mjs build/web-play/page "${2:-8640}"
fi
exec build/play/glimmora "$@"
