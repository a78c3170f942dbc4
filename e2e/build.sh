#!/usr/bin/env bash
# Builds the program's test build (WebDriver may attach) into build/e2e.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cmake -S "$root/host" -B "$root/build/e2e" -DPLUMWICK_TEST_AUTOMATION=ON -DPLUMWICK_TESTS=OFF >/dev/null
cmake --build "$root/build/e2e" -j"$(nproc)" --target plumwick-pet
