# A virtual desktop for running the program without an X display: Xvfb on a
# display number it picks itself, xcompmgr (the pet window is transparent
# only under a compositor) and openbox. Sourced by run.sh; needs lib/wait.sh.

# start_in_own_group COMMAND...: starts COMMAND in the background in a process
# group of its own and adds it to `pids`, so that stop_started can end it with
# everything it started.
start_in_own_group() {
  setsid "$@" &
  pids+=($!)
}

stop_started() {
  local pid
  for pid in "${pids[@]}"; do kill -- "-$pid" 2>/dev/null || true; done
}

window_manager_is_running() { xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'; }

# start_virtual_desktop LOG_DIR: exports DISPLAY once the desktop is ready.
start_virtual_desktop() {
  local log_dir=$1
  local display_file="$log_dir/xvfb-display"
  rm -f "$display_file"
  # -displayfd: Xvfb takes the first free display number and writes it once it accepts clients.
  start_in_own_group Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp \
    3>"$display_file" >"$log_dir/xvfb.log" 2>&1
  wait_until 20 "Xvfb (log: $log_dir/xvfb.log)" grep -qx '[0-9][0-9]*' "$display_file"
  DISPLAY=":$(cat "$display_file")"
  export DISPLAY
  wait_until 10 "the display $DISPLAY to answer" xdpyinfo
  start_in_own_group xcompmgr >/dev/null 2>&1
  start_in_own_group openbox >/dev/null 2>&1
  wait_until 20 "the window manager" window_manager_is_running
}

desktop_image_signature() { import -silent -window root png:- | identify -format '%#' -; }

pet_window_is_mapped() { xdotool search --onlyvisible --name '^Plumwick Pet$'; }

# True once the screen no longer looks like the empty desktop whose signature is given.
desktop_differs_from() { [ "$(desktop_image_signature)" != "$1" ]; }
