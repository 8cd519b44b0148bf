#!/usr/bin/env bash
# A take recorded in the running program: Tumbra on a dummy JACK server of
# its own, "Recording Only Guitar" and "Stop" through its commands, and the
# converted take in the recordings folder and in the saved library. Runs
# inside run_with_display.sh (its own display, window manager and home).
#
#   run_tumbra_record.sh program probe
# with the end-to-end tests' JACK client (tumbra_e2e_jack), whose server
# takes a name that no other process on the machine holds.
set -u
program=$1
probe=$2
work=$(mktemp -d "$HOME/record.XXXXXX")
data="${XDG_DATA_HOME:-$HOME/.local/share}"
fail() { echo "FAIL: $*" >&2; [ -f "$work/log.txt" ] && sed 's/^/  log: /' "$work/log.txt" >&2; exit 1; }

"$probe" server 48000 256 >"$work/server.txt" 2>"$work/jackd.txt" &
jack=$!
trap 'kill "$jack" 2>/dev/null; wait "$jack" 2>/dev/null; rm -rf "$work"' EXIT
until grep -qs "^server " "$work/server.txt"; do
  kill -0 "$jack" 2>/dev/null || fail "$(tail -n 1 "$work/jackd.txt")"
  sleep 0.1
done
export JACK_NO_AUDIO_RESERVATION=1
JACK_DEFAULT_SERVER=$(sed -n 's/^server //p' "$work/server.txt")
export JACK_DEFAULT_SERVER

# A first run writes the preferences; the device setup for the server's
# ports goes in before the second.
TUMBRA_TEST_LOG="$work/first.txt" TUMBRA_TEST_ACTIONS="state;quit" timeout 60 "$program" >/dev/null 2>&1
prefs="$data/NORB/Tumbra/Preferences3.xml"
[ -f "$prefs" ] || fail "the first run wrote no preferences"
# perl (Debian's essential perl-base) swaps the section in place.
perl -0pi -e 's{<AudioDevice\b.*?</AudioDevice>|<AudioDevice\b[^>]*/>}{}gs;
  s{(</[^<]*>\s*)\z}{<AudioDevice><DEVICESETUP deviceType="JACK" audioOutputDeviceName="system" audioInputDeviceName="system" audioDeviceRate="48000" audioDeviceBufferSize="256"/></AudioDevice>\r\n$1}s' \
  "$prefs" || fail "the device setup could not be written"
grep -q 'deviceType="JACK"' "$prefs" || fail "the device setup is not in the preferences"

actions="state;key=escape;wait=1500;command=Recording Only Guitar;wait=1500;command=Stop;wait=5000;state;quit"
TUMBRA_TEST_LOG="$work/log.txt" TUMBRA_TEST_ACTIONS="$actions" timeout 90 "$program" >"$work/out.txt" 2>&1
status=$?
[ "$status" -eq 0 ] || fail "ended with status $status"
grep -q "^done command=Stop" "$work/log.txt" || fail "the Stop command did not run"

take=$(find "$HOME/Music" -path "*My Recordings/My Recording *.wav" -type f | head -n1)
[ -n "$take" ] || fail "no take in the recordings folder"
# A second and a half of 16-bit stereo is 264,600 bytes; the take holds at
# least a second.
[ "$(stat -c %s "$take")" -gt 176400 ] || fail "the take is too short ($(stat -c %s "$take") bytes)"
grep -qF "$(basename "$take")" "$data/NORB/Tumbra/Libraries3.xml" || fail "the saved library does not list the take"
[ -z "$(find "${XDG_CACHE_HOME:-$HOME/.cache}" -name '*.pcm' 2>/dev/null)" ] || fail "a capture was left behind"
echo "ok: record"
