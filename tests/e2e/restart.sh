#!/usr/bin/env bash
# What the guitarist made comes back after a restart. A fresh home starts
# with the template program, which no library list holds: its amp's first
# knob turned, Quit, and the next start plays the same program, named as it
# was, with every knob where it was left, and sounds as it did.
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
measure edited as-shipped
check "$(holds 's > 0.5 || l > 1 || l < -1' -v s="$spectrum" -v l="$level")" "the turned knob changes the sound" \
  "level $level dB, spectrum $spectrum dB apart"
quit_app

start_app
wait_ports
app_do state
check "$([ "$(state program)" = "$start_program" ] && echo 1)" "the program comes back under its name" \
  "$(state program), was $start_program"
check "$([ "$(knobs)" = "$edited" ] && echo 1)" "every knob comes back where it was left" \
  "now: $(knobs | tr '\n' ';') was: $(echo "$edited" | tr '\n' ';')"
play_and_record restored
measure restored edited
check "$(holds 's < 0.3 && l > -0.5 && l < 0.5' -v s="$spectrum" -v l="$level")" "the program sounds as it did" \
  "level $level dB, spectrum $spectrum dB from the sound before the quit"
echo "   after the restart: level $level dB, spectrum $spectrum dB from the sound before the quit"
quit_app
finish
