#!/usr/bin/env bash
# Builds the browser version: the libraries (tools/web/deps.sh, cached), then the game, its
# test programs and the page with emscripten, against the asset pack and program of a native
# build. The page lands in WEB_BUILD/page/.
# Usage: tools/web/build.sh NATIVE_BUILD WEB_BUILD [cmake options...]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
native=$(cd "$1" && pwd)
web=$2
shift 2
if [ ! -f "$native/assets/.stamp" ] || [ ! -x "$native/glimmora" ]; then
  echo "tools/web/build.sh: $native has no built asset pack and program" >&2
  exit 1
fi
prefix=$("$root/tools/web/deps.sh" | tail -1)
export NODE_PATH=/usr/share/nodejs
node=$(command -v node)
echo "web: configuring $web" >&2
mkdir -p "$web"
emcmake cmake -S "$root" -B "$web" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DGLIMMORA_WEB_PREFIX="$prefix" -DGLIMMORA_HOST_ASSETS="$native/assets" \
  -DCMAKE_CROSSCOMPILING_EMULATOR="$node;--no-experimental-fetch" -DGLIMMORA_BENCH=OFF \
  "$@" >"$web/emcmake.log" 2>&1 || {
  cat "$web/emcmake.log" >&2
  exit 1
}
echo "web: building (emscripten)" >&2
cmake --build "$web" -j "${GLIMMORA_JOBS:-$(nproc)}"
