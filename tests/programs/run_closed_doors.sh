#!/usr/bin/env bash
# The programs as users get them ignore the test doors' variables: started
# with a test hook's log and a quit action (and the test service's
# certificate authority), Tumbra and the updater window show their windows
# and stay, writing no log, until they are ended. Where the doors are open
# the same start ends by itself, which shows the check would see a hook that
# answered. Runs inside run_with_display.sh.
#
#   run_closed_doors.sh closed-tumbra closed-updater [open-tumbra open-updater]
set -u
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# Starts the program with the doors' variables; its pid in $pid.
start() {
  local program=$1 log=$2
  shift 2
  env TUMBRA_TEST_LOG="$log" TUMBRA_TEST_ACTIONS="state;quit" \
      TUMBRA_UPDATER_TEST_LOG="$log" TUMBRA_UPDATER_TEST_ACTIONS="quit" \
      TUMBRA_ONLINE_CA_FILE="$work/ca.pem" TUMBRA_UPDATE_FEED_ADDRESS="http://127.0.0.1:9" \
      "$program" "$@" >"$log.out" 2>&1 &
  pid=$!
}

# Waits up to 30 s for a visible window of $pid; false when the program
# ended first.
window_shows() {
  for _ in $(seq 1 300); do
    xdotool search --onlyvisible --pid "$pid" >/dev/null 2>&1 && return 0
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

closed() {
  local name=$1 program=$2 log="$work/$1-closed.log"
  shift 2
  start "$program" "$log" "$@"
  window_shows || fail "$name: no window showed (it ended or never mapped one)"
  # A hook would have logged the window and quit within a few of its 50 ms
  # ticks; two seconds without either is ignoring it.
  for _ in $(seq 1 20); do
    kill -0 "$pid" 2>/dev/null || fail "$name ended by itself: it obeyed the hook's quit action"
    [ -e "$log" ] && fail "$name wrote the hook's log: $(head -n3 "$log")"
    sleep 0.1
  done
  kill -TERM "$pid"
  wait "$pid" 2>/dev/null
  echo "ok: $name ignores the test doors"
}

opened() {
  local name=$1 program=$2 log="$work/$1-open.log"
  shift 2
  start "$program" "$log" "$@"
  for _ in $(seq 1 300); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null && { kill -KILL "$pid"; fail "$name with open doors did not quit through its hook"; }
  [ -s "$log" ] || fail "$name with open doors wrote no hook log: $(tail -n5 "$log.out")"
  echo "ok: $name with open doors answers its hook"
}

for program in "$1" "$2"; do
  [ -x "$program" ] || fail "$program is not built (scripts/build run builds the programs users run)"
done
closed Tumbra "$1"
closed "the updater window" "$2" Tumbra verbose
if [ $# -ge 4 ]; then
  opened Tumbra "$3"
  opened "the updater window" "$4" Tumbra verbose
fi
