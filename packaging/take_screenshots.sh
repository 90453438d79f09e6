#!/usr/bin/env bash
# Takes the metadata's screenshots: the autoplay plays level 12 in a fresh folder and keeps
# pictures of its way; the chosen ones are copied under the names the web page serves. A picture
# is named without its number ("NN-"): the order of the rooms depends on the play.
# Usage: take_screenshots.sh PROGRAM ASSETS OUT_DIR PICTURE=NAME...
set -euo pipefail
program=$1 assets=$2 out=$3
shift 3
run=$out.run
rm -rf "$run" "$out"
ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=dummy "$program" --headless --autoplay 12 \
  --data "$run" --assets "$assets" >"$run.log" 2>&1 || { cat "$run.log" >&2; exit 1; }
mkdir -p "$out"
for pair in "$@"; do
  picture=${pair%%=*} name=${pair#*=}
  found=("$run"/pictures/[0-9][0-9]-"$picture")
  [ -f "${found[0]}" ] || {
    echo "take_screenshots.sh: the autoplay kept no NN-$picture (it kept:" \
      $(ls "$run/pictures")")" >&2
    exit 1
  }
  cp "${found[0]}" "$out/$name"
done
rm -rf "$run" "$run.log"
