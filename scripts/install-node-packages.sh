#!/usr/bin/env bash
# Installs the npm packages of the given folders (default: every package in the
# repository) from their lock files, with a Node.js 20 or newer (see lib/node.sh).
# A folder whose packages were installed from the same lock file by the same
# Node.js is left as it is (the stamp lives in node_modules, which npm ci wipes).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/scripts/lib/apt.sh"
source "$root/scripts/lib/node.sh"
use_node
folders=("$@")
((${#folders[@]})) || folders=(ui server e2e tools/pet-art)
for dir in "${folders[@]}"; do
  [ -f "$root/$dir/package-lock.json" ] || continue
  stamp="$root/$dir/node_modules/.installed-from"
  want="$(node --version) $(sha256sum <"$root/$dir/package-lock.json" | cut -d' ' -f1)"
  [ "$(cat "$stamp" 2>/dev/null)" = "$want" ] && continue
  (cd "$root/$dir" && npm ci --no-audit --no-fund --loglevel=error)
  echo "$want" >"$stamp"
done
