#!/usr/bin/env bash
# Runs a command under a virtual X display of its own, with a window manager
# (so windows get focus and keys as on a desktop) and a fresh home folder.
#
#   run_with_display.sh program [arguments...]
set -u

home=$(mktemp -d)
numberFile="$home/display"
cleanup() {
  [ -n "${waker:-}" ] && kill "$waker" 2>/dev/null
  [ -n "${wm:-}" ] && kill "$wm" 2>/dev/null
  [ -n "${server:-}" ] && kill "$server" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$home"
}
trap cleanup EXIT

# The server picks a free display number itself and writes it out.
Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp 5>"$numberFile" 2>/dev/null &
server=$!
# A loaded machine can take many seconds; the limit is only for a server that
# never comes.
for _ in $(seq 1 1200); do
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
# Wait until the window manager has taken the screen: a window mapped before
# it does may never get its frame or focus, and the toolkit sends the window
# manager's atoms, which exist only once it runs, unchecked with every window.
# Now and then, with many displays starting at once, the window manager finds
# the new display not yet answering and ends: it is started again.
managed() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; }
for _ in $(seq 1 1200); do
  if [ -z "${wm:-}" ] || ! kill -0 "$wm" 2>/dev/null; then
    openbox --sm-disable >/dev/null 2>&1 &
    wm=$!
  fi
  managed && break
  sleep 0.05
done
if ! managed; then
  echo "FAIL: the window manager did not start" >&2
  exit 1
fi
# The toolkit looks some window-manager atoms up only if they exist and sends
# them unchecked; those this window manager does not make itself (a menu's
# window type) are made here, as a desktop's other clients would have.
xprop -root -format _TUMBRA_TEST_ATOMS 32a -set _TUMBRA_TEST_ATOMS \
  "_NET_WM_WINDOW_TYPE_COMBO,_NET_WM_WINDOW_TYPE_NORMAL,_NET_WM_STATE_SKIP_TASKBAR,_NET_WM_STATE_ABOVE,_MOTIF_WM_HINTS,_NET_WM_ALLOWED_ACTIONS,_NET_WM_PING,WM_CHANGE_STATE" \
  || { echo "FAIL: the atoms could not be made" >&2; exit 1; }

# The window manager can sleep on an event it has already read: it takes the
# display's events into its queue while it waits for an answer from the
# server, and then sleeps until more data comes. A window's map request that
# came in such a wait stays there until the next event, however long (seen
# under load: a test's window unmapped for 45 s, mapped at once by any event).
# A property of the suite's own changed on the root window five times a
# second is that next event.
(
  while kill -0 "$server" 2>/dev/null; do
    xprop -root -format _TUMBRA_TEST_WAKE 32c -set _TUMBRA_TEST_WAKE 1 2>/dev/null
    sleep 0.2
  done
) &
waker=$!

"$@"
