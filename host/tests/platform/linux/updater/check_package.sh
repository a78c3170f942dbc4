#!/usr/bin/env bash
# Makes the per-user package of the build in $1 with cpack and checks that
# the updater's installer accepts it ($2: the updater test program).
set -euo pipefail
build="$1"
tests="$2"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
(cd "$build" && cpack -G TGZ -B "$out" >/dev/null)
PLUMWICK_PACKAGE="$(ls "$out"/plumwick-pet-*.tar.gz)" "$tests" --gtest_filter='CpackPackage.*'
