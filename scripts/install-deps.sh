#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need; only the missing ones.
set -euo pipefail

packages=(
  # build tools
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev lld
  # libraries the game links
  libsdl2-dev liblua5.1-0-dev zlib1g-dev libogg-dev libvorbis-dev libtheora-dev libopenal-dev
  libjpeg-dev libstb-dev libgl-dev libegl-dev libgl1-mesa-dri libx11-dev
  # the TrueType font the font baker bakes into content/ (DejaVu Sans); its tests bake it too
  fonts-dejavu-core
  # FreeType reads the fonts the font baker bakes, checking what it reads
  libfreetype-dev
  # the scene generators of scripts/, which a test runs to compare their scenes with the committed ones
  python3
  # tests and benchmarks; SDL's X11 message box draws with the X core fonts, which xvfb only recommends
  libgtest-dev libgmock-dev libbenchmark-dev libtinyxml2-dev libpugixml-dev xvfb xauth xdotool xfonts-base
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
