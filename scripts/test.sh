#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: host unit tests
# (under AddressSanitizer and UndefinedBehaviorSanitizer) and fuzz targets, the page's unit
# and browser tests, the reference server's tests and the end-to-end tests
# on the real program under Xvfb, and the ten-minute soak of the program.
# Each suite runs even when an earlier one failed; the exit code is non-zero
# if any failed. The soak runs in the background beside the suites from the
# host unit tests to the server tests (its verdict rests on counts and faults,
# not on speed) and is collected, its log printed whole, before the
# end-to-end tests.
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
end_to_end_build() { PLUMWICK_BUILD_PAGE=OFF e2e/build.sh; }
# The soak runs only where SOAK_MINUTES is set; the end-to-end suite leaves it to the background run.
end_to_end_tests() { (cd e2e && npm run --silent typecheck && env -u SOAK_MINUTES npm test --silent); }

# The soak in a process group of its own (job control on for the moment it
# starts), so that what is left of it can be ended however this script ends.
soak_log="$root/e2e/artifacts/soak-ci.log"
soak_pid=
soak_started=
start_soak() {
  mkdir -p "$(dirname "$soak_log")"
  soak_started=$(date +%s)
  set -m
  (cd e2e && SOAK_MINUTES=10 exec npx vitest run tests/soak.test.ts) </dev/null >"$soak_log" 2>&1 &
  soak_pid=$!
  set +m
  echo "soak started in the background (process group $soak_pid), log in $soak_log"
}
end_soak_group() { [ -z "$soak_pid" ] || kill -TERM -- "-$soak_pid" 2>/dev/null || true; }
trap end_soak_group EXIT
trap 'end_soak_group; exit 130' INT TERM
collect_soak() {
  local status left
  wait "$soak_pid"
  status=$?
  left=$(pgrep -a -g "$soak_pid")
  end_soak_group
  soak_pid=
  cat "$soak_log"
  echo "(the soak ran $(minutes_since "$soak_started") min in the background)"
  if [ -n "$left" ]; then
    echo "left behind by the soak, now ended:"
    echo "$left"
  fi
  return "$status"
}

suite "page build" page_build
suite "end-to-end build" end_to_end_build
if [ "${#failures[@]}" -eq 0 ]; then
  start_soak
fi
suite "host unit tests" host_unit_tests
suite "host fuzzing" host_fuzzing
suite "page unit tests" page_unit_tests
suite "page browser tests" page_browser_tests
suite "pet art generator tests" pet_art_tests
suite "reference server tests" server_tests
if [ -n "$soak_pid" ]; then
  suite "soak, 10 minutes (ran beside the suites above)" collect_soak
fi
suite "end-to-end tests" end_to_end_tests

echo
# Minutes per suite, for the CI budget.
for line in "${timings[@]}"; do echo "$line"; done
for name in "${failures[@]}"; do echo "FAILED: $name"; done
echo "suites: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
