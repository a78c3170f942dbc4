#!/usr/bin/env bash
# Installs the npm packages of every package in the repository from their lock
# files, with a Node.js 20 or newer (see lib/node.sh).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/scripts/lib/apt.sh"
source "$root/scripts/lib/node.sh"
use_node
for dir in ui server e2e tools/pet-art; do
  if [ -f "$root/$dir/package-lock.json" ]; then
    (cd "$root/$dir" && npm ci --no-audit --no-fund --loglevel=error)
  fi
done
