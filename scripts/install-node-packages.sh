#!/usr/bin/env bash
# Installs the npm packages of every package in the repository from their lock files.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
for dir in ui server e2e tools/pet-art; do
  if [ -f "$root/$dir/package-lock.json" ]; then
    (cd "$root/$dir" && npm ci --no-audit --no-fund --loglevel=error)
  fi
done
