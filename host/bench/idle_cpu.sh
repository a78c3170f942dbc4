#!/usr/bin/env bash
# The host's CPU use while nobody touches anything: starts a private Xvfb,
# runs the program, lets it settle, then samples its CPU time over a span
# (60 s unless given) and prints it as a share of one core, for the host
# process and for each of its web-engine helper processes.
#   host/bench/idle_cpu.sh path/to/plumwick-pet [seconds]
set -euo pipefail

binary=${1:?usage: idle_cpu.sh path/to/plumwick-pet [seconds]}
span=${2:-60}
settle=10

display=:$((90 + RANDOM % 100))
workdir=$(mktemp -d)
cleanup() {
    [[ -n ${pet:-} ]] && kill "$pet" 2>/dev/null && wait "$pet" 2>/dev/null
    [[ -n ${xvfb:-} ]] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
    rm -rf "$workdir"
}
trap cleanup EXIT

Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 50); do DISPLAY=$display xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

# A private home keeps the run away from the user's saved state.
HOME=$workdir XDG_DATA_HOME=$workdir/data XDG_CACHE_HOME=$workdir/cache DISPLAY=$display \
    dbus-run-session -- "$binary" >"$workdir/log" 2>&1 &
pet=$!
sleep "$settle"

ticks=$(getconf CLK_TCK)
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null || echo 0; }
# The program and everything it started (the web engine's helpers), not other people's.
descendants() { echo "$1"; for child in $(pgrep -P "$1"); do descendants "$child"; done; }

declare -A before
for p in $(descendants "$pet"); do before[$p]=$(cpu_ticks "$p"); done
sleep "$span"
printf '%-8s %-28s %s\n' pid process "cpu % of one core over ${span}s"
for p in "${!before[@]}"; do
    [[ -r /proc/$p/stat ]] || continue
    used=$(( $(cpu_ticks "$p") - before[$p] ))
    name=$(tr '\0' ' ' <"/proc/$p/cmdline" | cut -c1-28)
    awk -v u="$used" -v t="$ticks" -v s="$span" -v p="$p" -v n="$name" \
        'BEGIN { printf "%-8s %-28s %.3f\n", p, n, 100 * u / t / s }'
done
