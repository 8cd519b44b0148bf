#!/usr/bin/env bash
# Runs one of the programs with a home folder of its own and checks that it
# ends cleanly (exit status 0).
#
#   run_program.sh [--display] --expect-exit SECONDS program [arguments...]
#       the program must end by itself within SECONDS
#   run_program.sh [--display] --interrupt-after SECONDS program [arguments...]
#       the program must still run after SECONDS and quit cleanly on SIGINT
#
# --display runs it under a virtual X server.
set -u

if [ "${1:-}" = "--display" ]; then
  shift
  exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi

mode=""
seconds=0
case "${1:-}" in
  --expect-exit) mode=exit; seconds=$2; shift 2 ;;
  --interrupt-after) mode=interrupt; seconds=$2; shift 2 ;;
esac
if [ -z "$mode" ] || [ $# -lt 1 ]; then
  echo "usage: $0 [--display] --expect-exit|--interrupt-after SECONDS program [arguments...]" >&2
  exit 2
fi

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME="$home" XDG_DATA_HOME="$home/.local/share" XDG_CONFIG_HOME="$home/.config" \
       XDG_CACHE_HOME="$home/.cache" XDG_MUSIC_DIR="$home/Music"

"$@" &
pid=$!

if [ "$mode" = exit ]; then
  for _ in $(seq 1 $((seconds * 10))); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    echo "FAIL: $1 still runs after ${seconds} s" >&2
    kill -KILL "$pid"
    exit 1
  fi
else
  sleep "$seconds"
  if ! kill -0 "$pid" 2>/dev/null; then
    wait "$pid"
    echo "FAIL: $1 ended before it was asked to (status $?)" >&2
    exit 1
  fi
  kill -INT "$pid"
  for _ in $(seq 1 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    echo "FAIL: $1 did not quit within 10 s of SIGINT" >&2
    kill -KILL "$pid"
    exit 1
  fi
fi

wait "$pid"
status=$?
if [ "$status" -ne 0 ]; then
  echo "FAIL: $1 ended with status $status" >&2
  exit 1
fi
echo "ok: $1 ended cleanly"
