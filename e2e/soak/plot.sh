#!/bin/sh
# Draws a soak's CSV (default e2e/artifacts/soak.csv) into docs/soak.png.
set -eu
here="$(cd "$(dirname "$0")" && pwd)"
csv="${1:-$here/../artifacts/soak.csv}"
out="${2:-$here/../../docs/soak.png}"
gnuplot -e "csv='$csv'; out='$out'" "$here/soak.gnuplot"
echo "plot: $out"
