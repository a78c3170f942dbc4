#!/usr/bin/env bash
# Installs the npm packages of every package in the repository from their lock files.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
# Native modules (the server's SQLite binding) build against the installed
# Node.js headers: its prebuilt binaries cannot be downloaded here.
if [ -f /usr/include/node/node.h ]; then export npm_config_nodedir=/usr; fi
for dir in ui server e2e tools/pet-art; do
  if [ -f "$root/$dir/package-lock.json" ]; then
    (cd "$root/$dir" && npm ci --no-audit --no-fund --loglevel=error)
  fi
done
