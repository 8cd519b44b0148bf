#!/usr/bin/env bash
# The QXR page's stage under the pointer, as a guitarist drags on it, after
# each of the shipped QXR programs: the instrument figure, grabbed by its
# body and dragged 40 pixels towards the middle of the stage, moves and
# turns the beam; a drag of the same length that starts beside the figure,
# on the inner edge of a speaker where a figure may just have stood, leaves
# the band alone (it took the band edge to the pointer's height, and the
# guitar fell out of the band, with nothing on the screen to say so).
#
#   qxrstage.sh BUNDLE PROBE   (inside run_with_display.sh)
. "$(dirname "$0")/fixture.sh"

song="$work/Left Guitar And Bass.wav"
left_guitar_song "$song" 4

# The stage as the hook shows it: sets beam, band, figure (x y w h of the
# figure shown) and speakers (the two speaker pictures, x,y,w,h each).
stage() {
  local from line
  app_do qxrstage
  from=$(grep -n "^qxrstage " "$log" | tail -n1 | cut -d: -f1)
  line=$(tail -n +"$from" "$log" | head -n1)
  beam=$(echo "$line" | awk '{ print $5 }')
  band=$(echo "$line" | awk '{ print $7, $8 }')
  figure=$(tail -n +"$from" "$log" | grep -m1 "^figure " | cut -d' ' -f3-)
  speakers=$(tail -n +"$from" "$log" | grep -m1 "^speakers " | cut -d' ' -f2-)
}
# A drag as a hand makes it: press, four steps sideways, release.
drag() {
  local x=$1 y=$2 dx=$3 step
  xdotool mousemove --sync "$x" "$y" sleep 0.2 mousedown 1 sleep 0.1
  for step in 1 2 3 4; do
    xdotool mousemove "$((x + step * dx / 4))" "$y" sleep 0.03
  done
  xdotool mouseup 1 sleep 0.2
}

start_for_songs
open_song "$song"
app_do "command=QXR"
switch_qxr on
for program in "Reduce Left Guitar" "Reduce Centre Guitar" "Reduce Right Guitar" "Extract Centre Guitar"; do
  app_do "qxrprogram=$program"
  stage
  [ -n "$figure" ] && [ -n "$speakers" ] || fatal "no figure on the stage after $program"
  read -r fx fy fw _ <<EOF
$figure
EOF
  before_beam=$beam
  before_x=$fx
  # Towards the middle of the stage; from its middle, to the right.
  middle=$(echo "$speakers" | awk -F'[ ,]' '{ print int(($1 + $5 + $7) / 2) }')
  dx=40
  [ $((fx + fw / 2)) -gt $((middle + 20)) ] && dx=-40
  drag $((fx + fw / 2)) $((fy + 220)) "$dx"
  stage
  read -r fx _ <<EOF
$figure
EOF
  check "$([ "$fx" != "$before_x" ] && [ "$beam" != "$before_beam" ] && echo 1)" \
    "after $program a drag moves the figure and turns the beam" \
    "figure at x $before_x then $fx, beam $before_beam then $beam"

  # Beside the figure: the inner edges of both speakers, where the band's
  # upper and lower edges are, dragged towards the stage.
  before_band=$band
  read -r lx ly _ _ rx ry rw _ <<EOF
$(echo "$speakers" | tr ',' ' ')
EOF
  for height in 107 167; do
    drag $((lx + 180)) $((ly + height)) 40
    drag $((rx + rw - 180)) $((ry + height)) -40
  done
  stage
  check "$([ "$band" = "$before_band" ] && echo 1)" \
    "after $program drags beside the figure leave the band" "band $before_band then $band"
done
# A look at the stage as the last program left it (E2E_KEEP keeps it).
app_do "snapshot=$work/stage.png"
quit_app
finish
