#!/usr/bin/env bash
# Installs the build staged into a folder, moves the whole tree elsewhere and plays level 1 with
# the moved program: it must find its own pack relative to itself. Checks what the install
# holds (icons at each size, desktop entry, metadata, man page, docs) and validates the entry
# and the metadata as a desktop would read them.
# Usage: install_test.sh BUILD_DIR GAMES_DIR PACK_DIR VERSION APP_ID "ICON_SIZES"
set -euo pipefail
build=$1 games_dir=$2 pack_dir=$3 version=$4 app_id=$5 sizes=$6
tmp=$(mktemp -d "${TMPDIR:-/tmp}/glimmora-install-XXXXXX")
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Staged as a packager does (DESTDIR), for a prefix that is not there, then moved.
prefix=/opt/glimmora-test
DESTDIR=$tmp/staged cmake --install "$build" --prefix "$prefix" >"$tmp/install.log" 2>&1 ||
  { cat "$tmp/install.log" >&2; fail "cmake --install"; }
mv "$tmp/staged$prefix" "$tmp/moved"
root=$tmp/moved
program=$root/$games_dir/glimmora

# What the install holds.
[ -x "$program" ] || fail "no program at $games_dir/glimmora"
[ -f "$root/$pack_dir/MultiLanguage.plist" ] || fail "no asset pack in $pack_dir"
for f in "share/applications/$app_id.desktop" "share/metainfo/$app_id.metainfo.xml" \
  share/man/man6/glimmora.6.gz share/doc/glimmora/README.md share/doc/glimmora/copyright \
  share/doc/glimmora/changelog.gz share/doc/glimmora/docs/driver.md \
  "share/icons/hicolor/scalable/apps/$app_id.svg"; do
  [ -f "$root/$f" ] || fail "no $f"
done
for n in $sizes; do
  icon=$root/share/icons/hicolor/${n}x$n/apps/$app_id.png
  file "$icon" | grep -q "PNG image data, $n x $n," || fail "icon ${n}x$n: $(file "$icon")"
done
if ls -A "$root/$pack_dir" | grep -q '^\.'; then fail "the pack builder's own files were installed"; fi
zcat "$root/share/man/man6/glimmora.6.gz" | grep -q '^\.TH GLIMMORA "6"' || fail "man page header"
zcat "$root/share/man/man6/glimmora.6.gz" | grep -q 'autoplay' || fail "man page lacks the options"
zcat "$root/share/man/man6/glimmora.6.gz" | grep -qF "$pack_dir/" ||
  fail "man page does not name the pack's place, $pack_dir/"
# The menu starts the program where the prefix says it is, not where it was staged.
grep -qx "Exec=$prefix/$games_dir/glimmora" "$root/share/applications/$app_id.desktop" ||
  fail "desktop entry: $(grep Exec= "$root/share/applications/$app_id.desktop")"

# Validated as the menu and a software centre read them.
desktop-file-validate "$root/share/applications/$app_id.desktop" || fail "desktop-file-validate"
appstreamcli validate-tree --no-net "$root" || fail "appstreamcli validate-tree"

out=$("$program" --version) || fail "--version"
[ "$out" = "glimmora $version" ] || fail "--version printed '$out'"

# The moved program plays level 1 with its own pack; in a folder of its own, no display.
export HOME=$tmp/home XDG_DATA_HOME=$tmp/home/data SDL_VIDEODRIVER=dummy
mkdir -p "$HOME"
"$program" --headless --autoplay 1 --no-pictures --data "$tmp/play" >"$tmp/play.log" 2>&1 ||
  { cat "$tmp/play.log" >&2; fail "the installed program's autoplay"; }
grep -q "^level 1: won, 3 stars" "$tmp/play.log" || { cat "$tmp/play.log" >&2; fail "level 1 not won"; }
# An installed program has no ./play.sh beside it to point to.
grep -qx "autoplay: more levels: glimmora --headless --autoplay 1-20" "$tmp/play.log" ||
  { cat "$tmp/play.log" >&2; fail "the installed program's closing hint"; }

# Without its pack it says where it looked instead of playing with some other one.
rm -rf "${root:?}/$pack_dir"
status=0
"$program" --headless --autoplay 1 --no-pictures --data "$tmp/play2" >"$tmp/nopack.log" 2>&1 ||
  status=$?
[ $status -eq 2 ] || fail "without its pack the program exited $status"
grep -q "no asset pack beside the program" "$tmp/nopack.log" || fail "$(cat "$tmp/nopack.log")"
echo "installed, moved and played level 1 from $root"
