#!/usr/bin/env bash
# Runs the Secret Service backend's tests against a real keyring: a private
# gnome-keyring-daemon on a private D-Bus session bus, in a throw-away home.
# Then runs the tests that expect no reachable service, with no bus at all.
#   usage: run_secret_store_test.sh <path to secret_store_linux_test>
set -euo pipefail

binary=$(realpath "$1")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -m 700 "$scratch/run"
export HOME="$scratch" XDG_DATA_HOME="$scratch/data" XDG_CONFIG_HOME="$scratch/config" XDG_RUNTIME_DIR="$scratch/run"

# Inside the private bus: start the keyring in the foreground (so its process
# id is known), wait until it owns the Secret Service name, run, stop it.
dbus-run-session -- bash -euo pipefail -c '
  echo -n "keyring-test-password" | gnome-keyring-daemon --foreground --unlock --components=secrets >/dev/null 2>&1 &
  keyring=$!
  trap "kill $keyring 2>/dev/null; wait $keyring 2>/dev/null || true" EXIT
  for _ in $(seq 100); do
    if dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner \
         string:org.freedesktop.secrets 2>/dev/null | grep -q "boolean true"; then break; fi
    sleep 0.1
  done
  "$0" --gtest_filter="SecretServiceStore.*"
' "$binary"

DBUS_SESSION_BUS_ADDRESS="unix:path=$scratch/no-bus" "$binary" --gtest_filter="NoSecretService.*"
