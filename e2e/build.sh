#!/usr/bin/env bash
# Builds the program's test build (WebDriver may attach) into build/e2e.
# PLUMWICK_BUILD_PAGE=OFF embeds the existing ui/dist instead of building the page.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
# The updater's endpoint, key and certificate authority for e2e/tests/updater-*.test.ts.
settings="$("$root/e2e/harness/updater-build-settings.sh" "$root/build/e2e/updater-fixture")"
mapfile -t updater_settings <<<"$settings"
cmake -S "$root/host" -B "$root/build/e2e" -DPLUMWICK_TEST_AUTOMATION=ON -DPLUMWICK_TESTS=OFF \
  -DPLUMWICK_BUILD_PAGE="${PLUMWICK_BUILD_PAGE:-ON}" "${updater_settings[@]}" >/dev/null
cmake --build "$root/build/e2e" -j"$(nproc)" --target plumwick-pet
