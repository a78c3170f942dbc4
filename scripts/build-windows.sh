#!/usr/bin/env bash
# The Windows stage: fetches the WebView2 SDK, cross-builds the libraries
# and the program with mingw-w64, runs the Windows tests under Wine and
# makes the setup program. Prints the binary and installer sizes and the
# stage's time. Needs the packages of scripts/install-deps.sh.
#
#   scripts/build-windows.sh [--no-tests]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
started=$(date +%s)
run_tests=1
[ "${1:-}" = "--no-tests" ] && run_tests=0

export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$root} CCACHE_DIR=${CCACHE_DIR:-$HOME/.ccache}
jobs=${JOBS:-$(nproc)}
build=build/windows
deps=build/windows-deps

echo "--- WebView2 SDK"
dotnet restore host/windows/webview2-sdk.csproj --verbosity quiet

echo "--- cross-built libraries"
JOBS=$jobs host/windows/build-deps.sh "$deps"

echo "--- program and tests"
cmake -S host -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/host/cmake/mingw-w64-x86_64.cmake" \
  -DPLUMWICK_WINDOWS_DEPS="$root/$deps" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j"$jobs"
cmake --build "$build" --target installer

status=0
if ((run_tests)); then
  echo "--- tests under Wine"
  host/windows/run-wine-tests.sh "$build" || status=1
fi

program="$build/src/platform/windows/plumwick-pet.exe"
installer=$(ls "$build"/plumwick-pet_*_x64-setup.exe)
echo "program: $(stat -c %s "$program") bytes, installer: $(stat -c %s "$installer") bytes"
echo "Windows stage: $(($(date +%s) - started)) s"
exit $status
