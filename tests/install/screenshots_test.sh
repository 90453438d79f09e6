#!/usr/bin/env bash
# The metadata's screenshots are taken as the build's `screenshots` target takes them: every
# picture it names is kept by the autoplay, and each is a full 768 x 1024 frame.
# Usage: screenshots_test.sh TAKE_SCREENSHOTS PROGRAM ASSETS PICTURE=NAME...
set -euo pipefail
take=$1 program=$2 assets=$3
shift 3
tmp=$(mktemp -d "${TMPDIR:-/tmp}/glimmora-screenshots-XXXXXX")
trap 'rm -rf "$tmp"' EXIT
"$take" "$program" "$assets" "$tmp/screenshots" "$@"
for pair in "$@"; do
  name=${pair#*=}
  file "$tmp/screenshots/$name" | grep -q "PNG image data, 768 x 1024," ||
    { echo "FAIL: $name: $(file "$tmp/screenshots/$name")" >&2; exit 1; }
done
echo "took $# screenshots"
