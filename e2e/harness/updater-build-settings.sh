#!/usr/bin/env bash
# The updater's test fixture for the end-to-end build, in the folder given,
# served on port 47443; prints the CMake settings for it.
set -euo pipefail
exec "$(cd "$(dirname "$0")/../.." && pwd)/scripts/make-update-fixture.sh" "$1" 47443
