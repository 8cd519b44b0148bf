#!/usr/bin/env bash
# The probe's tone reading on recordings made here: a play that starts with
# the latency's digital silence, and one with a silent gap between its
# parts, are heard as their tones alone. A silent block carries no tone.
#
#   probe_tones.sh PROBE
set -eu
probe=$1
cache="${XDG_CACHE_HOME:-$HOME/.cache}"
mkdir -p "$cache"
work=$(mktemp -d "$cache/probe-tones.XXXXXX")
trap 'rm -rf "$work"' EXIT
rate=48000
part() { sox -q -n -r "$rate" -c 2 -e floating-point -b 32 -t raw "$work/$1.f32x2" "${@:2}"; }
part silence trim 0 0.3
part low synth 1 sine 550 vol 0.5
part high synth 1 sine 660 vol 0.5
failed=0
expect() {
  local heard
  heard=$("$probe" tones "$rate" "$work/$1.f32x2" 330 440 550 660 770 880 990 1100)
  if [ "$heard" = "$2" ]; then echo "ok: $1 is heard as '$2'"; else echo "FAIL: $1 is heard as '$heard', not '$2'"; failed=1; fi
}
cat "$work/silence.f32x2" "$work/low.f32x2" "$work/high.f32x2" > "$work/late-start.f32x2"
expect late-start "tones 550 660"
cat "$work/low.f32x2" "$work/silence.f32x2" "$work/high.f32x2" > "$work/gap.f32x2"
expect gap "tones 550 660"
exit $failed
