#!/usr/bin/env bash
# Starts Xorg with the dummy driver on DISPLAY_NAME with two monitors side by
# side: 1920x1080 at (0, 0), the primary, and 2560x1440 at (1920, 0). Xvfb
# has only one. Writes Xorg's process id to FOLDER/xorg.pid; needs root.
#
#   start-two-monitor-display.sh DISPLAY_NAME FOLDER
set -euo pipefail
display=$1
folder=$2
mkdir -p "$folder/xorg.conf.d"
sed 's/@VIRTUAL_SIZE@/4480 1440/' "$(dirname "$0")/../../e2e/harness/xorg-dummy.conf" >"$folder/xorg.conf"
Xorg "$display" -config "$folder/xorg.conf" -configdir "$folder/xorg.conf.d" -logfile "$folder/Xorg.log" \
  -noreset -nolisten tcp -novtswitch -sharevts >/dev/null 2>&1 &
echo $! >"$folder/xorg.pid"
export DISPLAY=$display
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.2; done

# Reduced-blanking modes at 60 Hz; the dummy driver grows the screen only
# while every output is off.
xrandr --newmode 1920x1080-test 138.50 1920 1968 2000 2080 1080 1083 1088 1112 +hsync -vsync
xrandr --newmode 2560x1440-test 241.50 2560 2608 2640 2720 1440 1443 1448 1481 +hsync -vsync
xrandr --addmode DUMMY0 1920x1080-test
xrandr --addmode DUMMY1 2560x1440-test
xrandr --output DUMMY0 --off --output DUMMY1 --off
xrandr --fb 4480x1440
xrandr --output DUMMY0 --mode 1920x1080-test --pos 0x0 --primary --output DUMMY1 --mode 2560x1440-test --pos 1920x0
xrandr --query >/dev/null
