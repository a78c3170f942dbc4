#!/usr/bin/env bash
# Makes the per-user package of the build in $1 with cpack and checks that
# it is named after the version in $3 (the VERSION file) and that the
# updater's installer accepts it ($2: the updater test program).
set -euo pipefail
build="$1"
tests="$2"
version="$(head -n1 "$3")"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
(cd "$build" && cpack -G TGZ -B "$out" >/dev/null)
PLUMWICK_PACKAGE_VERSION="$version" PLUMWICK_PACKAGE="$(ls "$out"/plumwick-pet-"$version"-linux-*.tar.gz)" "$tests" --gtest_filter='CpackPackage.*'
