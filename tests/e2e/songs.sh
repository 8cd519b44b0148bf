#!/usr/bin/env bash
# Songs as a guitarist hears them, with nothing played on the guitar and the
# chain's power off, so the outputs carry the song alone: a mono song is
# heard on both outputs at the same level (within 1 dB), and a 16 kHz song's
# 1 kHz tone comes without its mirror images at 15 and 17 kHz (below -60 dB
# against the tone). A sustained tone played faster, and slower and three
# semitones up, keeps its level without a warble (no dip deeper than 3 dB)
# and is heard at its new pitch. One server and one start for all songs.
#
#   songs.sh BUNDLE PROBE   (inside run_with_display.sh)
. "$(dirname "$0")/fixture.sh"

mono="$work/Mono Song.wav"
"$probe" guitar 44100 30 "$work/mono.f32" || fatal "no song"
sox -q -t raw -r 44100 -e floating-point -b 32 -c 1 "$work/mono.f32" -b 16 "$mono" || fatal "sox made no mono song"
low_rate="$work/Tone At 16 kHz.wav"
sox -q -n -r 16000 -c 1 -b 16 "$low_rate" synth 30 sine 1000 vol 0.5 || fatal "sox made no 16 kHz song"
tone="$work/Tone At 440 Hz.wav"
sox -q -n -r 44100 -c 2 -b 16 "$tone" synth 30 sine 440 vol 0.5 || fatal "sox made no tone song"
silence="$work/silence.f32"
sox -q -n -r "$rate" -c 1 -e floating-point -b 32 -t raw "$silence" trim 0 2 || fatal "sox made no silence"
long_silence="$work/long-silence.f32"
sox -q -n -r "$rate" -c 1 -e floating-point -b 32 -t raw "$long_silence" trim 0 4 || fatal "sox made no silence"

start_server
use_jack_device
start_app
wait_ports
# The welcome view stands over the pane until the user closes it.
app_do "key=escape"
app_do "power=0"

# Opens SONG, plays it and records the outputs as NAME while the guitar is
# silent (for as long as SILENCE, the two-second one unless given), at the
# TEMPO,CENTS given or as recorded; the song is stopped again afterwards.
play_song() {
  song=$1
  app_do "choose=$song"
  app_do "command=Open Audio File"
  wait_for 60 "the song $song" song_loaded || fatal "$song did not load: $(state song)"
  [ -n "${3:-}" ] && app_do "stretch=$3"
  local asked
  asked=$(awk '$1 == "event" { last = $2 } END { print last + 0 }' "$log")
  app_do "command=Play|Pause"
  wait_for 30 "$song playing" has_event "playing 2" "$asked" || fatal "$song does not play"
  play_and_record "$2" "${4:-$silence}"
  app_do "command=Stop"
}

play_song "$mono" mono
measure mono
echo "   the mono song: left $left dB RMS, right $right dB RMS"
check "$(holds 'l > -40 && r > -40' -v l="$left" -v r="$right")" "the mono song is heard on both outputs" \
  "left $left dB, right $right dB RMS"
check "$(holds 'l - r <= 1 && r - l <= 1' -v l="$left" -v r="$right")" "the mono song is as loud on both outputs" \
  "left $left dB, right $right dB RMS"

play_song "$low_rate" low-rate
measure low-rate
images=$("$probe" band "$rate" "$work/low-rate.f32x2" 14000 18000 | sed -n 's/^band //p')
echo "   the 16 kHz song: $rms dB RMS, $images dB between 14 and 18 kHz"
check "$(holds 'r > -40' -v r="$rms")" "the 16 kHz song is heard" "$rms dB RMS"
check "$(holds 'i < -60' -v i="$images")" "the 16 kHz song's tone comes without its images" \
  "$images dB between 14 and 18 kHz against the whole"

# The tone at two of the settings a guitarist practises with: faster, and
# slower in another key.
for setting in "1.25,0 440" "0.7,300 523.25"; do
  stretch=${setting% *}
  hz=${setting#* }
  name="tone-${stretch/,/-}"
  play_song "$tone" "$name" "$stretch" "$long_silence"
  figures=$("$probe" dips "$rate" "$work/$name.f32x2") || fatal "$name could not be measured"
  dip=$(sed -n 's/^dip //p' <<<"$figures")
  halves=$(sed -n 's/^halves //p' <<<"$figures")
  pitch=$("$probe" band "$rate" "$work/$name.f32x2" "$(awk -v h="$hz" 'BEGIN { print h * 0.975 }')" \
            "$(awk -v h="$hz" 'BEGIN { print h * 1.025 }')" | sed -n 's/^band //p')
  echo "   the 440 Hz tone at tempo ${stretch%,*}, ${stretch#*,} cents: deepest dip $dip dB," \
       "$halves dips below half a second, $pitch dB around $hz Hz"
  check "$(holds 'd > -3 && h == 0' -v d="$dip" -v h="$halves")" \
    "the tone at tempo ${stretch%,*} and ${stretch#*,} cents keeps its level" "deepest dip $dip dB, $halves below half a second"
  check "$(holds 'p > -3' -v p="$pitch")" "the tone at tempo ${stretch%,*} and ${stretch#*,} cents is heard at $hz Hz" \
    "$pitch dB of its power around $hz Hz"
done

quit_app
finish
