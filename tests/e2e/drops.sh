#!/usr/bin/env bash
# Songs dragged onto the window from another program, as from a file
# manager: the drag comes from a second X client of ours that glides the
# pointer onto the timeline and looks up the window under it at every step,
# as file managers do. Four songs dropped on the timeline bring the warning
# that a song alone is wanted while the drag goes on, beside the timeline
# (under the pointer it would take the drop), and then every one of them
# into the library's music, the last one loaded; they are there again after
# a restart. A folder dropped on the library panel, which shows a fixed
# master list, imports nothing.
#
#   drops.sh BUNDLE PROBE DROPPER   (inside run_with_display.sh)
. "$(dirname "$0")/fixture.sh"
dropper=$3

songs="$work/Songs"
mkdir -p "$songs"
names=(One Two Three Four)
dropped=()
for name in "${names[@]}"; do
  sox -q -n -r 44100 -c 2 -b 16 "$songs/$name.wav" synth 3 sine 440 vol 0.3 || fatal "sox made no $name"
  dropped+=("$songs/$name.wav")
done
folder="$work/More Songs"
mkdir -p "$folder/Live"
sox -q -n -r 44100 -c 2 -b 16 "$folder/Five.wav" synth 2 sine 330 vol 0.3 || fatal "sox made no Five"
sox -q -n -r 44100 -c 2 -b 16 "$folder/Live/Six.wav" synth 2 sine 220 vol 0.3 || fatal "sox made no Six"

# The centre "x y" on the screen of a drop target the hook shows (it gives
# the bounds as x,y,w,h).
target_centre() {
  local bounds
  app_do state
  bounds=$(state "onscreen $1")
  [ -n "$bounds" ] || fatal "no $1 on the screen"
  echo "$bounds" | awk -F, '{ print int($1 + $3 / 2), int($2 + $4 / 2) }'
}
music_list() {
  app_do music
  grep "^music " "$log" | tail -n1 | cut -d' ' -f2-
}
# Whether the music holds the four dropped songs and nothing else.
music_is_the_four() {
  local list name
  list=$(music_list)
  [ "${list%%:*}" = 4 ] || return 1
  for name in "${names[@]}"; do
    [[ "$list" == *" $name"* ]] || return 1
  done
}

start_for_songs
centre=$(target_centre timeline)
# shellcheck disable=SC2086 # the two numbers of the centre
"$dropper" $centre "${dropped[@]}"
status=$?
check "$([ "$status" = 0 ] && echo 1)" "the drop of four songs is taken" "the drag source's status $status"
warning=$(mapped_windows | grep -F '"4 files selected"' | cut -d' ' -f1)
check "$([ -n "$warning" ] && echo 1)" "four songs dragged in bring the warning" "windows: $(mapped_windows | tr '\n' ';')"
wait_for 30 "the four songs" music_is_the_four
check "$(music_is_the_four && echo 1)" "every dropped song is in the library's music" "music $(music_list)"
app_do state
check "$([ "$(state song)" = "$songs/Four.wav" ] && echo 1)" "the last dropped song stays loaded" "song $(state song)"
if [ -n "$warning" ]; then
  type_into "$warning" Return
  wait_for 20 "the warning to close" sh -c "! xwininfo -id $warning >/dev/null 2>&1" \
    || check 0 "the warning closes with its button's key" "it is still there"
fi

# The library panel, opened as its button in the program selector opens it,
# shows the guitar programs' master list: a fixed list takes no files.
app_do "command=Effect"
app_do "click=ProgramSelectorList"
centre=$(target_centre librarytable)
# shellcheck disable=SC2086
"$dropper" $centre "$folder"
app_do "wait=300"
check "$(music_is_the_four && echo 1)" "a folder dropped on the panel's fixed list imports nothing" \
  "music $(music_list)"
quit_app

start_app
check "$(music_is_the_four && echo 1)" "the dropped songs are in the library after a restart" \
  "music $(music_list)"
quit_app
finish
