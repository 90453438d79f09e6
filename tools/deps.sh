#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, play and test, when any is missing.
# Usage: tools/deps.sh [play|package|test]
set -euo pipefail

play_pkgs=(g++ cmake ninja-build pkg-config libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev
  libsdl2-ttf-dev libpng-dev libpugixml-dev nlohmann-json3-dev zlib1g-dev fonts-dejavu-core
  fonts-noto-core fonts-noto-cjk librsvg2-dev espeak-ng sox libsox-fmt-mp3 abcmidi
  fluidsynth fluid-soundfont-gm)
# The install's icon and man page, and the .deb (tools/package.sh).
package_pkgs=(librsvg2-bin help2man dpkg-dev file)
test_pkgs=(libgtest-dev libgmock-dev libbenchmark-dev openjdk-17-jdk-headless xvfb xauth
  xdotool x11-apps libx11-dev clang libclang-rt-14-dev locales desktop-file-utils appstream
  lintian)

pkgs=("${play_pkgs[@]}")
case "${1:-test}" in
  package) pkgs+=("${package_pkgs[@]}") ;;
  test) pkgs+=("${package_pkgs[@]}" "${test_pkgs[@]}") ;;
esac

missing=()
for p in "${pkgs[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing Debian packages: ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
    SUDO=sudo
  else
    echo "These packages are missing and installing them needs root:" >&2
    echo "  sudo apt-get install ${missing[*]}" >&2
    exit 1
  fi
else
  SUDO=
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
