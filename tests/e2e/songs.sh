#!/usr/bin/env bash
# Songs as a guitarist hears them, with nothing played on the guitar and the
# chain's power off, so the outputs carry the song alone: a mono song is
# heard on both outputs at the same level (within 1 dB), and a 16 kHz song's
# 1 kHz tone comes without its mirror images at 15 and 17 kHz (below -60 dB
# against the tone). A sustained tone played faster, and slower and three
# semitones up, keeps its level without a warble (no dip deeper than 3 dB)
# and is heard at its new pitch. A shipped guitar-isolation setting takes a
# panned guitar out of a song and leaves its bass, and Extract the reverse;
# an A-B loop set as a guitarist sets it plays A's part again after B, and a
# click on a marker jumps to it. Then, with the power on, guitar-program
# markers put on the lane switch the guitar's sound at their times; a song
# whose file goes away while it plays stops where it had been read, keeps
# that length, and the user is told; last, the welcome view's demo song
# chosen right after a cabinet change is heard while its clock runs. One
# server and one start for all songs.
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

start_for_songs

# Opens SONG, plays it and records the outputs as NAME while the guitar is
# silent (for as long as SILENCE, the two-second one unless given), at the
# TEMPO,CENTS given or as recorded; the song is stopped again afterwards.
play_song() {
  open_song "$1"
  [ -n "${3:-}" ] && app_do "stretch=$3"
  play_open_song "$2" "${4:-$silence}"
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

# Guitar isolation as a guitarist practises with it: a song with a guitar
# panned 90 % to the left (only above 500 Hz) over a bass in the centre
# (110 and 165 Hz, inside the canceler's band, 10 dB above the guitar). The
# shipped "Reduce Left Guitar" takes the guitar down by 15 dB or more (about
# 20 here: the louder the centre, the more of it leaks into the guitar's
# bins and keeps them) and leaves the bass within 4 dB (its Lo/Hi boost
# lifts it by about 3.4); the editor's switch to Extract keeps the guitar
# within 2 dB and takes the bass out. Each against the song with isolation
# off, over the recording's blocks; Extract, chosen while the song stands
# still, also from the first half second on: the guitar is heard there and
# the bass is not. (At the song's start the canceler's smoothing takes a few
# of its frames to reduce in full, so Reduce's start says less.)
panned="$work/Left Guitar And Bass.wav"
left_guitar_song "$panned" 12
open_song "$panned"
switch_qxr off
play_open_song qxr-off
app_do "qxrprogram=Reduce Left Guitar"
switch_qxr on
play_open_song qxr-reduce
app_do "qxrparam=3,1"
[ "$(state qxr | cut -d' ' -f3)" = 1 ] || fatal "the mode is not Extract: $(state qxr)"
play_open_song qxr-extract
switch_qxr off
for name in qxr-off qxr-reduce qxr-extract; do
  guitar_level=$("$probe" bandlevel "$rate" "$work/$name.f32x2" 500 5000 | sed -n 's/^bandlevel //p')
  bass_level=$("$probe" bandlevel "$rate" "$work/$name.f32x2" 60 260 | sed -n 's/^bandlevel //p')
  eval "guitar_${name#qxr-}=\$guitar_level bass_${name#qxr-}=\$bass_level"
done
band_start() {
  "$probe" bandstart "$rate" "$work/$1.f32x2" "$2" "$3" 0.5 | sed -n 's/^bandstart //p'
}
guitar_extract_start=$(band_start qxr-extract 500 5000)
bass_extract_start=$(band_start qxr-extract 60 260)
echo "   the left guitar: $guitar_off dB off, $guitar_reduce dB reduced, $guitar_extract dB extracted;" \
     "the bass: $bass_off dB off, $bass_reduce dB reduced, $bass_extract dB extracted"
check "$(holds 'g > -40 && b > -40' -v g="$guitar_off" -v b="$bass_off")" "the song's guitar and bass are heard" \
  "guitar $guitar_off dB, bass $bass_off dB"
check "$(holds 'o - r >= 15' -v o="$guitar_off" -v r="$guitar_reduce")" "Reduce Left Guitar takes the left guitar out" \
  "$guitar_off dB off, $guitar_reduce dB reduced"
check "$(holds 'o - r <= 4 && r - o <= 4' -v o="$bass_off" -v r="$bass_reduce")" "Reduce Left Guitar leaves the bass" \
  "$bass_off dB off, $bass_reduce dB reduced"
check "$(holds 'o - e <= 2 && e - o <= 2' -v o="$guitar_off" -v e="$guitar_extract")" "Extract keeps the left guitar" \
  "$guitar_off dB off, $guitar_extract dB extracted"
check "$(holds 'o - e >= 15' -v o="$bass_off" -v e="$bass_extract")" "Extract takes the bass out" \
  "$bass_off dB off, $bass_extract dB extracted"
echo "   Extract's first half second, loudest: the left guitar $guitar_extract_start dB, the bass" \
     "$bass_extract_start dB"
check "$(holds 'e >= o - 2' -v o="$guitar_off" -v e="$guitar_extract_start")" \
  "Extract's first half second carries the left guitar" "$guitar_off dB off, up to $guitar_extract_start dB there"
check "$(holds 'o - e >= 15' -v o="$bass_off" -v e="$bass_extract_start")" \
  "Extract takes the bass out from the first half second" \
  "$bass_off dB off, at most $bass_extract_start dB extracted there"

# The A-B loop as a guitarist sets it: a song of eight one-second parts, each
# its own tone; stepped forward to 2 s, the loop start set, to 4 s, the loop
# end set, and played: the parts heard are the loop's two, and after the
# second comes the first again, never the part after B.
hz=(330 440 550 660 770 880 990 1100)
for i in "${!hz[@]}"; do
  sox -q -n -r 44100 -c 2 -b 16 "$work/part-$i.wav" synth 1 sine "${hz[$i]}" vol 0.5 || fatal "sox made no part $i"
done
parts="$work/Eight Parts.wav"
sox -q "$work"/part-[0-7].wav "$parts" || fatal "sox joined no parts"
sox -q -n -r "$rate" -c 1 -e floating-point -b 32 -t raw "$work/loop-silence.f32" trim 0 3 || fatal "sox made no silence"
open_song "$parts"
for action in Forward Forward "Set Loop Start" Forward Forward "Set Loop End"; do
  app_do "command=$action"
done
app_do transport
loop=$(state transport)
echo "   the loop: $loop"
check "$(holds 'a == 2 && b == 4' -v a="$(awk '{ print $4 }' <<<"$loop")" -v b="$(awk '{ print $6 }' <<<"$loop")")" \
  "the loop is set from 2 s to 4 s" "$loop"
play_open_song loop "$work/loop-silence.f32"
heard=$("$probe" tones "$rate" "$work/loop.f32x2" "${hz[@]}" | sed -n 's/^tones //p')
echo "   the loop's parts heard: $heard"
# The play starts at A (the loop brings a play from B back to it), so the
# loop's first part comes first: a play that began in B's part is no loop
# as the guitarist set it.
check "$(grep -qE '^550 660 550( 660)?$' <<<"$heard" && echo 1)" \
  "the loop plays A's part, B's, and after B A's again, never the part after B" \
  "heard $heard Hz, the loop holds 550 then 660 Hz"

# A marker as a guitarist uses it: with the loop off, a click on the
# guitar-program lane at 5.5 s puts a marker there, a click on the marker
# jumps to it, and what plays is the part from there on.
app_do "command=Loop On|Loop Off"
app_do "command=Stop"
app_do transport
[ "$(state transport | awk '{ print $8 }')" = 0 ] || fatal "the loop is still on: $(state transport)"
app_do "lane=5.5"
[ -n "$(state lane)" ] || fatal "no guitar-program lane on the screen"
read -r lane_x lane_y <<<"$(state lane)"
xdotool mousemove --sync "$lane_x" "$lane_y" click 1
marker_shown() {
  app_do "lane=5.5"
  [ -n "$(state marker)" ]
}
wait_for 20 "a marker on the lane" marker_shown || fatal "the click on the lane made no marker"
read -r marker_time marker_x marker_y marker_enabled <<<"$(state marker)"
echo "   the marker: at $marker_time s, $marker_enabled"
check "$(holds 't > 5.4 && t < 5.6' -v t="$marker_time")" "a click on the lane puts a marker where it is clicked" \
  "the marker at $marker_time s, the click at 5.5 s"
xdotool mousemove --sync "$marker_x" "$marker_y" click 1
at_marker() {
  app_do transport
  holds 'p >= t && p < t + 0.1' -v p="$(state transport | awk '{ print $2 }')" -v t="$marker_time" | grep -q 1
}
wait_for 20 "the jump to the marker" at_marker || fatal "the click on the marker did not jump to it: $(state transport)"
play_open_song marker
heard=$("$probe" tones "$rate" "$work/marker.f32x2" "${hz[@]}" | sed -n 's/^tones //p')
echo "   the parts heard from the marker: $heard"
check "$(grep -qE '^880 990( 1100)?$' <<<"$heard" && echo 1)" "the song plays on from the marker it jumped to" \
  "heard $heard Hz, the part at the marker is 880 Hz"

# Program markers as a guitarist uses them, with the chain's power on and a
# silent song, so the outputs carry the guitar alone: with Clean Sparkle
# chosen a click on the lane at 6 s puts a marker of it there, with Modern
# Metal one at 8.5 s. A click on the first marker jumps to it and loads its
# program; played from there, the guitar is heard through Clean Sparkle before
# 8.5 s and through Modern Metal after it, each part against the same part of
# the guitar through that program chosen by hand (within 1 dB and 1 dB of
# spectrum, and further from the other program's). A click on the first
# marker again, the song stopped, brings Clean Sparkle back.
quiet="$work/Quiet Song.wav"
sox -q -n -r 44100 -c 2 -b 16 "$quiet" trim 0 12 || fatal "sox made no silent song"
long_guitar="$work/long-guitar.f32"
"$probe" guitar "$rate" 6 "$long_guitar" || fatal "no guitar"
app_do "power=1"
open_song "$quiet"
program_is() {
  app_do state
  [ "$(state program)" = "$1" ]
}
# The marker buttons the last lane=SECONDS showed, one "time x y enabled" a line.
lane_markers() {
  awk -v asked="lane=$1" '$1 == "event" && $3 == "start" { line = $0; sub(/^event [0-9]+ start /, "", line)
      if (line == asked) n = 0; next }
    $1 == "marker" { m[n++] = $2 " " $3 " " $4 " " $5 } END { for (i = 0; i < n; ++i) print m[i] }' "$log"
}
marker_near() {
  app_do "lane=$1"
  lane_markers "$1" | awk -v t="$1" '$1 > t - 0.1 && $1 < t + 0.1 { found = 1 } END { exit !found }'
}
# A click on the lane at SECONDS with the program PROGRAM chosen.
put_marker() {
  app_do "program=$2"
  program_is "$2" || fatal "$2 is not the working program: $(state program)"
  app_do "lane=$1"
  read -r lane_x lane_y <<<"$(state lane)"
  xdotool mousemove --sync "$lane_x" "$lane_y" click 1
  wait_for 20 "a marker at $1 s" marker_near "$1" || fatal "the click on the lane at $1 s made no marker"
}
# A click on the marker near SECONDS, waited for until the program is PROGRAM.
click_marker() {
  app_do "lane=$1"
  read -r marker_time marker_x marker_y marker_enabled \
    <<<"$(lane_markers "$1" | awk -v t="$1" '$1 > t - 0.1 && $1 < t + 0.1 { print; exit }')"
  xdotool mousemove --sync "$marker_x" "$marker_y" click 1
  wait_for 20 "the jump to the marker at $1 s" at_marker || fatal "the click did not jump to $1 s: $(state transport)"
  wait_for 20 "$2 from the marker" program_is "$2" || fatal "the marker at $1 s loaded $(state program), not $2"
}
# Sets part to the level and spectrum distance of NAME's part FROM to TO
# seconds against the same part of REFERENCE.
cut_part() {
  sox -q -t raw -r "$rate" -e floating-point -b 32 -c 2 "$work/$1.f32x2" -t raw "$work/$1-$2.f32x2" trim "$2" ="$3" \
    || fatal "sox cut no part of $1"
}
part_against() {
  cut_part "$1" "$3" "$4"
  cut_part "$2" "$3" "$4"
  measure "$1-$3" "$2-$3"
}
app_do "program=Clean Sparkle"
play_and_record clean-ref "$long_guitar"
put_marker 6 "Clean Sparkle"
app_do "program=Modern Metal"
play_and_record metal-ref "$long_guitar"
put_marker 8.5 "Modern Metal"
click_marker 6 "Clean Sparkle"
asked=$(awk '$1 == "event" { last = $2 } END { print last + 0 }' "$log")
app_do "command=Play|Pause"
wait_for 30 "the song playing" has_event "playing 2" "$asked" || fatal "the silent song does not play"
play_and_record markers "$long_guitar"
app_do "command=Stop"
# The song plays from 6 s once the recording has started, a fraction of a
# second in: 8.5 s is about 2.3 s into it. The parts keep a second clear of
# both the start's delay and the end of the song; the marker of the song
# before, at 5.5 s (kept for this song, as the question at its opening is
# answered first), lies before them all.
for parts in "clean 0.2 1.5" "metal 3.0 5.0"; do
  read -r kind from to <<<"$parts"
  for program in clean metal; do
    part_against markers "$program-ref" "$from" "$to"
    eval "level_${kind}_$program=\$level spectrum_${kind}_$program=\$spectrum"
  done
done
echo "   before the Modern Metal marker: $level_clean_clean dB, spectrum $spectrum_clean_clean dB from Clean" \
     "Sparkle; $level_clean_metal dB, spectrum $spectrum_clean_metal dB from Modern Metal"
echo "   after it: $level_metal_metal dB, spectrum $spectrum_metal_metal dB from Modern Metal;" \
     "$level_metal_clean dB, spectrum $spectrum_metal_clean dB from Clean Sparkle"
check "$(holds 'l >= -1 && l <= 1 && s < 1 && o > s + 1' -v l="$level_clean_clean" -v s="$spectrum_clean_clean" \
          -v o="$spectrum_clean_metal")" "before the marker the guitar is heard through the first marker's program" \
  "level $level_clean_clean dB, spectrum $spectrum_clean_clean dB from it, $spectrum_clean_metal dB from the other"
check "$(holds 'l >= -1 && l <= 1 && s < 1 && o > s + 1' -v l="$level_metal_metal" -v s="$spectrum_metal_metal" \
          -v o="$spectrum_metal_clean")" "after the marker the guitar is heard through the marker's program" \
  "level $level_metal_metal dB, spectrum $spectrum_metal_metal dB from it, $spectrum_metal_clean dB from the other"
click_marker 6 "Clean Sparkle"
play_and_record back "$long_guitar"
measure back clean-ref
echo "   back at the first marker: $level dB, spectrum $spectrum dB from Clean Sparkle"
check "$(holds 'l >= -1 && l <= 1 && s < 1' -v l="$level" -v s="$spectrum")" \
  "a jump back to the first marker brings its program back" "level $level dB, spectrum $spectrum dB from it"

# A song whose file goes away while it plays, as a drive taken away leaves
# it: the file cut to a million bytes (some 5.7 s) a moment after the play
# began. The song is heard up to where it had been read and then stops,
# though the program plays every song in a loop; a box tells the user (the
# hook answers it), and the song keeps the length it was heard to have.
going="$work/Going Song.wav"
cp "$tone" "$going" || fatal "no song to take away"
sox -q -n -r "$rate" -c 1 -e floating-point -b 32 -t raw "$work/going-silence.f32" trim 0 12 \
  || fatal "sox made no silence"
open_song "$going"
start_song
going_from=$(awk '$1 == "event" && $3 == "playing" && $4 == 2 { last = $2 } END { print last + 0 }' "$log")
truncate -s 1000000 "$going" || fatal "the song's file could not be cut"
play_and_record going "$work/going-silence.f32"
# The box the hook answered, logged after the play began, and the stop.
told_of_it() {
  has_event "playing 0" "$going_from" \
    && awk -v from="$going_from" '$1 == "event" && $2 >= from { on = 1 }
         on && index($0, "alert Song file cannot be read") == 1 { told = 1 } END { exit !told }' "$log"
}
wait_for 30 "the box that tells of it" told_of_it
app_do transport
going_end=$(state transport | awk '{ print $10 }')
cut_part going 0.5 3
measure going-0.5
going_heard=$rms
cut_part going 9 12
measure going-9
going_after=$rms
echo "   the song whose file went away: $going_heard dB RMS at its start, $going_after dB from 9 s on," \
     "its length $going_end s"
check "$(holds 'h > -40 && a < h - 60' -v h="$going_heard" -v a="$going_after")" \
  "a song whose file goes away is heard to where it was read and then stops" \
  "$going_heard dB RMS at its start, $going_after dB from 9 s on"
check "$(told_of_it && echo 1)" "the user is told that the song file cannot be read, and the song stops" \
  "stopped at $(event_time "playing 0" "$going_from") ms, alerts $(grep '^alert ' "$log" | tail -n 3 | tr '\n' ';')"
check "$(holds 'e > 3' -v e="$going_end")" "the song keeps the length it was heard to have" "its length $going_end s"

# The demo song as a guitarist first meets it, right after choosing another
# cabinet: the welcome view shown over the silent song, the cabinet changed,
# the demo song's button clicked and played. The demo song is heard (its
# level within 20 dB of the level the mastering gave it, some -18 dB RMS
# here) while its clock runs, not the silent song before it.
demo_silence="$work/demo-silence.f32"
sox -q -n -r "$rate" -c 1 -e floating-point -b 32 -t raw "$demo_silence" trim 0 2 || fatal "sox made no silence"
app_do "show=welcome"
app_do "until=welcome"
app_do "model=4,3"
app_do "click=WelcomeButtonDemoSong"
song=$(cd "$bundle/Contents/Resources" && pwd)/"Tumbra Blues.mp3"
wait_for 60 "the demo song" song_loaded || fatal "the demo song did not load: $(state song)"
app_do transport
demo_from=$(state transport | awk '{ print $2 }')
start_song
play_and_record demo "$demo_silence"
app_do transport
demo_to=$(state transport | awk '{ print $2 }')
app_do "command=Stop"
measure demo
echo "   the demo song after a cabinet change: $rms dB RMS, its clock from $demo_from s to $demo_to s"
check "$(holds 'r > -38 && t > f + 1' -v r="$rms" -v f="$demo_from" -v t="$demo_to")" \
  "the demo song chosen right after a cabinet change is heard while its clock runs" \
  "$rms dB RMS, the clock from $demo_from s to $demo_to s"

quit_app
finish
