#!/usr/bin/env bash
# Installs what is missing, builds, starts the reference project server on
# 127.0.0.1:4780 (unless one already answers there) and runs Plumwick Pet on
# your X display. Without a display it runs on a virtual one (Xvfb with a
# window manager and a compositor) and leaves a screenshot.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
source scripts/lib/apt.sh
source scripts/lib/node.sh
source scripts/lib/wait.sh
source scripts/lib/virtual-desktop.sh

scripts/install-deps.sh run
use_node
scripts/install-node-packages.sh ui server
# The updater of this build checks the reference server's HTTPS listener and
# trusts the development authority and signing key made once under the
# server's data folder; a packaged release keeps the built-in endpoint, key
# and the system's authorities. Only a test build may trust another
# authority, so this development build is one.
data_dir="${XDG_DATA_HOME:-$HOME/.local/share}/com.corvale.plumwick-pet-server"
https_port=4781
mapfile -t updater_settings < <(scripts/make-update-fixture.sh "$data_dir/development-tls" "$https_port")
cmake -S host -B build/release -DCMAKE_BUILD_TYPE=Release -DPLUMWICK_TESTS=OFF -DPLUMWICK_TEST_AUTOMATION=ON "${updater_settings[@]}" >/dev/null
cmake --build build/release -j"$(nproc)" --target plumwick-pet
pet="$root/build/release/src/platform/linux/plumwick-pet"

pids=()
trap stop_started EXIT
trap 'exit 130' INT TERM

server_url=http://127.0.0.1:4780/
server_answers() { curl -fsS -o /dev/null "$server_url"; }
if ! server_answers 2>/dev/null; then
  start_in_own_group npm --prefix server start --silent -- --https-port "$https_port" --tls "$data_dir/development-tls" >"$root/build/server.log" 2>&1
  wait_until 60 "the reference project server (log: build/server.log)" server_answers
  echo "Reference project server on $server_url, updates on https://127.0.0.1:$https_port (log: build/server.log)"
fi

if [ -n "${DISPLAY:-}" ]; then
  "$pet"
  exit
fi

start_virtual_desktop "$root/build"
empty_desktop="$(desktop_image_signature)"
# A session bus of its own: the tray's status item needs one to wait on.
start_in_own_group dbus-run-session -- "$pet"
wait_until 60 "the pet window to appear" pet_window_is_mapped
wait_until 60 "the pet to be drawn" desktop_differs_from "$empty_desktop"
shot="$root/build/screenshot.png"
import -silent -window root "$shot"
echo "No display: Plumwick Pet runs on a virtual one (DISPLAY=$DISPLAY). Screenshot: $shot"
echo "Press Ctrl+C to stop."
wait "${pids[-1]}"
