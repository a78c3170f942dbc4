#!/usr/bin/env bash
# Runs the Windows test programs under Wine on a private Xvfb display, in a
# throw-away Wine prefix: BUILD_DIR is the cross build's folder.
#
#   run-wine-tests.sh BUILD_DIR [TEST_EXE...]
#
# The whole-program tests (program-test.mjs, then update-test.mjs) run after
# the default test programs; PLUMWICK_WHOLE_PROGRAM_TESTS="update-test ..."
# runs the ones it names instead, alone or after the TEST_EXEs named.
#
# Wine's helper processes keep inherited pipes open, so every program writes
# to a file that is printed afterwards; `wineserver -p` keeps the server up
# between programs, which makes each later start take a fraction of a second.
set -uo pipefail
build=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
shift
tests=("$@")
((${#tests[@]})) || [ -n "${PLUMWICK_WHOLE_PROGRAM_TESTS:-}" ] || tests=(tests/plumwick_core_tests.exe tests/platform/windows/win32/plumwick_windows_tests.exe)

scratch=$(mktemp -d /tmp/plumwick-wine.XXXXXX)
# No Mono or Gecko prompts, and no debugger waiting on a crashed program.
export WINEPREFIX="$scratch/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d"
display=":$((100 + RANDOM % 800))"
xvfb_pid=""
cleanup() {
  [ -n "${https_server_pid:-}" ] && kill "$https_server_pid" 2>/dev/null
  wineserver -k >/dev/null 2>&1
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  [ -f "$scratch/xorg/xorg.pid" ] && kill "$(cat "$scratch/xorg/xorg.pid")" 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT INT TERM

Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >"$scratch/xvfb.log" 2>&1 &
xvfb_pid=$!
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

started=$(date +%s)
wineboot --init >"$scratch/wineboot.log" 2>&1
wineserver -p
echo "Wine prefix ready in $(($(date +%s) - started)) s"

# HTTPS servers for the WinHTTP client, one with a certificate from a test
# authority that only this prefix's root store trusts.
https_server_pid=""
start_https_servers() {
  local certs="$scratch/certs"
  mkdir -p "$certs"
  (
    cd "$certs"
    printf 'subjectAltName=IP:127.0.0.1,DNS:localhost\n' >server.ext
    openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 \
      -subj '/CN=Plumwick Wine test CA' -keyout ca.key -out ca.pem
    openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -subj '/CN=127.0.0.1' \
      -keyout server.key -out server.csr
    openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 2 -extfile server.ext -out server.pem
    openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 \
      -subj '/CN=localhost' -addext 'subjectAltName=DNS:localhost' -keyout stranger.key -out stranger.pem
  ) >"$scratch/certs.log" 2>&1 || { cat "$scratch/certs.log"; return 1; }
  timeout 60 "$here/add-wine-root-certificate.sh" "$certs/ca.pem" || return 1
  mkdir -p "$scratch/served"
  node "$here/https-test-server.mjs" "$certs" "$scratch/https-ports" "$scratch/served" >"$scratch/https-server.log" 2>&1 &
  https_server_pid=$!
  for _ in $(seq 100); do [ -s "$scratch/https-ports" ] && break; sleep 0.1; done
  [ -s "$scratch/https-ports" ] || { cat "$scratch/https-server.log"; return 1; }
  export PLUMWICK_TEST_HTTPS_PORTS="$(cat "$scratch/https-ports")"
  # What the whole-program test puts in /files/ of the trusted server.
  export PLUMWICK_TEST_SERVED_FILES="$scratch/served"
}
start_https_servers || echo "cannot start the HTTPS test servers: the WinHTTP tests will fail"

# An installer package made by wixl, which the updater's test hands to msiexec.
echo installed >"$scratch/installed.txt"
# wixl takes the file's path relative to where it runs.
if (cd "$scratch" && wixl -D InstalledFile=installed.txt -o test-package.msi "$here/test-package.wxs") >"$scratch/wixl.log" 2>&1; then
  export PLUMWICK_TEST_MSI="$(timeout 60 winepath -w "$scratch/test-package.msi" 2>/dev/null)"
else
  cat "$scratch/wixl.log"
fi

# The setup program the build made, whose own version the updater's test reads.
setup_program=$(ls "$build"/plumwick-pet_*_x64-setup.exe 2>/dev/null | head -1)
[ -n "$setup_program" ] && export PLUMWICK_TEST_SETUP_PROGRAM="$(timeout 60 winepath -w "$setup_program" 2>/dev/null)"

failed=0
run_test() { # EXE LOG_NAME [ARGUMENTS...]
  local test=$1 log="$scratch/$2.log"
  shift 2
  # A test program that hangs under Wine fails the stage instead of stalling it.
  timeout 300 wine "$build/$test" --gtest_brief=1 "$@" >"$log" 2>&1
  local status=$?
  cat "$log"
  if [ "$status" -ne 0 ]; then
    echo "FAILED: $test $* (exit $status)"
    failed=1
  fi
}
# The worker thread that takes the secret-store calls off the main loop
# hangs in its first test under Wine; the Windows program answers those calls
# on its main thread and never starts that worker.
wine_filter='--gtest_filter=-WorkerThreadCalls.*'
for test in "${tests[@]}"; do
  run_test "$test" "$(basename "$test")" "$wine_filter"
done

# The window and click-through tests again at 144 dpi (scale 1.5), which
# Wine reads when its server starts; then back to 96 dpi.
set_dpi() {
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1
  wineserver -k
  wineserver -p
}
windows_tests=tests/platform/windows/win32/plumwick_windows_tests.exe
if [[ " ${tests[*]} " == *" $windows_tests "* ]]; then
  echo "--- at 144 dpi"
  set_dpi 144
  PLUMWICK_TEST_SCALE=1.5 run_test "$windows_tests" high-dpi --gtest_filter='ClickThroughOnTheDisplay.*:PetWindowTest.*'
  set_dpi 96

  # The monitor tests on two monitors, which only Xorg's dummy driver gives;
  # Wine reads the monitors when its server starts.
  if [ "$(id -u)" -eq 0 ] && command -v Xorg >/dev/null; then
    echo "--- on two monitors"
    xvfb_display=$DISPLAY
    two_monitors=":$((100 + (${display#:} - 99) % 800))"
    if "$here/start-two-monitor-display.sh" "$two_monitors" "$scratch/xorg" >"$scratch/two-monitors.log" 2>&1; then
      wineserver -k
      export DISPLAY=$two_monitors
      wineserver -p
      PLUMWICK_TEST_TWO_MONITORS=1 run_test "$windows_tests" two-monitors --gtest_filter='TwoMonitors.*'
      wineserver -k
      export DISPLAY=$xvfb_display
      wineserver -p
    else
      cat "$scratch/two-monitors.log"
      echo "FAILED: cannot start the two-monitor display"
      failed=1
    fi
  fi
fi
# The whole program, when the build has it: with the unit tests' list, or
# when PLUMWICK_WHOLE_PROGRAM_TESTS names the files to run.
# One file after the other: both drive the one display and the one prefix.
if { [ "$#" -eq 0 ] || [ -n "${PLUMWICK_WHOLE_PROGRAM_TESTS:-}" ]; } && [ -f "$build/src/platform/windows/plumwick-pet-test-engine.exe" ]; then
  for file in ${PLUMWICK_WHOLE_PROGRAM_TESTS:-program-test update-test}; do
    log="$scratch/$file.log"
    file_started=$(date +%s)
    timeout 600 node --test-reporter=spec --test-timeout=300000 "$here/$file.mjs" "$build/src/platform/windows" $setup_program >"$log" 2>&1
    status=$?
    cat "$log"
    echo "$file: $(($(date +%s) - file_started)) s at load $(cut -d' ' -f1 /proc/loadavg)"
    [ "$status" -eq 0 ] || { echo "FAILED: the whole program under Wine ($file)"; failed=1; }
  done
fi
exit $failed
