#!/usr/bin/env bash
# Starts Tumbra with the test hook, waits until its main window shows and the
# hook has logged its state, then ends it one way and checks what it leaves
# behind. Runs inside run_with_display.sh (its own display, window manager and
# home folder).
#
#   run_tumbra.sh key|term|second|japanese|escape|menu|preferences|nochain program
#     key       Ctrl+Q typed into the main window ends it
#     term      SIGTERM ends it
#     second    a second start while it runs ends at once, the first runs on
#     japanese  under LANG=ja_JP.UTF-8 the menus are the Japanese captions
#     escape    Escape closes the about view over the main pane
#     menu      the menus' Quit command ends it
#     preferences the preferences window is off the screen at start, and the
#               Preferences command puts it on and takes it off the screen (its
#               X11 map state); its place and tab are saved at the end with the
#               plug-in settings
#
# Without a song the welcome view stands over the pane at start and keeps the
# menus off: the command modes close it with Escape first (which asks whether
# to select an audio device; the hook's yes shows the preferences window).
#     nochain   from a bundle without its guitar-program template it says so
#               in an alert and ends with a failure status
set -u
. "$(dirname "$0")/../support/map_state.sh"
mode=$1
program=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
log="$work/log.txt"
data="${XDG_DATA_HOME:-$HOME/.local/share}"

fail() { echo "FAIL: $*" >&2; [ -f "$log" ] && sed 's/^/  log: /' "$log" >&2; exit 1; }

if [ "$mode" = nochain ]; then
  # A copy of the bundle (the program finds its resources beside itself)
  # whose resources lack the template.
  contents=$(cd "$(dirname "$program")/.." && pwd)
  mkdir -p "$work/Copy.app/Contents/MacOS" "$work/Copy.app/Contents/Resources"
  cp "$program" "$work/Copy.app/Contents/MacOS/"
  for resource in "$contents/Resources"/*; do
    ln -s "$resource" "$work/Copy.app/Contents/Resources/"
  done
  rm "$work/Copy.app/Contents/Resources/GuitarProgram_Template.xml"
  TUMBRA_TEST_LOG="$log" timeout 20 "$work/Copy.app/Contents/MacOS/$(basename "$program")" >/dev/null 2>&1
  status=$?
  [ "$status" -ne 0 ] && [ "$status" -ne 124 ] || fail "ended with status $status"
  grep -q "^alert " "$log" || fail "no alert said why"
  ! grep -q "^window " "$log" || fail "a main window opened without a chain"
  echo "ok: $mode"
  exit 0
fi

language=()
# env sets the language for the program only: this shell has no such locale.
[ "$mode" = japanese ] && language=(-u LANGUAGE -u LC_ALL -u LC_MESSAGES LANG=ja_JP.UTF-8)

actions="state"
# Each step waits for the view it needs: the welcome view comes a moment
# after the window, and an Escape sent before it would miss it. Escape closes
# the welcome view before any view over it, so it goes first, and the device
# question it raises is over once the preferences show.
[ "$mode" = escape ] \
  && actions="state;until=welcome;key=escape;until=preferences;show=about;until=about;state;key=escape;until=!about;state"
[ "$mode" = menu ] && actions="state;until=welcome;key=escape;until=preferences;command=Quit"
# The preferences run holds its steps until this script has seen the window
# on or off the screen.
[ "$mode" = preferences ] \
  && actions="state;await=$work/started;until=welcome;key=escape;await=$work/shown;state;command=Preferences;state;await=$work/hidden;command=Preferences;state"
env "${language[@]}" TUMBRA_TEST_LOG="$log" TUMBRA_TEST_ACTIONS="$actions" "$program" >"$work/out.txt" 2>&1 &
pid=$!
for _ in $(seq 1 300); do
  grep -q "^done state" "$log" 2>/dev/null && break
  kill -0 "$pid" 2>/dev/null || fail "the program ended before its window showed"
  sleep 0.1
done
grep -q "^done state" "$log" 2>/dev/null || fail "no state logged within 30 s"
grep -qx "effects 119" "$log" || fail "the effect manager does not hold 119 instances"
grep -q "^title " "$log" || fail "no window title logged"

# Waits up to 10 s for the first program to end; its status must be 0.
expect_clean_end() {
  for _ in $(seq 1 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    kill -KILL "$pid"
    fail "still running 10 s after $1"
  fi
  wait "$pid"
  status=$?
  [ "$status" -eq 0 ] || fail "ended with status $status after $1"
}

check_files() {
  local prefs="$data/NORB/Tumbra/Preferences3.xml"
  [ -f "$prefs" ] || fail "no Preferences3.xml"
  grep -q "<View " "$prefs" || fail "Preferences3.xml has no View section"
  tr -d '\r\n' <"$prefs" | grep -Eq '<Window>[[:space:]]*<Settings [^>]*PosAndSize="' \
    || fail "Preferences3.xml has no Window/Settings/PosAndSize"
  local version="$data/NORB/Version.xml"
  [ -f "$version" ] || fail "no NORB/Version.xml"
  grep -q 'TumbraSoftware="3.05.0"' "$version" || fail "Version.xml lacks TumbraSoftware 3.05.0"
  grep -q 'Tumbra="3.05.0"' "$version" || fail "Version.xml lacks Tumbra 3.05.0"
  [ -f "$data/NORB/Tumbra/RecentlyOpenedFiles.xml" ] || fail "no RecentlyOpenedFiles.xml"
}

case "$mode" in
  key)
    title=$(sed -n 's/^title //p' "$log" | head -n1)
    window=$(xdotool search --onlyvisible --pid "$pid" --name "^${title}\$" | tail -n1)
    [ -n "$window" ] || fail "no window titled $title"
    xdotool windowactivate --sync "$window" || fail "the main window cannot be activated"
    # The keys go where the focus is: to the window once it has it.
    for _ in $(seq 1 200); do
      window_focused "$window" && break
      sleep 0.05
    done
    window_focused "$window" || fail "the main window never took the keyboard focus"
    xdotool key --clearmodifiers ctrl+q
    expect_clean_end "Ctrl+Q"
    check_files
    ;;
  term)
    kill -TERM "$pid"
    expect_clean_end "SIGTERM"
    check_files
    ;;
  menu)
    expect_clean_end "the Quit command"
    grep -q "^done command=Quit" "$log" || fail "the Quit command did not run"
    check_files
    ;;
  preferences)
    # The window is made hidden at start-up.
    title=$(sed -n 's/^title //p' "$log" | head -n1)
    main=$(program_window "$pid" "$title") || fail "no main window titled $title"
    wait_map_state "$main" IsViewable || fail "the main window is not on the screen"
    prefs=$(program_window "$pid" Preferences) || fail "no preferences window"
    settle_windows
    [ "$(map_state "$prefs")" != IsViewable ] || fail "the preferences window is on the screen at start"
    touch "$work/started"
    # Escape closed the welcome view and asked whether to select an audio
    # device; the hook's yes shows the window (late on a busy machine).
    wait_map_state "$prefs" IsViewable 30 || fail "the device question did not show the preferences window"
    touch "$work/shown"
    wait_map_state "$prefs" IsUnMapped 30 || fail "the Preferences command did not take the window off the screen"
    touch "$work/hidden"
    wait_map_state "$prefs" IsViewable 30 || fail "the Preferences command did not put the window back on the screen"
    for _ in $(seq 1 300); do
      [ "$(grep -c "^done state" "$log" 2>/dev/null)" -ge 4 ] && break
      sleep 0.1
    done
    # What the application believes agrees with the screen at each step.
    shown=$(grep -x "preferences [01]" "$log" | cut -d' ' -f2 | tr -d '\n')
    [ "$shown" = 0101 ] || fail "the window counted as shown $shown, not 0101"
    kill -TERM "$pid"
    expect_clean_end "SIGTERM"
    check_files
    tr -d '\r\n' <"$data/NORB/Tumbra/Preferences3.xml" | grep -Eq '<PrefsWindow3 [^>]*Tab="[0-9]+"' \
      || fail "Preferences3.xml has no PrefsWindow3 with the tab"
    plugin="$data/NORB/Tumbra/PluginPreferences.xml"
    [ -f "$plugin" ] || fail "no PluginPreferences.xml"
    grep -q 'Version Version="3.05.0"' "$plugin" || fail "PluginPreferences.xml lacks the version"
    grep -q $'\r$' "$plugin" || fail "PluginPreferences.xml has no CR LF line ends"
    ;;
  escape)
    # The about view over the pane; Escape typed into the window closes it
    # through the key handler.
    for _ in $(seq 1 300); do
      [ "$(grep -c "^done state" "$log" 2>/dev/null)" -ge 3 ] && break
      sleep 0.1
    done
    sed -n '/^done show=about/,/^done key=escape/p' "$log" | grep -qx "about 1" || fail "the about view did not show"
    grep -q "^key escape taken" "$log" || fail "Escape was not taken"
    sed -n '/^done until=!about/,$p' "$log" | grep -qx "about 0" || fail "the about view is still shown"
    kill -TERM "$pid"
    expect_clean_end "SIGTERM"
    ;;
  second)
    TUMBRA_TEST_LOG="$work/second.txt" "$program" >"$work/second-out.txt" 2>&1 &
    second=$!
    for _ in $(seq 1 50); do
      kill -0 "$second" 2>/dev/null || break
      sleep 0.1
    done
    if kill -0 "$second" 2>/dev/null; then
      kill -KILL "$second"
      fail "a second instance still runs after 5 s"
    fi
    [ ! -s "$work/second.txt" ] || fail "the second instance started its own window"
    kill -0 "$pid" 2>/dev/null || fail "the first instance ended with the second"
    kill -TERM "$pid"
    expect_clean_end "SIGTERM"
    check_files
    ;;
  japanese)
    grep -q "^menus Tumbra|ファイル|編集|" "$log" || fail "the menus are not the Japanese captions"
    grep -qx "menufont IPAPGothic" "$log" || fail "the menus are not drawn in the Japanese face"
    kill -TERM "$pid"
    expect_clean_end "SIGTERM"
    ;;
  *) echo "usage: $0 key|term|second|japanese|escape|menu|preferences|nochain program" >&2; exit 2 ;;
esac
echo "ok: $mode"
