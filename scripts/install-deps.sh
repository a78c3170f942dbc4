#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need.
# Safe to run again: apt-get skips what is already there.
set -euo pipefail

packages=(
  # build
  build-essential cmake pkg-config ccache
  libgtk-3-dev libwebkit2gtk-4.1-dev libx11-dev libxext-dev libxi-dev
  libxkbcommon-x11-dev libbenchmark-dev
  nlohmann-json3-dev libbrotli-dev libcurl4-openssl-dev libsodium-dev libarchive-dev libssl-dev libsecret-1-dev
  libgtest-dev libgmock-dev
  # running and testing under a virtual desktop
  xvfb openbox xcompmgr xdotool x11-utils x11-xserver-utils wmctrl imagemagick
  dbus dbus-x11 gnome-keyring webkit2gtk-driver xserver-xorg-video-dummy trayer
  chromium minisign openssl hyperfine valgrind fonts-noto-cjk fonts-noto-color-emoji
  # sound: the notice tones recorded from a private sound server's null sink
  pulseaudio pulseaudio-utils gstreamer1.0-pulseaudio
  # the reference server's benchmark
  wrk
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

command -v node >/dev/null || { echo "Node.js 20 or newer is required" >&2; exit 1; }
