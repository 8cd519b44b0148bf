#!/usr/bin/env bash
# Started where no display answers, the program says so and ends. Then two
# sessions of a guitarist. The first starts over a library file it cannot
# read (a song name an older writer left as a character XML cannot carry):
# the file is kept aside as it was, the user is told, and the session goes
# on with a new library. In it: a song whose tags hold control characters
# opened, one whose file name holds one refused with a word, then a song
# of 100 BPM, a program chosen, the metronome off, Ctrl+R typed: "Are You
# Ready?", the count at the song's beat, the song playing after the count, and the take,
# kept as AIFF, with the guitar in it, in My Recordings as long as the time
# recorded (within a beat), and exported from its preview as "mytake.wav": a
# WAV of the whole take. Then
# Quit, and the second, over the library's recovery copy left unreadable:
# the copy kept aside as it was and told of, the library itself read, its
# songs back, the odd one under its name without the characters; the
# song, the program and the window back, the
# waveform drawn on the timeline, the main window the only one mapped; the
# browser opened and closed leaves nothing mapped over the editor. What
# was kept aside is still there after each quit.
#
#   session.sh BUNDLE PROBE   (inside run_with_display.sh)
. "$(dirname "$0")/fixture.sh"

tempo=100
beat_ms=600
song="$work/Song For Counting.mp3"
# The song is a high tone that the guitar, low and through a speaker
# cabinet, lacks: the take shows each part in a band of its own.
song_hz=6000
sox -q -n -r 44100 -c 1 -b 16 "$work/song.wav" synth 30 sine "$song_hz" vol 0.3 || fatal "sox made no song"
lame --quiet --id3v2-only --tv "TBPM=$tempo" "$work/song.wav" "$song" || fatal "lame made no song"
# Tags as other programs write them: control characters in the title and
# the artist, a tab among them.
odd="$work/Odd Tags.mp3"
odd_name=$'OddSong\tWithEscape'
sox -q -n -r 44100 -c 1 -b 16 "$work/odd.wav" synth 2 sine 440 vol 0.3 || fatal "sox made no odd song"
lame --quiet --id3v2-only --tt $'Odd\001Song\tWith\033Escape' --ta $'Art\002ist' "$work/odd.wav" "$odd" \
  || fatal "lame made no odd song"

# The library an older writer left: a song's name with U+0001 written as a
# character reference, which no XML reader takes.
library_file="$data/NORB/Tumbra/Libraries3.xml"
mkdir -p "$(dirname "$library_file")"
printf '%s\r\n' '<?xml version="1.0" encoding="UTF-8"?>' '<Root>' '  <Version Version="3.05.0"/>' '  <Libraries>' \
  '    <Item ID="{2d0c5f8e-6a51-4c1e-9d1b-7f3a2e4b8c90}" Type="Music" Name="Old&#1;Song" Path="/nowhere/Old Song.mp3"/>' \
  '  </Libraries>' '</Root>' >"$library_file"
cp "$library_file" "$work/damaged-library.xml"
kept_aside() {
  find "$data" \( -name "*.damaged*" -o -name "*.unreadable*" \) -printf '%P\n' 2>/dev/null | LC_ALL=C sort
}
still_kept() {
  cmp -s "$library_file.damaged" "$work/damaged-library.xml"
}
alert_title="A damaged file was kept aside"
told() {
  grep -q "^alert $alert_title" "$log"
}
# The alert at the start, which the hook answers; what follows is for the
# window.
wait_told() {
  wait_for 30 "the alert of $1" told
  check "$(told && echo 1)" "$1 at the start is told of" "alerts: $(grep '^alert ' "$log" | tr '\n' ';')"
  app_do unblocked
}
# The songs of the library's music list, as the hook names them.
music() {
  app_do music
  grep "^music " "$log" | tail -n1
}

# Where no display answers, the program says so and ends with status 1,
# without having written a file (a display number no server has).
before=$(find "$data" -type f 2>/dev/null)
out=$(DISPLAY=:65000 timeout 60 "$app" 2>&1)
status=$?
check "$([ "$status" = 1 ] && grep -q "no display" <<<"$out" && echo 1)" \
  "without a display the program says so and ends with status 1" "status $status: $(tail -n 3 <<<"$out")"
check "$([ "$(find "$data" -type f 2>/dev/null)" = "$before" ] && echo 1)" \
  "without a display the program writes no file" "$(find "$data" -type f | head -n 5)"

start_server
use_jack_device
# Takes are kept as AIFF (Preferences > Recording), so that the export
# below turns a take of another format into the WAV its name says.
sed -i 's|</Preferences>|  <Recording3>\n    <Settings Format="1"/>\n  </Recording3>\n</Preferences>|' "$prefs"
start_app
wait_ports
wait_told "the unreadable library"
check "$(still_kept && [ "$(kept_aside)" = NORB/Tumbra/Libraries3.xml.damaged ] && echo 1)" \
  "the unreadable library is kept aside as it was" "kept aside: $(kept_aside | tr '\n' ' ')"
# The welcome view stands over the pane until the user closes it.
app_do "key=escape"
app_do "choose=$odd"
app_do "command=Open Audio File"
counting=$song
song=$odd
wait_for 60 "the odd song" song_loaded || fatal "the song with odd tags did not load: $(state song)"
# A file whose name holds a control character: no library file can keep
# that name, so the song is not added under another one that plays
# nothing; the user is told, and the song before stays.
odd_file="$work/"$'Odd\001Name.mp3'
cp "$odd" "$odd_file"
held=$(music)
app_do "choose=$odd_file"
app_do "command=Open Audio File"
refused() {
  grep -q "^alert The song cannot be added" "$log"
}
wait_for 30 "the alert of the file's name" refused
app_do unblocked
check "$(refused && [ "$(music)" = "$held" ] && song_loaded && echo 1)" \
  "a song whose file name holds a control character is refused with a word, the library and song as they were" \
  "alerts: $(grep '^alert ' "$log" | tr '\n' ';') $(music), was $held; song $(state song)"
song=$counting
app_do "choose=$song"
app_do "command=Open Audio File"
wait_for 60 "the song" song_loaded || fatal "the song did not load: $(state song)"
# With the library showing the songs, the program-list button lists the
# guitar programs.
echo "   the library shows $(state library) after the song opened"
app_do "click=ProgramSelectorList"
app_do state
check "$([ "$(state library)" = "All Effects" ] && echo 1)" "the program-list button lists the guitar programs" \
  "the library shows $(state library)"
app_do "click=ProgramSelectorList"
app_do "program=Blues Crunch"
# The count follows the song's tempo, the metronome switched off or on: a
# metronome of another tempo, off, would count at 120 were the song's tempo
# lost.
app_do "metronome=140,0"

title=$(state title)
window=$(state xwindow)
[ -n "$window" ] || fatal "no window titled $title"
# A size of the user's own, to be found again at the next start (the
# window is centred at every start: its place is not kept).
xdotool windowsize --sync "$window" 1100 760 2>/dev/null || fatal "the window cannot be resized"
settle_windows
window_size() {
  state window | cut -d, -f3,4 | cut -d' ' -f1
}
resized() {
  app_do state
  [ "$(window_size)" != 970,705 ]
}
wait_for 30 "the new size" resized || fatal "the window kept its size: $(state window)"
size=$(window_size)

# --- the count-in and the take
type_into "$window" ctrl+r
wait_for 20 "Are You Ready?" has_event "count Are You Ready?"
ready=$(event_time "count Are You Ready?")
check "$([ -n "$ready" ] && echo 1)" "Ctrl+R shows \"Are You Ready?\"" "the count-in view never showed it"
wait_for 30 "the take's start" has_event "recording 2"
four=$(event_time "count 4")
one=$(event_time "count 1")
check "$([ -n "$ready" ] && [ -n "$four" ] && [ -n "$one" ] && [ "$ready" -lt "$four" ] && echo 1)" \
  "the count runs 4 3 2 1 after it" "$(grep '^event .* count' "$log" | cut -d' ' -f3- | tr '\n' ',')"
if [ -n "$four" ] && [ -n "$one" ]; then
  # Three beats from 4 to 1; the hook looks every 10 ms.
  check "$(holds 'd > 3 * b * 0.9 && d < 3 * b * 1.1' -v d=$((one - four)) -v b=$beat_ms)" \
    "the count follows the song's $tempo BPM" "4 to 1 took $((one - four)) ms, want $((3 * beat_ms))"
fi
started=$(event_time "recording 2")
playing=$(event_time "playing 2")
check "$([ -n "$started" ] && [ -n "$playing" ] && [ -n "$one" ] && [ "$playing" -ge "$one" ] && echo 1)" \
  "the song starts after the count" "count 1 at ${one:-never}, playing at ${playing:-never}, take at ${started:-never}"

if [ -n "$started" ]; then
  # The guitar is played over the song while the take runs.
  play_and_record take-guitar
  app_do "command=Stop"
  wait_for 60 "the take's end" has_event "recording 0" "$started"
  # The take ends as Stop is asked for; the conversion after it takes a while.
  ended=$(event_time "start command=Stop" "$started")
  take_file() {
    take=$(find "$HOME/Music" -path "*My Recordings/*" -type f -name "*.aif" 2>/dev/null | head -n1)
    [ -n "$take" ] && soxi -D "$take" >/dev/null 2>&1
  }
  wait_for 60 "the take in My Recordings" take_file
  check "$([ -n "$take" ] && echo 1)" "the take lands in My Recordings" \
    "$(find "$HOME/Music" -type f 2>/dev/null | tr '\n' ' ')"
  if [ -n "$take" ]; then
    length=$(soxi -D "$take")
    recorded=$(awk -v a="$started" -v b="$ended" 'BEGIN { printf "%.3f", (b - a) / 1000 }')
    check "$(holds 'x - y < b && y - x < b' -v x="$length" -v y="$recorded" -v b="$(awk -v b=$beat_ms 'BEGIN { print b / 1000 }')")" \
      "the take is as long as the time recorded, within a beat" "take $length s, recorded $recorded s"
    sox -q "$take" -t raw -e floating-point -b 32 -c 2 "$work/take.f32x2" || fatal "the take cannot be read"
    take_rate=$(soxi -r "$take")
    # Each part against a full-scale sine, the median over the take: the
    # song's tone, and the guitar's notes below 1 kHz, where the song has
    # nothing.
    song_part=$("$probe" bandlevel "$take_rate" "$work/take.f32x2" $((song_hz * 49 / 50)) $((song_hz * 51 / 50)) \
      | sed -n 's/^bandlevel //p')
    guitar_part=$("$probe" bandlevel "$take_rate" "$work/take.f32x2" 70 1000 | sed -n 's/^bandlevel //p')
    check "$(holds 's > -30 && g > -45' -v s="${song_part:--200}" -v g="${guitar_part:--200}")" \
      "the take holds the song and the guitar" "song's tone ${song_part:-unmeasured} dB, guitar's band ${guitar_part:-unmeasured} dB"
    echo "   the take: song's tone $song_part dB, guitar's band $guitar_part dB"

    # Exported from the take's preview under a name of another format: the
    # file is that format, the whole take, and nothing else is written.
    exported="$work/mytake.wav"
    app_do "choose=$exported"
    app_do "click=PreviewControllerExport"
    exported_whole() {
      [ "$(head -c 4 "$exported" 2>/dev/null)" = RIFF ] && soxi -D "$exported" >/dev/null 2>&1
    }
    wait_for 60 "the exported take" exported_whole
    exported_length=$(soxi -D "$exported" 2>/dev/null)
    whole=$(holds 'x - y < 0.01 && y - x < 0.01' -v x="${exported_length:-0}" -v y="$length")
    check "$(exported_whole && [ "$whole" = 1 ] && [ ! -e "$exported.aif" ] && echo 1)" \
      "an AIFF take exported as mytake.wav is a WAV of the whole take" \
      "wrote: $(find "$work" -maxdepth 1 -name 'mytake*' -printf '%f %s B\n' | tr '\n' ' '); ${exported_length:-no} s of $length s"
  fi
fi

# The take's preview closed, the song is back for the next take.
app_do "click=PreviewControllerExitClose"
wait_for 60 "the song after the preview" song_loaded
app_do state
program=$(state program)
songs=$(music)
quit_app
grep -qF "$(basename "${take:-no take}")" "$library_file" 2>/dev/null
check "$([ $? -eq 0 ] && echo 1)" "the saved library lists the take" "not in Libraries3.xml"
check "$(still_kept && echo 1)" "the kept-aside library is still there after the quit" \
  "kept aside: $(kept_aside | tr '\n' ' ')"

# The copy of the library the program keeps while it runs, left unreadable
# (by the older writer, as above) by a run that ended without a quit.
cache_file="$data/NORB/Tumbra/.Libraries3.xml"
cp "$work/damaged-library.xml" "$cache_file"
copy_kept() {
  cmp -s "$cache_file.damaged" "$work/damaged-library.xml"
}
both_kept=$(printf '%s\n' NORB/Tumbra/.Libraries3.xml.damaged NORB/Tumbra/Libraries3.xml.damaged)

# --- the second session
start_app
wait_told "the unreadable copy of the library"
check "$(copy_kept && [ "$(kept_aside)" = "$both_kept" ] && echo 1)" \
  "the unreadable copy is kept aside as it was, the library itself read" "kept aside: $(kept_aside | tr '\n' ' ')"
wait_for 60 "the song back" song_loaded
check "$([ "$(state song)" = "$song" ] && echo 1)" "the song comes back" "song $(state song)"
check "$([ "$(state program)" = "$program" ] && echo 1)" "the program comes back" "$(state program), was $program"
echo "   the library held $songs"
check "$([ "$(music)" = "$songs" ] && grep -qF " $odd_name" <<<"$songs" && echo 1)" \
  "the library's songs come back, the one with control characters in its tags among them" "now $(music)"
check "$([ "$(window_size)" = "$size" ] && [ "$size" != 970,705 ] && echo 1)" "the window comes back at its size" \
  "$(window_size), was $size, saved as $(grep -o 'PosAndSize="[^"]*"' "$prefs")"
drawn() {
  app_do state
  [ "$(state timeline)" = "lanes 1 playhead 1" ] && holds 'l > 29 && l < 31' -v l="$(state waveform | cut -d' ' -f1)" | grep -q 1
}
wait_for 30 "the waveform" drawn
check "$(drawn && echo 1)" "the restored song's waveform, ruler and playhead are drawn" \
  "timeline $(state timeline), waveform $(state waveform)"

title=$(state title)
only_main() {
  windows=$(mapped_windows)
  [ "$(echo "$windows" | grep -c .)" = 1 ] && echo "$windows" | grep -q " \"$title\"$"
}
# The window manager maps the main window a moment after the program shows it.
wait_for 30 "the main window mapped" only_main
check "$(only_main && echo 1)" "the main window is the only mapped top-level window" "mapped: $(echo "$windows" | tr '\n' ';')"

window=$(state xwindow)
# The program draws its views into the one window: a window inside it is a
# web page's, and there is none until the browser opens.
inside=$(mapped_children "$window")
check "$([ "$inside" = 0 ] && echo 1)" "nothing is mapped over the main window before the browser opens" \
  "$inside windows mapped inside it"
app_do "show=browser"
page_shown() {
  [ "$(mapped_children "$window")" -gt 0 ]
}
wait_for 30 "the browser's page" page_shown
check "$(page_shown && echo 1)" "the browser shows its page" "nothing mapped inside the main window"
app_do "hide=browser"
settled() {
  [ "$(mapped_children "$window")" = 0 ]
}
wait_for 10 "the browser's page unmapped" settled
check "$(settled && echo 1)" "the browser opened and closed leaves no mapped child" \
  "$(mapped_children "$window") windows mapped inside the main window"

quit_app
check "$(still_kept && copy_kept && [ "$(kept_aside)" = "$both_kept" ] && echo 1)" \
  "what was kept aside is still there after the second quit, and nothing more" "kept aside: $(kept_aside | tr '\n' ' ')"
finish
