#!/usr/bin/env bash
# Installs the Debian packages the program needs, and with `test` (the
# default) also those the tests and benchmarks need.
#   scripts/install-deps.sh run    build the program and run it, also on a virtual display
#   scripts/install-deps.sh test   everything above, and the tests' and benchmarks' tools
# Safe to run again: only missing packages are installed.
set -euo pipefail
source "$(dirname "$0")/lib/apt.sh"

run_packages=(
  # building the program and the reference server's SQLite module
  build-essential cmake pkg-config ccache python3 curl ca-certificates
  libgtk-3-dev libwebkit2gtk-4.1-dev libx11-dev libxext-dev libxi-dev libxkbcommon-x11-dev
  libgtk-layer-shell-dev
  nlohmann-json3-dev libbrotli-dev libcurl4-openssl-dev libsodium-dev libarchive-dev libsecret-1-dev
  # running on a virtual display when there is no X display
  xvfb openbox xcompmgr x11-utils xdotool imagemagick dbus
  # what vu says: Chinese and colour emoji, and the notice tones through the sound server
  fonts-noto-cjk fonts-noto-color-emoji gstreamer1.0-pulseaudio
)
test_packages=(
  # the host's unit tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev libssl-dev minisign openssl hyperfine valgrind
  # the fuzz targets: clang with libFuzzer and its sanitizer runtimes
  clang-14 libclang-rt-14-dev
  # end-to-end and browser tests
  x11-xserver-utils wmctrl dbus-x11 gnome-keyring webkit2gtk-driver xserver-xorg-video-dummy trayer
  chromium
  # the crash loop: a terminal to type in, the integrity check of the page's storage, the autostart entry's check
  xterm sqlite3 desktop-file-utils
  # the day in the life at a watchable pace, in a window of its own
  xserver-xephyr
  # the debugger: a real fault (SIGSEGV) in the running program, and the
  # full-screen watch's benchmark counting its wake-ups with a breakpoint
  gdb
  # the Wayland test desktop: headless sway with XWayland, screenshots, our input clients, a native GTK window
  sway xwayland grim libwayland-dev libxkbcommon-dev python3-gi python3-gi-cairo gir1.2-gtk-3.0
  # the notice tones recorded from a private sound server's null sink
  pulseaudio pulseaudio-utils
  # the reference server's benchmark
  wrk
  # the soak: the program's X resources, and the plot of its record
  xrestop gnuplot-nox
  # the Windows cross-build, its tests under Wine and its setup program (scripts/build-windows.sh)
  g++-mingw-w64-x86-64-posix mingw-w64-tools libz-mingw-w64-dev wine wine64 nsis wixl
  dpkg-dev autoconf automake libtool
)

# The Windows build cross-compiles libsodium and Brotli from Debian's source
# packages, which apt finds only with a deb-src entry.
add_source_packages() {
  grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ && return 0
  grep -qs '^deb-src' /etc/apt/sources.list && return 0
  local sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  printf '%s\n' 'Types: deb-src' 'URIs: http://deb.debian.org/debian' 'Suites: bookworm' 'Components: main' \
    'Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg' |
    "${sudo_cmd[@]}" tee /etc/apt/sources.list.d/plumwick-deb-src.sources >/dev/null
  "${sudo_cmd[@]}" apt-get update -qq
}

case "${1:-test}" in
  run) apt_install "${run_packages[@]}" ;;
  test) apt_install "${run_packages[@]}" "${test_packages[@]}" && add_source_packages ;;
  *) echo "usage: $0 [run|test]" >&2; exit 2 ;;
esac
