#!/usr/bin/env bash
# The guitar through the shipped program, as a guitarist hears it: every door
# to the application installed at start-up; the program it starts with and
# each factory program heard (within 20 dB of the guitar) and coloured (its
# spectrum apart from the dry guitar's); a new amp model, a knob and a pedal
# switched each change what comes out; the chain's power off gives the dry
# guitar. One server and one start for all of it: each check sets what it
# measures.
#
#   sound.sh BUNDLE PROBE   (inside run_with_display.sh)
. "$(dirname "$0")/fixture.sh"

start_server
use_jack_device
start_app
doors=$(state "closed doors")
check "$([ "$doors" = none ] && echo 1)" "every door to the application is installed at start-up" "closed: $doors"
wait_ports

# Heard and coloured: the recording NAME against the dry guitar.
heard_and_coloured() {
  measure "$1" dry
  check "$(heard "$level")" "$2 is heard" "$level dB against the guitar"
  check "$(holds 's > 1.5 && l >= -20' -v s="$spectrum" -v l="$level")" "$2 colours the guitar" "spectrum $spectrum dB from the dry guitar's"
  echo "   $2: output $rms dB RMS, $level dB against the guitar, spectrum $spectrum dB apart"
}

default_program=$(state program)
play_and_record default
heard_and_coloured default "the program at start ($default_program)"

for program in "Clean Sparkle" "Blues Crunch" "Classic Rock" "Modern Metal" "Ambient Lead"; do
  app_do "program=$program"
  app_do state
  if [ "$(state program)" != "$program" ]; then
    check 0 "$program loads" "the working program is $(state program)"
    continue
  fi
  name=$(echo "$program" | tr ' ' '-')
  play_and_record "$name"
  heard_and_coloured "$name" "$program"
done

app_do "program=Blues Crunch"
app_do "model=3,0"
play_and_record amp-a
app_do "model=3,5"
play_and_record amp-b
changes amp-a amp-b "another amp model"

# The amp's first knob from a quarter of its range to three quarters (at
# its very bottom a gain knob leaves next to nothing to hear).
app_do "program=Blues Crunch"
app_do state
knob=$(state "slot 3" | awk '{ print $2 }')
range=$(echo "$knob" | sed -n 's/.*\[\(.*\)\]$/\1/p')
quarter() {
  awk -v low="${range%%:*}" -v high="${range##*:}" -v q="$1" 'BEGIN { print int(low + q * (high - low) / 4) }'
}
app_do "param=3,0,$(quarter 1)"
play_and_record knob-low
app_do "param=3,0,$(quarter 3)"
play_and_record knob-high
changes knob-low knob-high "the amp's knob ${knob%%=*}"

app_do "program=Blues Crunch"
app_do "module=1,0"
play_and_record pedal-off
app_do "module=1,1"
play_and_record pedal-on
changes pedal-off pedal-on "the first pedal switched on"

app_do "power=0"
app_do state
play_and_record power-off
measure power-off dry
check "$(holds 's < 0.3 && l > -1 && l < 1' -v s="$spectrum" -v l="$level")" \
  "the chain's power off gives the dry guitar" "level $level dB, spectrum $spectrum dB from the dry guitar's"

quit_app
finish
