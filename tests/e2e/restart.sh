#!/usr/bin/env bash
# What the guitarist made comes back after a restart. A fresh home starts
# with the template program, which no library list holds: its amp's first
# knob turned, Quit, and the next start plays the same program, named as it
# was, with every knob where it was left, and sounds as it did. The start
# takes nothing of the user's however it is named, and tells which changes
# it brought back from the library's copy of them; programs are exported
# under names of 255 bytes.
#
#   restart.sh BUNDLE PROBE   (inside run_with_display.sh)
. "$(dirname "$0")/fixture.sh"

# Every slot's switch and knobs, one line a slot, from the last state.
knobs() {
  grep "^slot " "$log" | tail -n 9
}

start_server
use_jack_device
start_app
wait_ports
start_program=$(state program)
echo "   the first start plays $start_program"
play_and_record as-shipped

amp=$(state "slot 3" | awk '{ print $2 }')
range=$(echo "$amp" | sed -n 's/.*\[\(.*\)\]$/\1/p')
# Near the top of the knob's range, far from where the template has it.
turned=$(awk -v r="$range" 'BEGIN { split(r, e, ":"); printf "%g", e[1] + 0.9 * (e[2] - e[1]) }')
app_do "param=3,0,$turned"
app_do state
edited=$(knobs)
check "$(state "slot 3" | awk '{ print $2 }' | grep -q "=$turned\[" && echo 1)" \
  "the amp's knob ${amp%%=*} turns to $turned" "$(state "slot 3")"
play_and_record edited
changes as-shipped edited "the turned knob"
quit_app

# Files of the user's named as a temporary of the program once was, or as
# one is now, in every folder the program writes to or starts its choosers
# in: none is the program's, so the start takes none of them, nor a link, a
# folder, or a file another program still writes.
recordings="$HOME/Music/NORB/Tumbra/My Recordings"
desktop="$HOME/Desktop"
mkdir -p "$recordings" "$desktop"
users=("$recordings/Gig.wav.tmp-backup" "$desktop/Mix.mp3.tmp-draft1" "$HOME/Band.suloset.tmp-v2v2v2"
  "$HOME/Lead.tug.tmp-old001" "$recordings/take 1.wav.tmp-Ab12Cd" "$HOME/Live.suloset.tmp-000aaa"
  "$data/NORB/Tumbra/Libraries3.xml.tmp-Zz99Yy" "$HOME/.tumbra-tmp-1-Ab12Cd")
for file in "${users[@]}"; do
  head -c 4096 /dev/zero >"$file"
done
held="$desktop/Export.wav.tmp-a1b2c3"
: >"$held"
exec 9>>"$held"
ln -s "$recordings/Gig.wav.tmp-backup" "$recordings/Link.wav.tmp-Zz09yx"
mkdir "$HOME/Song.wav.tmp-q1w2e3"
users+=("$held" "$recordings/Link.wav.tmp-Zz09yx" "$HOME/Song.wav.tmp-q1w2e3")

# A run that ended without saving the library (a crash, "Quit Without
# Saving") leaves the copy of its changes: here one program renamed.
library_file="$data/NORB/Tumbra/Libraries3.xml"
grep -q 'Name="Clean Sparkle"' "$library_file" || fatal "the saved library holds no Clean Sparkle"
sed 's/Name="Clean Sparkle"/Name="Clean Sparkle Live"/' "$library_file" >"$data/NORB/Tumbra/.Libraries3.xml"

start_app
wait_ports
brought_back="Changes were brought back"
told() {
  grep -q "^alert $brought_back" "$log"
}
wait_for 30 "the alert of the changes brought back" told
check "$(told && echo 1)" "a start from the library's copy of its changes tells what it brought back" \
  "alerts: $(grep '^alert ' "$log" | tr '\n' ';')"
app_do unblocked
lost=()
for file in "${users[@]}"; do [ -e "$file" ] || [ -L "$file" ] || lost+=("$file"); done
check "$([ ${#lost[@]} = 0 ] && echo 1)" "the start takes nothing of the user's, however it is named" \
  "taken: ${lost[*]}"
exec 9>&-

# A program exported under the longest names the file system takes, in
# Latin, Japanese and emoji: the temporary once added 11 bytes to them.
long_names=("$(printf 'a%.0s' $(seq 251))" "bb$(printf '夜%.0s' $(seq 83))" "bbb$(printf '🎸%.0s' $(seq 62))")
for name in "${long_names[@]}"; do
  app_do "choose=$HOME/$name.tug"
  app_do "menuitem=2000" # File > Export Program > Guitar Program
done
exported=0
for name in "${long_names[@]}"; do [ -s "$HOME/$name.tug" ] && exported=$((exported + 1)); done
check "$([ "$exported" = ${#long_names[@]} ] && echo 1)" "programs exported under names of 255 bytes are written" \
  "$exported of ${#long_names[@]} written; alerts: $(grep '^alert ' "$log" | tr '\n' ';')"
app_do state
check "$([ "$(state program)" = "$start_program" ] && echo 1)" "the program comes back under its name" \
  "$(state program), was $start_program"
check "$([ "$(knobs)" = "$edited" ] && echo 1)" "every knob comes back where it was left" \
  "now: $(knobs | tr '\n' ';') was: $(echo "$edited" | tr '\n' ';')"
play_and_record restored
# Heard, and as before the quit: two silences measure alike too.
measure restored dry
restored_level=$level
measure restored edited
check "$([ "$(heard "$restored_level")" = 1 ] && holds 's < 0.3 && l > -0.5 && l < 0.5' -v s="$spectrum" -v l="$level")" \
  "the program sounds as it did" \
  "$restored_level dB against the guitar; level $level dB, spectrum $spectrum dB from the sound before the quit"
echo "   after the restart: level $level dB, spectrum $spectrum dB from the sound before the quit"
quit_app
# What the program wrote went through temporaries of its own, none left.
left=$(find "$HOME" -name '.tumbra-tmp-*' ! -name '.tumbra-tmp-1-Ab12Cd' | head -n 3)
check "$([ -z "$left" ] && ! ls "$data/NORB/Tumbra/Temporaries/"*.journal >/dev/null 2>&1 && echo 1)" \
  "a run that ends leaves no temporary and no record of one" "left: $left $(ls "$data/NORB/Tumbra/Temporaries" 2>&1)"
finish
