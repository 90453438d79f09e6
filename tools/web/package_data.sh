#!/usr/bin/env bash
# Packs the asset pack (as /assets/) and the cut fonts (at their system paths) for the page, in
# two data packages, each a .data file and a .js that loads it into the program's files:
# glimmora-data (pictures, texts, fonts: all the first frame needs) and glimmora-sounds (the
# sounds, loaded while the game already shows).
# Usage: package_data.sh PYTHON FILE_PACKAGER ASSETS_DIR FONTS_DIR PAGE_DIR
set -euo pipefail
python=$1 packager=$2 assets=$3 fonts=$4 page=$5
sounds=$page/../web-sounds
rm -rf "$sounds"
mkdir -p "$page" "$sounds"
# With their folders: a language's voices live in a folder of its own.
(cd "$assets" && find . -type f -name '*.mp3' -exec cp --parents {} "$sounds/" \;)
cd "$page"
# The packager names files by the paths it is given: the pack without the build's own stamps.
"$python" "$packager" glimmora-data.data --preload "$assets@/assets" "$fonts/usr@/usr" \
  --exclude '*.mp3' --exclude '.*' --js-output=glimmora-data.js >/dev/null
"$python" "$packager" glimmora-sounds.data --preload "$sounds@/assets" \
  --js-output=glimmora-sounds.js >/dev/null
