#!/usr/bin/env bash
# Guitar isolation switched while the song plays, as a guitarist practising
# with it does: a song of a plucked guitar panned 90 % to the left over a bass
# in the centre, its four notes repeating every two seconds so that every
# stretch of it has the same peaks, with nothing played on the guitar and the
# chain's power off, so the outputs carry the song alone. At the song's own
# tempo and at 80 %, the song is recorded with isolation off and with the
# shipped "Reduce Left Guitar" on, each for itself; then once more while
# isolation is switched on and off six times, every switch while the
# recording runs, each switch seen in the state. No 20 ms of that recording
# is louder than the loudest 20 ms of the two settings' own (within 1 dB; a
# switch on lifted the dry song by the Lo/Hi boost for up to 0.4 s, some
# 2.5 dB over them), and the settings' own are heard: within 20 dB of the
# song's. A window's level, not one sample's peak: at 80 % the peaks alone
# move by up to 1 dB from run to run with where the stretcher's windows fall,
# the 20 ms levels by 0.3 dB. Last, a take with isolation on at 80 % and a
# quiet guitar straight into the interface: the recording overlay's guitar
# trace moves as far as the eye sees it.
#
#   isolation.sh BUNDLE PROBE   (inside run_with_display.sh)
. "$(dirname "$0")/fixture.sh"

# Four plucked notes, half a second each.
sox -q -n -r 44100 -c 1 "$work/plucks.wav" synth 0.5 pluck 329.63 vol 0.4 : synth 0.5 pluck 246.94 vol 0.4 \
  : synth 0.5 pluck 196 vol 0.4 : synth 0.5 pluck 293.66 vol 0.4 || fatal "sox plucked no notes"
panned="$work/Left Guitar And Bass.wav"
left_guitar_song "$panned" 2 6 "$work/plucks.wav"
# Silence on the guitar input for as long as each recording.
silence="$work/silence.f32"
sox -q -n -r "$rate" -c 1 -e floating-point -b 32 -t raw "$silence" trim 0 6 || fatal "sox made no silence"
# Longer for the switched recording: each switch is looked at in the state.
long_silence="$work/long-silence.f32"
sox -q -n -r "$rate" -c 1 -e floating-point -b 32 -t raw "$long_silence" trim 0 9 || fatal "sox made no silence"

# The switches asked for, the changes of isolation the hook saw and any
# command it did not run, after line FROM of the log, on one line.
switch_history() {
  awk -v from="$1" 'NR <= from { next }
      $1 == "event" && $3 == "start" && $4 == "command=QXR" { printf "%s switch; ", $2 }
      $1 == "event" && $3 == "qxr" { printf "%s %s; ", $2, $4 }
      $1 == "command" && $3 == "run" { printf "%s; ", $0 }' "$log"
}

# The loudest 20 ms of a recording, of either channel (dB RMS).
loudest_of() {
  "$probe" loudest "${2:-$rate}" "$work/$1.f32x2" | sed -n 's/^loudest //p'
}
sox -q "$panned" -t raw -e floating-point -b 32 "$work/song.f32x2" || fatal "sox read no song"
song_loudest=$(loudest_of song 44100)
[ -n "$song_loudest" ] || fatal "the song could not be measured"
echo "   the song itself: loudest 20 ms $song_loudest dB"

start_for_songs

open_song "$panned"
app_do "qxrprogram=Reduce Left Guitar"

for tempo in 1 0.8; do
  app_do "stretch=$tempo,0"
  loudest=-200
  for setting in off on; do
    switch_qxr "$setting"
    name="tempo-$tempo-$setting"
    play_open_song "$name"
    level=$(loudest_of "$name")
    [ -n "$level" ] || fatal "the recording at tempo $tempo, $setting could not be measured"
    echo "   at tempo $tempo, $setting: loudest 20 ms $level dB"
    check "$(heard "$(awk -v l="$level" -v s="$song_loudest" 'BEGIN { print l - s }')")" \
      "the song is heard at tempo $tempo with isolation $setting" "loudest 20 ms $level dB, the song's $song_loudest dB"
    loudest=$(awk -v p="$level" -v l="$loudest" 'BEGIN { print (p > l ? p : l) }')
  done

  # The switches, a guitarist's second or so apart, all inside the
  # recording: it is still running when the last is done.
  switch_qxr off
  name="tempo-$tempo-switched"
  start_song
  play_and_record "$name" "$long_silence" &
  recording=$!
  # Each switch is seen in the state: a command that did nothing would
  # leave the recording as smooth as one setting alone.
  expected=off
  seen=0
  switches_from=$(wc -l <"$log")
  for _ in 1 2 3 4 5 6; do
    # A guitarist's pace between switches, not a wait for anything.
    sleep 0.7
    app_do "command=QXR On|QXR Off"
    [ "$expected" = off ] && expected=on || expected=off
    app_do "qxrprogram="
    qxr_is "$expected" && seen=$((seen + 1))
  done
  kill -0 "$recording" 2>/dev/null
  inside=$((1 - $?))
  wait "$recording" || fatal "the switched recording at tempo $tempo failed"
  app_do "command=Stop"
  check "$inside" "every switch at tempo $tempo came while the recording ran" "the recording ended before the last"
  # What the hook saw meanwhile tells a lost switch (not run) from one no
  # test asked for (a change with no command before it).
  check "$([ "$seen" = 6 ] && echo 1)" "every switch at tempo $tempo is seen in guitar isolation's state" \
    "$seen of 6 seen, isolation now $(state qxr); since the first: $(switch_history "$switches_from")"
  level=$(loudest_of "$name")
  [ -n "$level" ] || fatal "the switched recording at tempo $tempo could not be measured"
  echo "   at tempo $tempo, switched six times: loudest 20 ms $level dB, against $loudest dB of the settings alone"
  check "$(holds 'p <= l + 1' -v p="$level" -v l="$loudest")" \
    "switching isolation at tempo $tempo makes no 20 ms louder than the settings' own" \
    "loudest 20 ms $level dB switched, $loudest dB of the settings alone"
done

# A take as the guitarist makes it with isolation on at 80 %, the chain's
# power on: Ctrl+R, the count, a quiet guitar (peaks at -36 dBFS, a pickup
# straight into the interface) played over the song. The recording
# overlay's traces both move: the guitar's by a tenth of its half height or
# more (6 of the overlay's 60 px), and the mix's.
quiet_guitar="$work/quiet-guitar.f32"
"$probe" guitar "$rate" 2.5 "$quiet_guitar" -36 || fatal "no quiet guitar"
switch_qxr on
app_do "stretch=0.8,0"
app_do "power=1"
window=$(state xwindow)
[ -n "$window" ] || fatal "no window"
asked=$(awk '$1 == "event" { last = $2 } END { print last + 0 }' "$log")
type_into "$window" ctrl+r
wait_for 60 "the take's start" has_event "recording 2" "$asked" || fatal "the take did not start"
started=$(event_time "recording 2" "$asked")
play_and_record take-guitar "$quiet_guitar"
app_do "command=Stop"
wait_for 60 "the take's end" has_event "recording 0" "$started" || fatal "the take did not end"
# The tallest column each trace drew during the take (px from its centre
# line), as the hook last told it.
traces=$(awk -v after="$started" '$1 == "event" && $2 >= after && $3 == "traces" { t = $5 " " $7 } END { print t }' "$log")
echo "   the overlay's tallest columns, guitar and mix: ${traces:-none} px"
check "$(holds 'g >= 6' -v g="${traces%% *}")" \
  "the overlay's guitar trace moves visibly for a -36 dBFS guitar with isolation on at 80 %" "${traces:-no traces} px"
check "$(holds 'm >= 6' -v m="${traces##* }")" "the overlay's mix trace moves with it" "${traces:-no traces} px"
app_do "click=PreviewControllerExitClose"

quit_app
finish
