#!/usr/bin/env bash
# Packs the asset pack (as /assets/) and the cut fonts (at their system paths) for the page, in
# two data packages, each a .data file and a .js that loads it into the program's files:
# glimmora-data (pictures, texts, fonts: all the first frame needs) and glimmora-sounds (the
# sounds, loaded while the game already shows).
# Usage: package_data.sh PYTHON FILE_PACKAGER ASSETS_DIR FONTS_DIR PAGE_DIR
set -euo pipefail
python=$1 packager=$2 assets=$3 fonts=$4 page=$5
sounds=$page/../web-sounds
pictures=$page/../web-pictures
rm -rf "$sounds" "$pictures"
mkdir -p "$page" "$sounds" "$pictures"
# With their folders: a language's voices live in a folder of its own.
(cd "$assets" && find . -type f -name '*.mp3' -exec cp --parents {} "$sounds/" \;)
# The rest of the pack without the build's own stamps; its PNGs compressed harder (a fifth
# smaller, the first download's largest part), with their pixels, colour type and bit depth
# unchanged.
(cd "$assets" && find . -type f ! -name '*.mp3' ! -name '.*' -exec cp --parents {} "$pictures/" \;)
find "$pictures" -type f -name '*.png' -print0 |
  xargs -0 -r -P "$(nproc)" -n 8 optipng -quiet -o2 -nb -nc -np
cd "$page"
# The packager names files by the paths it is given.
"$python" "$packager" glimmora-data.data --preload "$pictures@/assets" "$fonts/usr@/usr" \
  --js-output=glimmora-data.js >/dev/null
"$python" "$packager" glimmora-sounds.data --preload "$sounds@/assets" \
  --js-output=glimmora-sounds.js >/dev/null
