#!/usr/bin/env bash
# Runs a command under a virtual X display of its own, with a window manager
# (so windows get focus and keys as on a desktop) and a fresh home folder.
#
#   run_with_display.sh program [arguments...]
set -u

home=$(mktemp -d)
numberFile="$home/display"
cleanup() {
  [ -n "${wm:-}" ] && kill "$wm" 2>/dev/null
  [ -n "${server:-}" ] && kill "$server" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$home"
}
trap cleanup EXIT

# The server picks a free display number itself and writes it out.
Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp 5>"$numberFile" 2>/dev/null &
server=$!
for _ in $(seq 1 100); do
  [ -s "$numberFile" ] && break
  sleep 0.05
done
if [ ! -s "$numberFile" ]; then
  echo "FAIL: the virtual display did not start" >&2
  exit 1
fi
export DISPLAY=":$(head -n1 "$numberFile")"

export HOME="$home" XDG_DATA_HOME="$home/.local/share" XDG_CONFIG_HOME="$home/.config" \
       XDG_CACHE_HOME="$home/.cache" XDG_MUSIC_DIR="$home/Music"
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
# Wait until the window manager has taken the screen: a window mapped before
# it does may never get its frame or focus (a loaded machine takes a while).
for _ in $(seq 1 200); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
  sleep 0.05
done

# A run that the X library or a signal ended (a protocol error the display
# raised while the machine was loaded, not a failed check) is run once more;
# a real fault fails again.
log="$home/errors"
"$@" 2>"$log"
status=$?
cat "$log" >&2
if [ "$status" -gt 128 ] || { [ "$status" -ne 0 ] && grep -q "^X Error of failed request" "$log"; }; then
  echo "-- the run ended with status $status without a verdict; running it once more --"
  "$@"
  status=$?
fi
exit "$status"
