#!/usr/bin/env bash
# The host's CPU use while nobody touches anything: starts a private Xvfb,
# runs the program, lets it settle, then samples CPU time over a span (60 s
# unless given) and prints it as a share of one core: for the program and
# each of its web-engine helpers, then for each thread of the program (the
# input monitor's thread is named input-monitor).
#   host/bench/idle_cpu.sh path/to/plumwick-pet [seconds]
set -euo pipefail

binary=${1:?usage: idle_cpu.sh path/to/plumwick-pet [seconds]}
span=${2:-60}
settle=10

display=:$((90 + RANDOM % 100))
workdir=$(mktemp -d)
cleanup() {
    for p in ${pet:-} ${xvfb:-}; do
        kill "$p" 2>/dev/null || true
        wait "$p" 2>/dev/null || true
    done
    rm -rf "$workdir"
}
trap cleanup EXIT

Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 50); do DISPLAY=$display xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

# A private home keeps the run away from the user's saved state.
HOME=$workdir XDG_DATA_HOME=$workdir/data XDG_CACHE_HOME=$workdir/cache DISPLAY=$display \
    "$binary" >"$workdir/log" 2>&1 &
pet=$!
sleep "$settle"

ticks=$(getconf CLK_TCK)
# utime + stime; the name in parentheses may hold spaces, so count from its end.
cpu_ticks() { sed 's/.*) //' "$1" 2>/dev/null | awk '{print $12 + $13}' || echo 0; }
# The program and everything it started (the web engine's helpers), not other people's.
descendants() { echo "$1"; for child in $(pgrep -P "$1"); do descendants "$child"; done; }

declare -A before
samples=()
for p in $(descendants "$pet"); do samples+=("/proc/$p/stat"); done
for t in /proc/"$pet"/task/*; do samples+=("$t/stat"); done
for s in "${samples[@]}"; do before[$s]=$(cpu_ticks "$s"); done
sleep "$span"

printf '%-34s %s\n' "process or thread of $pet" "cpu % of one core over ${span}s"
for s in "${samples[@]}"; do
    [[ -r $s ]] || continue
    used=$(( $(cpu_ticks "$s") - before[$s] ))
    dir=${s%/stat}
    label="$(cat "$dir/comm") (${dir#/proc/})"
    awk -v u="$used" -v t="$ticks" -v s="$span" -v l="$label" 'BEGIN { printf "%-34s %.3f\n", l, 100 * u / t / s }'
done
