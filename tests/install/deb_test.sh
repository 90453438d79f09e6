#!/usr/bin/env bash
# Builds the .deb with CPack, checks it with lintian (an error fails; warnings are printed),
# checks the control fields (library dependencies found by dpkg-shlibdeps, the fonts) and the
# layout under /usr, then unpacks it into a folder and plays level 1 from there.
# Usage: deb_test.sh BUILD_DIR VERSION
set -euo pipefail
build=$1 version=$2
tmp=$(mktemp -d "${TMPDIR:-/tmp}/glimmora-deb-XXXXXX")
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/out" >"$tmp/cpack.log" 2>&1 ||
  { cat "$tmp/cpack.log" >&2; fail "cpack"; }
deb=$(ls "$tmp"/out/glimmora_"$version"_*.deb) || fail "no glimmora_${version}_*.deb"

# lintian exits non-zero on errors only (its default --fail-on).
lintian --tag-display-limit 0 "$deb" >"$tmp/lintian.log" 2>&1 || status=$?
grep -v "running with root privileges" "$tmp/lintian.log" || true
[ "${status:-0}" -eq 0 ] || fail "lintian found errors"

depends=$(dpkg-deb -f "$deb" Depends)
for p in libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-mixer-2.0-0 libsdl2-ttf-2.0-0 libpugixml1v5 \
  libstdc++6 "fonts-dejavu-core | fonts-freefont-ttf"; do
  case "$depends" in *"$p"*) ;; *) fail "Depends lacks $p: $depends" ;; esac
done
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "section $(dpkg-deb -f "$deb" Section)"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "version $(dpkg-deb -f "$deb" Version)"
dpkg-deb -c "$deb" | awk '{print $6}' >"$tmp/contents"
if grep -v '^\./usr/' "$tmp/contents" | grep -qv '^\./$'; then
  fail "files outside /usr: $(grep -v '^\./usr/' "$tmp/contents" | head -3)"
fi
for f in ./usr/games/glimmora ./usr/share/games/glimmora/assets/MultiLanguage.plist \
  ./usr/share/applications/org.glimmora.Glimmora.desktop ./usr/share/man/man6/glimmora.6.gz; do
  grep -qxF "$f" "$tmp/contents" || fail "the package lacks $f"
done

# What the package installs plays, wherever it is unpacked.
dpkg-deb -x "$deb" "$tmp/root"
export HOME=$tmp/home XDG_DATA_HOME=$tmp/home/data SDL_VIDEODRIVER=dummy
mkdir -p "$HOME"
"$tmp/root/usr/games/glimmora" --headless --autoplay 1 --no-pictures --data "$tmp/play" \
  >"$tmp/play.log" 2>&1 || { cat "$tmp/play.log" >&2; fail "the packaged program's autoplay"; }
grep -q "^level 1: won, 3 stars" "$tmp/play.log" || { cat "$tmp/play.log" >&2; fail "level 1 not won"; }
echo "$(basename "$deb"): lintian without errors, plays level 1"
