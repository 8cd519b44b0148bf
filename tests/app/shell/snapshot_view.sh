#!/usr/bin/env bash
# Takes the picture of one temporary view over the main window: runs Tumbra
# with the test hook, shows the view once the window has settled, writes
# <folder>/<view>.png and quits.
#
#   snapshot_view.sh program view folder
#
# The start-up welcome view is closed first for every other view.
set -eu
program=$1
view=$2
folder=$3
# Each step waits for the state it needs, never for a time: the welcome
# view up, then gone, the view up, no view fading, and the count-in in the
# middle of its count.
before=""
[ "$view" = welcome ] || before="key=escape;until=!welcome;until=settled;"
state="until=$view;"
[ "$view" = countin ] && state="until=count:3;"
log=$(mktemp -p "$folder" .log.XXXXXX)
trap 'rm -f "$log"' EXIT
TUMBRA_TEST_LOG="$log" TUMBRA_TEST_ACTIONS="until=welcome;${before}show=$view;${state}until=settled;snapshot=$folder/$view.png;quit" \
  timeout 60 "$program" >/dev/null 2>&1
grep -q "^done snapshot" "$log" || { echo "the $view picture is missing" >&2; exit 1; }
! grep -q "^snapshot failed\|^unknown" "$log"
