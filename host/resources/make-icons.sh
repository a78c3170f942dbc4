#!/usr/bin/env bash
# Renders the application icon at the sizes the program embeds
# (needs rsvg-convert from Debian's librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")"
for size in 32 64; do
  rsvg-convert -w "$size" -h "$size" plumwick-pet.svg -o "icons/plumwick-pet-${size}.png"
done
