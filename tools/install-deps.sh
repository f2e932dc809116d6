#!/usr/bin/env bash
# Installs the Debian packages Korvane builds, runs and tests with, when any is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite qt6-svg-dev
  qt6-webengine-dev qt6-image-formats-plugins
  libavformat-dev libavcodec-dev libswresample-dev libavutil-dev
  portaudio19-dev libsoundtouch-dev libkissfft-dev libasound2-dev
  libcdio-dev libcdio-paranoia-dev libburn-dev
  libmp3lame-dev libvorbis-dev libogg-dev libtag1-dev zlib1g-dev libwmf-dev libemf2svg-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  ffmpeg lame sox libsox-fmt-mp3 python3 python3-mutagen eyed3 id3v2 vorbis-tools cd-paranoia mp3splt time
  xvfb x11-apps imagemagick espeak-ng xauth
  fonts-dejavu-core fonts-wqy-zenhei sqlite3 libsqlite3-dev dbus-daemon
  pulseaudio pulseaudio-utils libasound2-plugins
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
