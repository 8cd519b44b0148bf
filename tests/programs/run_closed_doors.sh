#!/usr/bin/env bash
# The programs as users get them ignore the test doors' variables: started
# with a test hook's log and a quit action (and the test service's
# certificate authority), Tumbra and the updater window show their windows
# and stay, writing no log, until they are ended. Where the doors are open
# the same start ends by itself, which shows the check would see a hook that
# answered; it runs first, and how soon it wrote its log and quit sets how
# long the closed program is watched. Runs inside run_with_display.sh.
#
#   run_closed_doors.sh closed-tumbra closed-updater [open-tumbra open-updater]
set -u
work=$(mktemp -d)
pid=
# A program still running when the check fails ends with it.
trap '[ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null; wait 2>/dev/null; rm -rf "$work"' EXIT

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

now_ms() { echo $(( $(date +%s%N) / 1000000 )); }

# How long after its start the open program wrote its hook's log and had
# quit through it, by name; the closed one is watched three times as long
# as the open one took to quit, from its own start, and two seconds without
# an open program to compare with.
declare -A log_after_ms quit_after_ms

closed() {
  local name=$1 program=$2 log="$work/$1-closed.log"
  shift 2
  local watch=2000
  [ -n "${quit_after_ms[$name]:-}" ] && watch=$(( 3 * quit_after_ms[$name] ))
  local started
  started=$(now_ms)
  start "$program" "$log" "$@"
  window_shows || fail "$name: no window showed (it ended or never mapped one)"
  while :; do
    kill -0 "$pid" 2>/dev/null || fail "$name ended by itself: it obeyed the hook's quit action"
    [ -e "$log" ] && fail "$name wrote the hook's log: $(head -n3 "$log")"
    [ $(( $(now_ms) - started )) -ge "$watch" ] && break
    sleep 0.1
  done
  kill -TERM "$pid"
  wait "$pid" 2>/dev/null
  echo "ok: $name ignores the test doors (no log in $watch ms)"
}

opened() {
  local name=$1 program=$2 log="$work/$1-open.log"
  shift 2
  local started
  started=$(now_ms)
  start "$program" "$log" "$@"
  for _ in $(seq 1 300); do
    [ -e "$log" ] && [ -z "${log_after_ms[$name]:-}" ] && log_after_ms[$name]=$(( $(now_ms) - started ))
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null && { kill -KILL "$pid"; fail "$name with open doors did not quit through its hook"; }
  quit_after_ms[$name]=$(( $(now_ms) - started ))
  [ -s "$log" ] || fail "$name with open doors wrote no hook log: $(tail -n5 "$log.out")"
  [ -n "${log_after_ms[$name]:-}" ] || log_after_ms[$name]=${quit_after_ms[$name]}
  echo "ok: $name with open doors answers its hook (its log after ${log_after_ms[$name]} ms, quit after ${quit_after_ms[$name]} ms)"
}

for program in "$1" "$2"; do
  [ -x "$program" ] || fail "$program is not built (scripts/build run builds the programs users run)"
done
if [ $# -ge 4 ]; then
  opened Tumbra "$3"
  opened "the updater window" "$4" Tumbra verbose
fi
closed Tumbra "$1"
closed "the updater window" "$2" Tumbra verbose
