#!/usr/bin/env bash
# The browser build's libraries: installs emscripten and Chromium from Debian when missing, then
# builds SDL2, SDL2_image, SDL2_ttf (HarfBuzz, FreeType), SDL2_mixer, zlib, libpng, libtiff,
# pugixml, nlohmann-json and GoogleTest static with emscripten, from Debian's own source
# packages, into a cache keyed by the source versions, so that a second run only checks the key.
# Prints the cache folder (the prefix to build against) as its last line on standard output;
# progress goes to standard error.
#
# Environment: GLIMMORA_WEB_CACHE (default ~/.cache/glimmora/web), GLIMMORA_JOBS (default nproc).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
say() { echo "web deps: $*" >&2; }

# ---- Debian packages -------------------------------------------------------------------------
# The native side builds the asset pack and serves the page; these are the browser build's own.
"$root/tools/deps.sh" play >&2
web_pkgs=(emscripten chromium dpkg-dev googletest nlohmann-json3-dev python3-fonttools node-ws
  optipng ca-certificates)
missing=()
# A node from elsewhere may already bring npm, and then Debian's npm would not install beside it.
command -v node >/dev/null || missing+=(nodejs)
command -v npm >/dev/null || missing+=(npm)
for p in "${web_pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
SUDO=
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null && sudo -n true 2>/dev/null; then SUDO=sudo; fi
fi
if [ ${#missing[@]} -gt 0 ]; then
  say "installing Debian packages: ${missing[*]}"
  if [ "$(id -u)" -ne 0 ] && [ -z "$SUDO" ]; then
    echo "These packages are missing and installing them needs root:" >&2
    echo "  sudo apt-get install ${missing[*]}" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
fi

# ---- the cache key: the versions of the sources, the toolchain and this recipe ----------------
# Each source package by one of its binary packages, whose record names the source and version;
# a binary-only rebuild suffix (+bN) is not a source change.
sources=(libsdl2:libsdl2-2.0-0 libsdl2-image:libsdl2-image-2.0-0 libsdl2-ttf:libsdl2-ttf-2.0-0
  libsdl2-mixer:libsdl2-mixer-2.0-0 libpng1.6:libpng16-16 zlib:zlib1g tiff:libtiff6
  freetype:libfreetype6 harfbuzz:libharfbuzz0b pugixml:libpugixml1v5
  nlohmann-json3:nlohmann-json3-dev)
versions=""
for entry in "${sources[@]}"; do
  src=${entry%%:*} bin=${entry#*:}
  v=$(apt-cache show --no-all-versions "$bin" 2>/dev/null | sed -n 's/^Version: //p' | head -1)
  if [ -z "$v" ]; then
    $SUDO apt-get update -qq
    v=$(apt-cache show --no-all-versions "$bin" | sed -n 's/^Version: //p' | head -1)
  fi
  versions+="$src=${v%+b[0-9]*}"$'\n'
done
gtest_version=$(dpkg-query -W -f='${Version}' googletest)
versions+="googletest=$gtest_version"$'\n'
emcc_version=$(emcc --version 2>/dev/null | head -1)
# The recipe: this script from the fetching of the sources on (not the packages it installs).
recipe=$(sed -n '/^# ---- sources/,$p' "$0")
key=$( (printf '%s' "$versions"; echo "$emcc_version"; echo "$recipe") | sha256sum | cut -c1-16)
cache_root=${GLIMMORA_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/glimmora/web}
prefix=$cache_root/$key
mkdir -p "$cache_root"

# One build at a time per cache; a second caller waits and then finds it done.
exec 9>"$cache_root/.lock"
if ! flock -n 9; then
  say "another build of the libraries is running; waiting for it"
  flock 9
fi
if [ -f "$prefix/.complete" ]; then
  say "libraries up to date in $prefix"
  echo "$prefix"
  exit 0
fi

# ---- sources ---------------------------------------------------------------------------------
jobs=${GLIMMORA_JOBS:-$(nproc)}
work=$cache_root/.build-$key
rm -rf "$work" "$prefix"
mkdir -p "$work/src" "$work/logs" "$prefix"
started=$(date +%s)
say "building the libraries into $prefix ($jobs jobs; several minutes; logs in $work/logs)"

# apt-get source needs deb-src entries: a temporary one with the URIs and suites of the
# machine's deb entries, removed again whatever happens.
src_list=/etc/apt/sources.list.d/glimmora-web-src.sources
src_list_old=/etc/apt/sources.list.d/glimmora-web-src.list
cleanup_sources() {
  if [ -f "$src_list" ] || [ -f "$src_list_old" ]; then
    $SUDO rm -f "$src_list" "$src_list_old"
  fi
}
trap cleanup_sources EXIT
{
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && [ "$f" != "$src_list" ] || continue
    # deb822 stanzas: the same stanza again with Types: deb-src.
    awk 'BEGIN{RS=""; ORS="\n\n"} /(^|\n)Types:[^\n]*(^|[ \t])deb([ \t]|\n|$)/ {
           sub(/(^|\n)Types:[^\n]*/, "\nTypes: deb-src"); sub(/^\n/, ""); print }' "$f"
  done
} > "$work/deb-src.sources"
{
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    sed -n 's/^[[:space:]]*deb\([[:space:]]\)/deb-src\1/p' "$f"
  done
} > "$work/deb-src.list"
[ -s "$work/deb-src.sources" ] && $SUDO cp "$work/deb-src.sources" "$src_list"
[ -s "$work/deb-src.list" ] && $SUDO cp "$work/deb-src.list" "$src_list_old"
say "fetching the Debian source packages"
$SUDO apt-get update -qq
(
  cd "$work/src"
  for entry in "${sources[@]}"; do
    src=${entry%%:*}
    v=$(printf '%s' "$versions" | sed -n "s/^$src=//p")
    apt-get source -qq --only-source "$src=$v" >"$work/logs/fetch-$src.log" 2>&1 ||
      apt-get source -qq --only-source "$src" >>"$work/logs/fetch-$src.log" 2>&1 || {
      say "cannot fetch the source of $src (see $work/logs/fetch-$src.log)"
      exit 1
    }
  done
)
cleanup_sources
$SUDO apt-get update -qq || true
srcdir() { find "$work/src" -maxdepth 1 -mindepth 1 -type d -name "$1-[0-9]*" | head -1; }

# ---- building --------------------------------------------------------------------------------
export NODE_PATH=/usr/share/nodejs
export EM_PKG_CONFIG_PATH=$prefix/lib/pkgconfig
node_bin=$(command -v node)
opt="-O2"
export CFLAGS="$opt" CXXFLAGS="$opt -fwasm-exceptions"

emcmake_build() {  # name source-dir cmake-args...
  local name=$1 dir=$2
  shift 2
  local b=$work/build-$name
  emcmake cmake -S "$dir" -B "$b" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DCMAKE_PREFIX_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$node_bin;--no-experimental-fetch" "$@"
  cmake --build "$b" -j "$jobs"
  cmake --install "$b"
}

step() {  # name command...: runs one library's build with its log, and says how it went
  local name=$1
  shift
  local t0
  t0=$(date +%s)
  say "  $name ..."
  # In the background, so that the build's own commands stop it at their first failure (a
  # function run as a condition would ignore set -e).
  "$@" >"$work/logs/$name.log" 2>&1 &
  if wait $!; then
    say "  $name done ($(($(date +%s) - t0)) s)"
  else
    say "  $name FAILED: the end of $work/logs/$name.log:"
    tail -20 "$work/logs/$name.log" >&2
    return 1
  fi
}

build_zlib() {
  # Debian's source lacks a file its CMake build wants; the configure script works.
  local d
  d=$(srcdir zlib)
  cp -a "$d" "$work/build-zlib"
  cd "$work/build-zlib"
  emconfigure ./configure --static --prefix="$prefix"
  emmake make -j "$jobs" libz.a
  emmake make install-libs install-headers 2>/dev/null || emmake make install
}
build_png() {
  emcmake_build libpng "$(srcdir libpng1.6)" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
    -DPNG_EXECUTABLES=OFF -DPNG_BUILD_ZLIB=OFF -DZLIB_ROOT="$prefix" -DSKIP_INSTALL_PROGRAMS=ON
}
build_tiff() {
  # Its size check reads wrong under emscripten.
  emcmake_build tiff "$(srcdir tiff)" -DSIZEOF_SIZE_T=4 -Djpeg=OFF -Dold-jpeg=OFF -Djbig=OFF \
    -Dlzma=OFF -Dzstd=OFF -Dwebp=OFF -Dlerc=OFF -Dlibdeflate=OFF -Dpixarlog=OFF -Dcxx=OFF \
    -Dtiff-tools=OFF -Dtiff-tests=OFF -Dtiff-contrib=OFF -Dtiff-docs=OFF -Dzlib=ON
}
build_freetype() {
  # On the zlib built here: without it FreeType compiles in a copy of its own, which clashes.
  emcmake_build freetype "$(srcdir freetype)" -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON -DFT_REQUIRE_ZLIB=ON -DZLIB_ROOT="$prefix"
}
build_harfbuzz() {
  emcmake_build harfbuzz "$(srcdir harfbuzz)" -DHB_HAVE_FREETYPE=ON -DHB_HAVE_GLIB=OFF \
    -DHB_HAVE_ICU=OFF -DHB_BUILD_SUBSET=OFF -DHB_BUILD_UTILS=OFF -DHB_HAVE_GOBJECT=OFF
}
build_sdl2() {
  # No threads: the game needs none, and a threaded build needs cross-origin isolation.
  emcmake_build sdl2 "$(srcdir libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF
}
build_pugixml() {
  emcmake_build pugixml "$(srcdir pugixml)" -DPUGIXML_BUILD_TESTS=OFF
}
build_json() {
  emcmake_build json "$(srcdir nlohmann-json3)" -DJSON_BuildTests=OFF -DJSON_Install=ON
}
build_gtest() {
  emcmake_build gtest /usr/src/googletest -Dgtest_disable_pthreads=ON -DINSTALL_GTEST=ON
}
build_sdl2_image() {
  emcmake_build sdl2_image "$(srcdir libsdl2-image)" -DSDL2IMAGE_VENDORED=OFF \
    -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=OFF \
    -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_TIF=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_WEBP=OFF \
    -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_LBM=OFF \
    -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF \
    -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF
}
build_sdl2_ttf() {
  emcmake_build sdl2_ttf "$(srcdir libsdl2-ttf)" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF \
    -DSDL2TTF_HARFBUZZ=ON
}
build_sdl2_mixer() {
  # dr_mp3 plays the .mp3 files, stb_vorbis Ogg; nothing else is used.
  emcmake_build sdl2_mixer "$(srcdir libsdl2-mixer)" -DSDL2MIXER_VENDORED=OFF \
    -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_MP3=ON \
    -DSDL2MIXER_MP3_DRMP3=ON -DSDL2MIXER_MP3_MPG123=OFF -DSDL2MIXER_VORBIS=STB \
    -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_WAVE=ON -DSDL2MIXER_CMD=OFF
}

# SDL2's configure alone takes minutes (hundreds of compile-and-link checks), so it runs beside
# the chain of the image and font libraries; the SDL satellites follow both.
pids=()
(step sdl2 build_sdl2) &
pids+=($!)
(
  step zlib build_zlib
  (step libpng build_png && step tiff build_tiff) &
  ft=$!
  fail=0
  { step freetype build_freetype && step harfbuzz build_harfbuzz; } || fail=1
  wait $ft || fail=1
  exit $fail
) &
pids+=($!)
(step pugixml build_pugixml && step nlohmann-json build_json && step googletest build_gtest) &
pids+=($!)
failed=0
for p in "${pids[@]}"; do wait "$p" || failed=1; done
[ $failed -eq 0 ] || exit 1
pids=()
(step SDL2_image build_sdl2_image) &
pids+=($!)
(step SDL2_ttf build_sdl2_ttf) &
pids+=($!)
(step SDL2_mixer build_sdl2_mixer) &
pids+=($!)
for p in "${pids[@]}"; do wait "$p" || failed=1; done
[ $failed -eq 0 ] || exit 1

# The satellites install pkg-config files only for shared builds: static ones, with what each
# pulls in, for the game's CMake.
pc() {  # name version requires libs
  cat >"$prefix/lib/pkgconfig/$1.pc" <<EOF
prefix=$prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include
Name: $1
Description: $1, static, for emscripten
Version: $2
Requires: $3
Libs: -L\${libdir} $4
Cflags: -I\${includedir}/SDL2
EOF
}
v() { printf '%s' "$versions" | sed -n "s/^$1=\([^+-]*\).*/\1/p"; }
pc SDL2_image "$(v libsdl2-image)" sdl2 "-lSDL2_image -ltiff -lpng16 -lz"
pc SDL2_ttf "$(v libsdl2-ttf)" sdl2 "-lSDL2_ttf -lharfbuzz -lfreetype -lz"
pc SDL2_mixer "$(v libsdl2-mixer)" sdl2 "-lSDL2_mixer"

printf '%s' "$versions" >"$prefix/versions.txt"
touch "$prefix/.complete"
rm -rf "$work"
say "libraries built in $(($(date +%s) - started)) s: $prefix"
echo "$prefix"
