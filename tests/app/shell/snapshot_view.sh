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
before=""
[ "$view" = welcome ] || before="key=escape;wait=1500;"
log=$(mktemp -p "$folder" .log.XXXXXX)
trap 'rm -f "$log"' EXIT
TUMBRA_TEST_LOG="$log" TUMBRA_TEST_ACTIONS="wait=1500;${before}show=$view;wait=${TUMBRA_VIEW_SETTLE_MS:-2500};snapshot=$folder/$view.png;quit" \
  timeout 60 "$program" >/dev/null 2>&1
grep -q "^done snapshot" "$log" || { echo "the $view picture is missing" >&2; exit 1; }
! grep -q "^snapshot failed\|^unknown" "$log"
