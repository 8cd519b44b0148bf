# The X11 map state of a program's windows, for the test scripts that start
# the programs on a virtual display: whether a window is on the screen, as
# the user sees it (a window can think itself hidden while it is mapped).
# Sourced:  . "$(dirname "$0")/../support/map_state.sh"

# map_state WINDOW: the window's "Map State" as the server holds it
# (IsViewable, IsUnMapped or IsUnviewable); nothing when it is gone.
map_state() {
  xwininfo -id "$1" 2>/dev/null | sed -n 's/^ *Map State: *//p'
}

# wait_map_state WINDOW STATE [SECONDS]: waits (10 s unless told) until the
# window's map state is STATE; fails with the last state seen otherwise.
wait_map_state() {
  local window=$1 wanted=$2 tries=$(( ${3:-10} * 20 )) state=
  for _ in $(seq 1 "$tries"); do
    state=$(map_state "$window")
    [ "$state" = "$wanted" ] && return 0
    sleep 0.05
  done
  echo "window $window is ${state:-gone}, not $wanted" >&2
  return 1
}

# settle_windows: returns once the window manager has acted on every map
# request made so far, so that a window that is to stay hidden has had its
# chance to appear: a small window of its own (xmessage) goes through the
# window manager after them.
settle_windows() {
  local name="settle-windows-$$-$RANDOM" probe window=
  xmessage -title "$name" -geometry 1x1+0+0 -timeout 30 "" >/dev/null 2>&1 &
  probe=$!
  for _ in $(seq 1 200); do
    window=$(xdotool search --name "^$name\$" 2>/dev/null | head -n1)
    [ -n "$window" ] && [ "$(map_state "$window")" = IsViewable ] && break
    sleep 0.05
  done
  kill "$probe" 2>/dev/null
  wait "$probe" 2>/dev/null
  return 0
}

# window_focused WINDOW: whether the keyboard focus is on the window or on
# a window inside it.
window_focused() {
  local focus
  focus=$(xdotool getwindowfocus 2>/dev/null) || return 1
  focus=$(printf '0x%x' "$focus")
  [ "$focus" = "$(printf '0x%x' "$1")" ] || xwininfo -id "$1" -tree 2>/dev/null | grep -q "^ *$focus "
}

# program_window PID NAME: the top-level window of the program named NAME
# exactly (mapped or not), waiting up to 10 s for it to exist.
program_window() {
  local window=
  for _ in $(seq 1 200); do
    window=$(xdotool search --all --pid "$1" --name "^$2\$" 2>/dev/null | head -n1)
    [ -n "$window" ] && { echo "$window"; return 0; }
    sleep 0.05
  done
  return 1
}

# viewable_windows PID: the program's windows on the screen, one id a line.
viewable_windows() {
  local window
  for window in $(xdotool search --pid "$1" 2>/dev/null); do
    [ "$(map_state "$window")" = IsViewable ] && echo "$window"
  done
}
