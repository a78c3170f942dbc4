#!/usr/bin/env bash
# Installs what is missing, builds, starts the reference project server on
# 127.0.0.1:4780 (unless one already answers there) and runs Plumwick Pet on
# your X display. Without a display it runs on a virtual one (Xvfb with a
# window manager and a compositor) and leaves a screenshot.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

scripts/install-deps.sh
scripts/install-node-packages.sh
# The updater of this build checks the reference server's HTTPS listener and
# trusts the development authority and signing key made once under the
# server's data folder; a packaged release keeps the built-in endpoint, key
# and the system's authorities.
data_dir="${XDG_DATA_HOME:-$HOME/.local/share}/com.corvale.plumwick-pet-server"
https_port=4781
mapfile -t updater_settings < <(scripts/make-update-fixture.sh "$data_dir/development-tls" "$https_port")
cmake -S host -B build/release -DCMAKE_BUILD_TYPE=Release -DPLUMWICK_TESTS=OFF "${updater_settings[@]}" >/dev/null
cmake --build build/release -j"$(nproc)" --target plumwick-pet
pet="$root/build/release/src/platform/linux/plumwick-pet"

pids=()
cleanup() { for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done; }
trap cleanup EXIT INT TERM

if ! curl -fsS -o /dev/null http://127.0.0.1:4780/ 2>/dev/null; then
  (cd server && npm start --silent -- --https-port "$https_port" --tls "$data_dir/development-tls" >"$root/build/server.log" 2>&1) &
  pids+=($!)
  for _ in $(seq 50); do curl -fsS -o /dev/null http://127.0.0.1:4780/ 2>/dev/null && break; sleep 0.2; done
  echo "Reference project server on http://127.0.0.1:4780, updates on https://127.0.0.1:$https_port (log: build/server.log)"
fi

if [ -z "${DISPLAY:-}" ]; then
  Xvfb :77 -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
  pids+=($!)
  export DISPLAY=:77
  sleep 1
  openbox >/dev/null 2>&1 &
  pids+=($!)
  xcompmgr >/dev/null 2>&1 &
  pids+=($!)
  # A session bus of its own: the tray's status item needs one to wait on.
  dbus-run-session -- "$pet" &
  pids+=($!)
  sleep 12
  shot="$root/build/screenshot.png"
  import -window root "$shot"
  echo "No display: Plumwick Pet runs on a virtual one (DISPLAY=:77). Screenshot: $shot"
  echo "Press Ctrl+C to stop."
  wait "${pids[-1]}"
else
  "$pet"
fi
