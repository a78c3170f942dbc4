#!/usr/bin/env bash
# Builds the Wayland test desktop's two input clients into build/e2e-wayland.
# Quick and safe to run again: the session fixture runs it before it starts sway.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
out="$here/../../build/e2e-wayland"
mkdir -p "$out"
for protocol in "$here"/protocols/*.xml; do
  name="$(basename "$protocol" .xml)"
  wayland-scanner client-header "$protocol" "$out/$name-client-protocol.h"
  wayland-scanner private-code "$protocol" "$out/$name-protocol.c"
done
flags=(-std=c11 -O2 -Wall -Wextra -I"$here" -I"$out")
cc "${flags[@]}" -o "$out/virtual-pointer" "$here/virtual-pointer.c" "$here/seat-client.c" \
  "$out/wlr-virtual-pointer-unstable-v1-protocol.c" $(pkg-config --cflags --libs wayland-client)
cc "${flags[@]}" -o "$out/virtual-keyboard" "$here/virtual-keyboard.c" "$here/seat-client.c" \
  "$out/virtual-keyboard-unstable-v1-protocol.c" $(pkg-config --cflags --libs wayland-client xkbcommon)
