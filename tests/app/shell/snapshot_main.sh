#!/usr/bin/env bash
# Takes the main window's pictures: runs Tumbra with the test hook until its
# window has settled, writes <folder>/main.png, then with the about view over
# the pane <folder>/about.png, and quits.
#
#   snapshot_main.sh program folder
set -eu
program=$1
folder=$2
log=$(mktemp -p "$folder" .log.XXXXXX)
trap 'rm -f "$log"' EXIT
TUMBRA_TEST_LOG="$log" TUMBRA_TEST_ACTIONS="wait=1500;snapshot=$folder/main.png;show=about;wait=1200;snapshot=$folder/about.png;quit" \
  timeout 60 "$program" >/dev/null 2>&1
[ "$(grep -c "^done snapshot" "$log")" -eq 2 ] || { echo "the main window's pictures are missing" >&2; exit 1; }
! grep -q "^snapshot failed" "$log"
