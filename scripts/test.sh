#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: host unit tests
# (under AddressSanitizer and UndefinedBehaviorSanitizer) and fuzz targets, the page's unit
# and browser tests, the reference server's tests and the end-to-end tests
# on the real program under Xvfb. Each suite runs even when an earlier one
# failed; the exit code is non-zero if any failed.
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
source scripts/lib/apt.sh
source scripts/lib/node.sh

scripts/install-deps.sh test || exit 1
use_node || exit 1
scripts/install-node-packages.sh || exit 1

passed=0
failed=0
failures=()
timings=()
minutes_since() { awk -v s="$1" -v now="$(date +%s)" 'BEGIN { printf "%.1f", (now - s) / 60 }'; }
suite() {
  local name=$1 started
  shift
  echo
  echo "=== $name"
  started=$(date +%s)
  if "$@"; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    failures+=("$name")
  fi
  timings+=("$(minutes_since "$started") min  $name")
  echo "--- $name: ${timings[-1]%% min*} min"
}

jobs=$(nproc)
# The page is built once here; the browser tests and both host builds use ui/dist.
page_build() { (cd ui && npm run --silent build); }
host_unit_tests() {
  cmake -S host -B build/asan -DPLUMWICK_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug -DPLUMWICK_BUILD_PAGE=OFF >/dev/null &&
    cmake --build build/asan -j"$jobs" &&
    # Every sanitizer report fails its test, leaks included.
    ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:abort_on_error=1:detect_stack_use_after_return=1 \
      UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
      ctest --test-dir build/asan --output-on-failure -j"$jobs"
}
# The libFuzzer targets (clang): every committed corpus replayed, then each target 30 s.
host_fuzzing() { scripts/fuzz.sh --ci; }
page_unit_tests() { (cd ui && npm run --silent typecheck && npm test --silent); }
page_browser_tests() { (cd ui && npm run --silent test:browser); }
pet_art_tests() { (cd tools/pet-art && npm run --silent typecheck && npm test --silent); }
server_tests() { (cd server && npm run --silent typecheck && npm test --silent); }
end_to_end_tests() { PLUMWICK_BUILD_PAGE=OFF e2e/build.sh && (cd e2e && npm run --silent typecheck && npm test --silent); }

suite "page build" page_build
suite "host unit tests" host_unit_tests
suite "host fuzzing" host_fuzzing
suite "page unit tests" page_unit_tests
suite "page browser tests" page_browser_tests
suite "pet art generator tests" pet_art_tests
suite "reference server tests" server_tests
suite "end-to-end tests" end_to_end_tests

echo
# Minutes per suite, for the CI budget.
for line in "${timings[@]}"; do echo "$line"; done
for name in "${failures[@]}"; do echo "FAILED: $name"; done
echo "suites: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
