#!/usr/bin/env bash
# What a killed run leaves is the program's to clear, and a take is never
# left where the user cannot see it. The cache and the Music folder lie on
# two small file systems of their own (the group runs in a mount namespace),
# as on a system whose Music folder is another disk:
# - takes an earlier run left in the cache under the longest names the
#   program makes are recovered into My Recordings and told; one that does
#   not fit the full disk stays and is told too;
# - a kill -9 in the middle of a take: the next start recovers the take;
# - a kill -9 while an MP3 export's encoder runs: the export's temporary and
#   the encoder's hidden input (the whole take as PCM) and output beside the
#   target go at the next start, and a file of the user's named as those
#   once were stays.
#
#   leftovers.sh BUNDLE PROBE   (inside run_with_display.sh, in a mount namespace)
. "$(dirname "$0")/fixture.sh"

cache="${XDG_CACHE_HOME:-$HOME/.cache}"
music="$HOME/Music"
mkdir -p "$cache" "$music"
mount -t tmpfs -o size=64m tmpfs "$cache" || fatal "no file system of its own for the cache"
# Unmounted at the end, so that the home folder can go.
trap 'e2e_cleanup; umount -l "$cache" "$music" 2>/dev/null' EXIT
mount -t tmpfs -o size=16m tmpfs "$music" || fatal "no file system of its own for the Music folder"
temp="$cache/NORB/Tumbra/Temp"
recordings="$music/NORB/Tumbra/My Recordings"
desktop="$HOME/Desktop"
mkdir -p "$temp" "$recordings" "$desktop"

# Bytes of a name.
bytes() {
  printf '%s' "$1" | wc -c
}
# The files of the folder whose names start with the text.
count_starting() {
  find "$1" -maxdepth 1 -type f -name "$2*" | wc -l
}

# Takes of the longest names: 228 bytes (the most the program made), 239
# bytes (the most it makes), and Japanese; one too large for the full disk.
sox -q -n -r 44100 -c 2 -b 16 "$work/take.wav" synth 1 sine 440 || fatal "sox made no take"
takes=("$(printf 'a%.0s' $(seq 224)).wav" "$(printf 'b%.0s' $(seq 235)).wav" "$(printf '夜%.0s' $(seq 78)) 1.wav")
for name in "${takes[@]}"; do
  cp "$work/take.wav" "$temp/$name"
done
sox -q -n -r 44100 -c 2 -b 16 "$temp/Big take.wav" synth 40 sine 440 || fatal "sox made no large take"
head -c $((14 * 1024 * 1024)) /dev/zero >"$music/filler"

start_server
use_jack_device
start_app
wait_ports
app_do unblocked
recovered_title="A recording was recovered"
not_saved_title="The recording could not be saved"
told() {
  grep -q "^alert $1" "$log"
}
wait_for 30 "the recovered takes' alert" told "$recovered_title"
wait_for 30 "the alert of the take not recovered" told "$not_saved_title"
made=$(count_starting "$recordings" "Recovered take - ")
longest=0
for file in "$recordings"/*; do
  n=$(bytes "$(basename "$file")")
  [ "$n" -gt "$longest" ] && longest=$n
done
check "$([ "$made" = ${#takes[@]} ] && [ "$longest" -le 255 ] && echo 1)" \
  "takes of the longest names are recovered into My Recordings on another file system" \
  "$made of ${#takes[@]} recovered, the longest name $longest bytes; in the cache: $(ls "$temp" | tr '\n' ';')"
check "$(told "$recovered_title" && told "$not_saved_title" && [ -s "$temp/Big take.wav" ] \
  && [ "$(ls "$temp" | wc -l)" = 1 ] && echo 1)" \
  "a take that does not fit stays in the cache and is told, as the recovered ones are" \
  "alerts: $(grep '^alert ' "$log" | tr '\n' ';'); in the cache: $(ls "$temp" | tr '\n' ';')"
rm -f "$music/filler" "$temp/Big take.wav"

# A kill -9 in the middle of a take over a song.
sox -q -n -r 44100 -c 2 "$work/Song.wav" synth 90 sine 220 vol 0.1 || fatal "sox made no song"
app_do "key=escape"
app_do "power=0"
open_song "$work/Song.wav"
window=$(state xwindow)
[ -n "$window" ] || fatal "no window"

# Names of 255 bytes with their extension, in Latin, Japanese and emoji.
long_name() { # EXTENSION SCRIPT
  local room=$((255 - $(bytes "$1")))
  case $2 in
    latin) printf 'a%.0s' $(seq "$room") ;;
    japanese) printf 'b%.0s' $(seq $((room % 3 + 3))) | head -c $((room % 3)); printf '夜%.0s' $(seq $((room / 3))) ;;
    emoji) printf 'b%.0s' $(seq $((room % 4 + 4))) | head -c $((room % 4)); printf '🎸%.0s' $(seq $((room / 4))) ;;
  esac
  printf '%s' "$1"
}
scripts=(latin japanese emoji)
saved=0
for script in "${scripts[@]}"; do
  set_file="$HOME/$(long_name .suloset "$script")"
  app_do "choose=$set_file"
  app_do "command=Save Sulo Set As"
  [ -s "$set_file" ] && [ "$(bytes "$(basename "$set_file")")" = 255 ] && saved=$((saved + 1))
done
check "$([ "$saved" = 3 ] && echo 1)" "sets are saved under names of 255 bytes in Latin, Japanese and emoji" \
  "$saved of 3 saved; alerts: $(grep '^alert ' "$log" | tr '\n' ';')"
asked=$(awk '$1 == "event" { last = $2 } END { print last + 0 }' "$log")
type_into "$window" ctrl+r
wait_for 60 "the take's start" has_event "recording 2" "$asked" || fatal "the take did not start"
play_and_record cut-take
kill -KILL "$app_pid"
wait "$app_pid" 2>/dev/null
app_pid=""
before=$(count_starting "$recordings" "Recovered take")

start_app
wait_ports
app_do unblocked
wait_for 30 "the recovered take's alert" grep -q "^alert $recovered_title" "$log"
check "$([ "$(count_starting "$recordings" "Recovered take")" -gt "$before" ] && [ -z "$(ls -A "$temp")" ] \
  && echo 1)" "a take cut by a kill -9 is recovered at the next start" \
  "My Recordings: $(ls "$recordings" | tr '\n' ';'); the cache: $(ls -A "$temp" | tr '\n' ';')"

# A take of 40 s, exported as MP3 to the Desktop and killed while the
# encoder runs.
[ -f "$work/long.f32" ] || "$probe" guitar "$rate" 40 "$work/long.f32" || fatal "no long guitar part"
app_do "key=escape"
app_do "power=0"
open_song "$work/Song.wav"
window=$(state xwindow)
asked=$(awk '$1 == "event" { last = $2 } END { print last + 0 }' "$log")
type_into "$window" ctrl+r
wait_for 60 "the long take's start" has_event "recording 2" "$asked" || fatal "the long take did not start"
play_and_record long-take "$work/long.f32"
app_do "command=Stop"
wait_for 60 "the long take's end" has_event "recording 0" "$asked" || fatal "the long take did not end"
app_do "until=preview"
# The take exported in every format under names of 255 bytes.
exported=0
tried=0
for extension in .wav .aif .m4a .mp3; do
  for script in "${scripts[@]}"; do
    target="$desktop/$(long_name "$extension" "$script")"
    tried=$((tried + 1))
    app_do "choose=$target"
    echo "click=PreviewControllerExport" >>"$actions"
    written() {
      [ -s "$target" ] && [ -z "$(find "$desktop" -maxdepth 1 -name '.tumbra-tmp-*')" ]
    }
    wait_for 60 "the export to $extension" written && exported=$((exported + 1))
    rm -f "$target"
  done
done
check "$([ "$exported" = "$tried" ] && echo 1)" \
  "the take is exported as WAV, AIFF, AAC and MP3 under names of 255 bytes in Latin, Japanese and emoji" \
  "$exported of $tried written; alerts: $(grep '^alert ' "$log" | tr '\n' ';')"

user_alike="$desktop/.Mix-1A2B3C4D.wav"
head -c 4096 /dev/zero >"$user_alike"
app_do "choose=$desktop/Mix.mp3"
# Not waited for: the export holds the hook until it ends.
echo "click=PreviewControllerExport" >>"$actions"
# The encoder of 40 s runs for a few tenths of a second at least: the
# program's children are read without a pause between, and the program is
# stopped the moment the encoder is one of them.
encoder=""
end=$((SECONDS + 120))
while [ -z "$encoder" ] && [ "$SECONDS" -lt "$end" ]; do
  for child in $(cat /proc/"$app_pid"/task/*/children 2>/dev/null); do
    [ "$(cat "/proc/$child/comm" 2>/dev/null)" = lame ] && encoder=$child
  done
done
[ -n "$encoder" ] || fatal "the export never started the encoder; the Desktop: $(ls -lA "$desktop" | tr '\n' ';')"
kill -STOP "$app_pid"
hidden=$(find "$desktop" -maxdepth 1 -name '.tumbra-tmp-*' | wc -l)
kill -KILL "$app_pid"
wait "$app_pid" 2>/dev/null
app_pid=""
while kill -0 "$encoder" 2>/dev/null; do sleep 0.1; done
check "$([ "$hidden" = 3 ] && echo 1)" "the killed export left its temporary and the encoder's two files" \
  "$hidden hidden files: $(ls -A "$desktop" | tr '\n' ';')"

start_app
wait_ports
app_do unblocked
left=$(find "$desktop" -maxdepth 1 -name '.tumbra-tmp-*' | wc -l)
check "$([ "$left" = 0 ] && [ -f "$user_alike" ] && [ ! -e "$desktop/Mix.mp3" ] && echo 1)" \
  "the next start removes what the killed export left, and the user's look-alike stays" \
  "the Desktop: $(ls -A "$desktop" | tr '\n' ';')"
quit_app
finish
