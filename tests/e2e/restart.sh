#!/usr/bin/env bash
# What the guitarist made comes back after a restart. A fresh home starts
# with the template program, which no library list holds: its amp's first
# knob turned, Quit, and the next start plays the same program, named as it
# was, with every knob where it was left, and sounds as it did. The start
# also removes what a checked copy or save killed half-way left beside the
# program's files, and nothing of the user's, and tells which changes it
# brought back from the library's copy of them.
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

# What a program killed in the middle of a checked copy or save leaves
# beside its files, and files of the user's that look alike.
recordings="$HOME/Music/NORB/Tumbra/My Recordings"
mkdir -p "$recordings"
left_behind=("$recordings/take 1.wav.tmp-Ab12Cd" "$data/NORB/Tumbra/Libraries3.xml.tmp-Zz99Yy" "$HOME/Live.suloset.tmp-000aaa")
users=("$recordings/take 1.wav.tmp-mine" "$recordings/notes.txt.tmp-Ab12Cd" "$HOME/Live.suloset")
for file in "${left_behind[@]}" "${users[@]}"; do
  head -c 4096 /dev/zero >"$file"
done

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
gone=0
for file in "${left_behind[@]}"; do [ -e "$file" ] || gone=$((gone + 1)); done
kept=0
for file in "${users[@]}"; do [ -e "$file" ] && kept=$((kept + 1)); done
check "$([ "$gone" = ${#left_behind[@]} ] && [ "$kept" = ${#users[@]} ] && echo 1)" \
  "the start removes the temporaries left beside the program's files, and nothing of the user's" \
  "$gone of ${#left_behind[@]} removed, $kept of ${#users[@]} of the user's kept"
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
finish
