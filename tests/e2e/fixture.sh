# The end-to-end groups' fixture, sourced by each group script. A group runs
# inside run_with_display.sh (its own display, window manager and home) and
# is called as
#   group.sh BUNDLE PROBE
# with the built bundle and our JACK client (tumbra_e2e_jack).
#
#   start_server [RATE [PERIOD]]   a dummy JACK server no other process holds, made the default
#   use_jack_device                the device setup for that server, written before the start
#   start_app                      Tumbra from the bundle, the hook following our actions
#   app_do ACTION                  one hook action, waited for until it is done
#   state KEY                      the value of KEY in the state the hook last logged
#   wait_for SECONDS WHAT COMMAND... until COMMAND succeeds (WHAT names it in a failure)
#   quit_app                       quit asked through the hook, and a clean end waited for
#   play_and_record NAME [INPUT]   the guitar (or the mono INPUT) through Tumbra, recorded as NAME
#   measure NAME [REFERENCE]       sets rms, left, right, level and spectrum (see
#                                  tumbra_e2e_jack); the reference "dry" is the guitar as played
#   heard LEVEL                    1 when LEVEL (dB against a reference) is within 20 dB of it
#   changes A B WHAT               one check: A and B both heard against the guitar, and apart
#   event_time WHAT [AFTER]        when the hook first logged the event WHAT at or after AFTER (ms)
#   has_event WHAT [AFTER]         whether it has
#   song_loaded                    whether the hook's state shows the song $song loaded
#   start_for_songs                Tumbra started for songs alone: welcome view closed, power off
#   open_song SONG                 SONG opened as the file menu does, waited for
#   start_song                     the open song played, waited for
#   play_open_song NAME [INPUT]    played and recorded while the guitar plays INPUT ($silence), then stopped
#   left_guitar_song FILE SECONDS [TIMES [PART]]  a song of a guitar panned left over a bass
#   qxr_is on|off, switch_qxr on|off  guitar isolation's state, and switched as the footer's button does
#   type_into WINDOW KEYS          real key presses into the window once it has the focus
#   mapped_windows                 the top-level windows on the screen
#   mapped_children WINDOW         how many windows inside it are on the screen
#   check OK WHAT DETAIL           one verdict; finish reports them all
#   finish                         exits 0 when every check passed
#
# Every wait is for a condition, with a generous limit for a loaded machine.
# E2E_KEEP=<folder> keeps a run's files; E2E_WRAP=<command> starts Tumbra
# under it (a debugger, say).
set -u
bundle=$1
probe=$2
app="$bundle/Contents/MacOS/Tumbra"
work=$(mktemp -d "$HOME/e2e.XXXXXX")
data="${XDG_DATA_HOME:-$HOME/.local/share}"
prefs="$data/NORB/Tumbra/Preferences3.xml"
rate=48000
server_pid=""
app_pid=""
app_run=0
passed=0
failed=0

e2e_cleanup() {
  [ -n "$app_pid" ] && kill -KILL "$app_pid" 2>/dev/null
  [ -n "$server_pid" ] && kill -TERM "$server_pid" 2>/dev/null
  wait 2>/dev/null
  # E2E_KEEP=<folder> keeps the logs and recordings of the run for a look.
  [ -n "${E2E_KEEP:-}" ] && mkdir -p "$E2E_KEEP" && cp -r "$work" "$data" "$E2E_KEEP/" 2>/dev/null
  return 0
}
trap e2e_cleanup EXIT

# Stops the group at once: what follows cannot be checked.
fatal() {
  echo "FAIL: $*" >&2
  # A server that ended under the group explains what failed after it.
  [ -n "$server_pid" ] && ! kill -0 "$server_pid" 2>/dev/null \
    && echo "  the JACK server had ended: $(grep -v "^server " "$work/jackd.txt" 2>/dev/null | tail -n 3 | tr '\n' ' ')" >&2
  [ -n "${log:-}" ] && [ -f "$log" ] && tail -n 40 "$log" | sed 's/^/  log: /' >&2
  exit 1
}

check() {
  if [ "$1" = 1 ]; then
    passed=$((passed + 1))
    echo "ok: $2"
  else
    failed=$((failed + 1))
    echo "FAIL: $2 ($3)"
  fi
}

# 1 when the awk condition on the named values holds ("a > b").
holds() {
  local condition=$1
  shift
  awk "$@" "BEGIN { print (($condition) ? 1 : 0) }"
}

finish() {
  echo "$passed of $((passed + failed)) checks pass"
  [ "$failed" -eq 0 ]
}

wait_for() {
  local limit=$1 what=$2
  shift 2
  local end=$((SECONDS + limit))
  until "$@"; do
    [ "$SECONDS" -lt "$end" ] || return 1
    # The program may have ended since the condition was looked at, and its
    # end may be what is waited for: looked at once more before failing.
    if [ -n "$app_pid" ] && ! kill -0 "$app_pid" 2>/dev/null; then
      "$@" && return 0
      fatal "Tumbra ended while waiting for $what"
    fi
    sleep 0.1
  done
}

start_server() {
  "$probe" server "${1:-$rate}" "${2:-256}" >"$work/server.txt" 2>"$work/jackd.txt" &
  server_pid=$!
  # The probe waits for a free name while every one is held, and says why
  # when none could be had.
  local end=$((SECONDS + 120))
  until grep -qs "^server " "$work/server.txt"; do
    if ! kill -0 "$server_pid" 2>/dev/null; then
      local why
      why=$(tail -n 1 "$work/jackd.txt")
      server_pid=""
      fatal "${why:-no JACK server could be started}"
    fi
    [ "$SECONDS" -lt "$end" ] || fatal "the JACK server did not answer within 120 s"
    sleep 0.1
  done
  export JACK_NO_AUDIO_RESERVATION=1
  JACK_DEFAULT_SERVER=$(sed -n 's/^server //p' "$work/server.txt")
  export JACK_DEFAULT_SERVER
}

# Only the device section: the program takes every other section from its
# template, as at a first start.
use_jack_device() {
  mkdir -p "$(dirname "$prefs")"
  cat >"$prefs" <<EOF
<?xml version="1.0" encoding="UTF-8"?>
<Preferences>
  <AudioDevice>
    <DEVICESETUP deviceType="JACK" audioOutputDeviceName="system" audioInputDeviceName="system"
                 audioDeviceRate="$rate" audioDeviceBufferSize="256"/>
  </AudioDevice>
</Preferences>
EOF
}

# Starts Tumbra and waits for its first state. With a JACK device it also
# waits for its ports (client name in $jack_client).
start_app() {
  app_run=$((app_run + 1))
  log="$work/log-$app_run.txt"
  actions="$work/actions-$app_run.txt"
  : >"$actions"
  TUMBRA_TEST_LOG="$log" TUMBRA_TEST_ACTIONS="state;follow=$actions" ${E2E_WRAP:-} "$app" >"$work/out-$app_run.txt" 2>&1 &
  app_pid=$!
  wait_for 60 "the first state" grep -qs "^done state" "$log" || fatal "no state logged within 60 s"
}

# The server's ports, through our client (which opens under the tests'
# lock on JACK clients, as jack_lsp would not).
jack_client=""
tumbra_ports() {
  local ports
  ports=$("$probe" ports 2>/dev/null)
  jack_client=$(echo "$ports" | grep -v "^system:\|^e2e-" | head -n1 | cut -d: -f1)
  [ -n "$jack_client" ] && [ "$(echo "$ports" | grep -c "^$jack_client:")" -ge 3 ]
}

wait_ports() {
  wait_for 60 "Tumbra's JACK ports" tumbra_ports || fatal "Tumbra made no JACK ports: $("$probe" ports 2>&1 | tr '\n' ' ')"
}

done_count() {
  grep -cxF "done $1" "$log" 2>/dev/null
}

pending=""
pending_before=0
pending_done() {
  [ "$(done_count "$pending")" -gt "$pending_before" ]
}

app_do() {
  pending=$1
  pending_before=$(done_count "$1")
  echo "$1" >>"$actions"
  wait_for "${2:-60}" "$1" pending_done || fatal "the hook did not do $1"
}

# The value after "KEY " in the last state logged.
state() {
  local from
  from=$(grep -n "^title " "$log" | tail -n1 | cut -d: -f1)
  tail -n +"${from:-1}" "$log" | sed -n "s/^$1 //p" | tail -n1
}

quit_app() {
  app_do quit
  local end=$((SECONDS + 60))
  while kill -0 "$app_pid" 2>/dev/null; do
    [ "$SECONDS" -lt "$end" ] || fatal "Tumbra still runs 60 s after Quit"
    sleep 0.1
  done
  wait "$app_pid"
  local status=$?
  app_pid=""
  [ "$status" -eq 0 ] || fatal "Tumbra ended with status $status"
}

guitar="$work/guitar.f32"
play_and_record() {
  local input=${2:-$guitar}
  [ -f "$guitar" ] || "$probe" guitar "$rate" 2.5 "$guitar" || fatal "no guitar"
  "$probe" play "$jack_client" "$input" "$work/$1.f32x2" || fatal "$input could not be played through $jack_client"
}

# The time of the first event WHAT at or after AFTER (ms), empty when none.
event_time() {
  awk -v what="$1" -v after="${2:-0}" '$1 == "event" && $2 >= after {
      line = $0; sub(/^event [0-9]+ /, "", line); if (line == what) { print $2; exit } }' "$log"
}
has_event() {
  [ -n "$(event_time "$@")" ]
}

song=""
song_loaded() {
  app_do state
  [ "$(state song)" = "$song" ]
}

# Tumbra on a dummy JACK server of its own, the welcome view (which stands
# over the pane until the user closes it) closed and the chain's power off:
# the outputs carry the song alone.
start_for_songs() {
  start_server
  use_jack_device
  start_app
  wait_ports
  app_do "key=escape"
  app_do "power=0"
}
# Opens SONG as the file menu does, once the hook shows it loaded.
open_song() {
  song=$1
  app_do "choose=$song"
  app_do "command=Open Audio File"
  wait_for 60 "the song $song" song_loaded || fatal "$song did not load: $(state song)"
}
# Plays the open song from where it stands, once the hook shows it playing.
start_song() {
  local asked
  asked=$(awk '$1 == "event" { last = $2 } END { print last + 0 }' "$log")
  app_do "command=Play|Pause"
  wait_for 30 "$song playing" has_event "playing 2" "$asked" || fatal "$song does not play"
}
# Plays the open song from where it stands, records NAME while the guitar
# plays INPUT (the group's $silence unless given) and stops it again.
play_open_song() {
  start_song
  play_and_record "$1" "${2:-$silence}"
  app_do "command=Stop"
}

# A guitarist's practice song of 12 s: a guitar panned 90 % to the left
# (only above 500 Hz) over a bass in the centre (110 and 165 Hz, inside the
# canceler's band, 10 dB above our plucked guitar notes); the guitar part is
# SECONDS of our notes, or the mono PART given, played TIMES over.
left_guitar_song() {
  local part=${4:-}
  if [ -z "$part" ]; then
    part="$work/part.f32"
    "$probe" guitar 44100 "$2" "$part" || fatal "no guitar part"
    sox -q -t raw -r 44100 -e floating-point -b 32 -c 1 "$part" "$work/part-mono.wav" || fatal "sox read no guitar part"
    part="$work/part-mono.wav"
  fi
  sox -q "$part" "$work/part.wav" sinc 500 remix 1v0.9969 1v0.0785 repeat $((${3:-1} - 1)) \
    || fatal "sox panned no guitar part"
  sox -q -n -r 44100 -c 2 "$work/centre.wav" synth 12 sine 110 sine 165 channels 1 channels 2 vol 0.1 \
    || fatal "sox made no bass"
  sox -q -m -v 1 "$work/part.wav" -v 1 "$work/centre.wav" -b 16 "$1" || fatal "sox mixed no song"
}

# Whether guitar isolation is on or off, and isolation switched as the
# footer's QXR button does, when it is not as wanted.
qxr_is() {
  [ "$(state qxr | cut -d' ' -f1)" = "$1" ]
}
switch_qxr() {
  app_do "qxrprogram="
  qxr_is "$1" || app_do "command=QXR On|QXR Off"
  app_do "qxrprogram="
  qxr_is "$1" || fatal "guitar isolation is not $1: $(state qxr)"
}

rms=""
left=""
right=""
level=""
spectrum=""
measure() {
  local figures reference=""
  [ -n "${2:-}" ] && reference="$work/$2.f32x2"
  [ "${2:-}" = dry ] && reference="$guitar"
  figures=$("$probe" measure "$rate" "$work/$1.f32x2" $reference) || fatal "$1 could not be measured"
  rms=$(echo "$figures" | sed -n 's/^rms //p')
  left=$(echo "$figures" | sed -n 's/^left //p')
  right=$(echo "$figures" | sed -n 's/^right //p')
  level=$(echo "$figures" | sed -n 's/^level //p')
  spectrum=$(echo "$figures" | sed -n 's/^spectrum //p')
}

# Heard: a level against the dry guitar (or another reference) within 20 dB
# of it. Silence measures some 200 dB under anything.
heard() {
  holds 'l >= -20 && l <= 20' -v l="$1"
}

# One change between recordings A and B must be heard, and both of them:
# a change to silence is no change the guitarist can play with.
changes() {
  local a b
  measure "$1" dry
  a=$level
  measure "$2" dry
  b=$level
  measure "$2" "$1"
  check "$([ "$(heard "$a")$(heard "$b")" = 11 ] && holds 's > 0.5 || l > 1 || l < -1' -v s="$spectrum" -v l="$level")" \
    "$3 changes the output" "before $a dB and after $b dB against the guitar, level $level dB, spectrum $spectrum dB apart"
  echo "   $3: level $level dB, spectrum $spectrum dB apart"
}

. "$(dirname "${BASH_SOURCE[0]}")/../support/map_state.sh"

# Types KEYS (xdotool's names) into the window once it has the keyboard
# focus (window_focused), as a user at the keyboard does.
type_into() {
  xdotool windowactivate --sync "$1" 2>/dev/null
  wait_for 20 "the keyboard focus" window_focused "$1" \
    || fatal "the window $1 never took the keyboard focus (it is on $(xdotool getwindowfocus getwindowname 2>&1))"
  xdotool key --clearmodifiers "$2"
}

# The top-level windows the window manager holds that are on the screen,
# one "id name" a line, once it has acted on every map request made so far.
mapped_windows() {
  local id
  settle_windows
  for id in $(xprop -root _NET_CLIENT_LIST | sed 's/.*# //; s/,/ /g'); do
    [ "$(map_state "$id")" = IsViewable ] && echo "$id $(xprop -id "$id" WM_NAME 2>/dev/null | sed 's/.*= //')"
  done
}

# The number of windows inside the window that are on the screen.
mapped_children() {
  local count=0 id
  for id in $(xwininfo -id "$1" -tree 2>/dev/null | sed -n 's/^ *\(0x[0-9a-f]*\) .*/\1/p'); do
    [ "$(map_state "$id")" = IsViewable ] && count=$((count + 1))
  done
  echo "$count"
}
