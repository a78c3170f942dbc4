#!/usr/bin/env bash
# Installs the npm packages of the given folders (default: every package in the
# repository) from their lock files, with a Node.js 20 or newer (see lib/node.sh).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/scripts/lib/apt.sh"
source "$root/scripts/lib/node.sh"
use_node
folders=("$@")
((${#folders[@]})) || folders=(ui server e2e tools/pet-art)
for dir in "${folders[@]}"; do
  if [ -f "$root/$dir/package-lock.json" ]; then
    (cd "$root/$dir" && npm ci --no-audit --no-fund --loglevel=error)
  fi
done
