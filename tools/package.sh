#!/usr/bin/env bash
# Builds the game's Debian package: a release build of its own in build/package, then CPack.
# Install the result with `sudo apt install ./build/package/glimmora_VERSION_ARCH.deb`.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh package
cmake -S . -B build/package -G Ninja -DCMAKE_BUILD_TYPE=Release -DGLIMMORA_TESTS=OFF \
  -DGLIMMORA_BENCH=OFF >/dev/null
cmake --build build/package -j "$(nproc)"
(cd build/package && cpack -G DEB)
