#!/usr/bin/env bash
# Builds the host's libFuzzer targets with clang (build/fuzz) and runs them.
#   scripts/fuzz.sh <target> [minutes]   run one target (default 10 minutes)
#   scripts/fuzz.sh --ci                 replay every committed corpus, then run each target 30 s
#   scripts/fuzz.sh --list               the targets
# Targets: command_messages update_manifest minisign embedded_paths. New
# inputs go to build/fuzz/corpus/<target>; a crash leaves its input in
# build/fuzz/artifacts/ and ends with a non-zero exit code.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
targets=(command_messages update_manifest minisign embedded_paths)
build="$root/build/fuzz"
seeds="$root/host/fuzz/corpus"

case "${1:-}" in
  --list) printf '%s\n' "${targets[@]}"; exit 0 ;;
  "") echo "usage: $0 <target> [minutes] | --ci | --list" >&2; exit 2 ;;
esac

# Two targets may be started at once: one of them builds at a time.
mkdir -p "$build"
(
  flock 9
  cmake -S host -B "$build" -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPLUMWICK_FUZZ=ON \
    -DPLUMWICK_TESTS=OFF -DPLUMWICK_BUILD_PAGE=OFF >/dev/null
  cmake --build "$build" -j"$(nproc)" --target fuzzers >/dev/null
) 9>"$build/.build-lock"

# Every sanitizer report ends the run; leaks count.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:symbolize=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

run() {
  local target=$1 seconds=$2
  mkdir -p "$build/corpus/$target" "$build/artifacts"
  "$build/fuzz/${target}_fuzz" -dict="$root/host/fuzz/$target.dict" -max_total_time="$seconds" \
    -artifact_prefix="$build/artifacts/$target-" -print_final_stats=1 \
    "$build/corpus/$target" "$seeds/$target"
}

if [ "$1" = "--ci" ]; then
  for target in "${targets[@]}"; do
    echo "--- $target: replaying $(ls "$seeds/$target" | wc -l) committed inputs, then 30 s"
    log="$build/$target.log"
    if ! "$build/fuzz/${target}_fuzz" -runs=0 "$seeds/$target" >"$log" 2>&1 || ! run "$target" 30 >>"$log" 2>&1; then
      tail -n 40 "$log"
      exit 1
    fi
    grep -E '^(#[0-9]+ +DONE|Done [0-9]+ runs)' "$log"
  done
  exit 0
fi

target=$1
minutes=${2:-10}
[[ " ${targets[*]} " == *" $target "* ]] || { echo "unknown target $target (--list)" >&2; exit 2; }
run "$target" $((minutes * 60))
