# shellcheck shell=bash
# What the game's screens look like and sound like from outside, for game_window_test.sh. Expects
# tests/support/window_lib.sh, and $wid, $assets and $audio set by the test.

# Places on the 640x480 client area. The Title screen draws the player's 96x96 picture with its top-left
# corner at (52, 52), the Wanderer's at (452, 312), and the instruction line, 32 full-width glyphs of
# 16 px, with its top-left corner at (20, 240).
PLAYER_BOX=96x96+52+52
WANDERER_BOX=96x96+452+312
LINE_BAND=640x40+0+230
LINE_START=32x16+20+240
ABOVE_LINE=640x230+0+0
BELOW_LINE=640x180+0+300 # under the window's hint below the line, which is over the frame, not in it
# Where the window's notices show over the frame, centred under the figures.
NOTICE_BAND=400x20+120+420
# The player's rows while it walks sideways from its start.
PLAYER_ROWS=640x96+0+52
# SDL's disk driver writes 16-bit stereo in buffers of 1024 sample frames.
AUDIO_BUFFER=4096

shots=0
take_shot() {
  shots=$((shots + 1))
  shot="$E2E_TMP/shot$shots.png"
  screenshot "$wid" "$shot"
}

# Takes screenshots until PREDICATE holds for the latest one ($shot), at most SECONDS.
wait_screen() {
  local predicate=$1 limit=$2 what=$3
  local deadline=$((SECONDS + limit))
  while take_shot && ! "$predicate"; do
    [ "$SECONDS" -lt "$deadline" ] || fail "$what within $limit s"
  done
}

title_shown() { [ "$(count_pixels "$shot" "$LINE_START" black)" -gt 20 ] && [ "$(pixel "$shot" 320 20)" = "srgb(255,255,255)" ]; }
# Play draws no instruction line: the Play loop's first frame replaces the title.
play_shown() { [ "$(count_pixels "$shot" "$LINE_START" nonwhite)" = 0 ]; }
figures_shown() { [ "$(count_pixels "$shot" "$PLAYER_BOX" nonwhite)" -gt 0 ] && [ "$(pixel "$shot" 320 20)" = "srgb(255,255,255)" ]; }
screen_changed() { [ "$(differing_pixels "$reference" "$shot" 640x480+0+0)" != 0 ]; }

# The Game-over screen: its picture drawn at (0, 0) on the white frame, give or take a few pixels. A game
# in English shows the picture's English twin: the test names it in $gameover_picture.
gameover_picture=gameover.png
gameover_shown() {
  local expected="$E2E_TMP/shown_$gameover_picture"
  [ -f "$expected" ] || compose_on_white "$expected" 640x480 "$assets/画像/$gameover_picture" 0 0
  [ "$(differing_pixels "$expected" "$shot" 640x480+0+0)" -le 40 ]
}

start_play() {
  send_key space
  wait_screen play_shown 20 "the first Play frame did not show"
}

# Walks the player into the lower right corner and holds it there, walking in place: the Missile,
# which enters there, or the Wanderer on the way ends the game soon.
walk_into_danger() {
  xdotool keydown Right Down || fail "could not hold the arrow keys"
}

# Waits until nothing is presented any more, as while the defeat sound plays: a walking player and the
# Wanderer change the picture every few ticks in play, so a dozen equal screenshots in a row mean a
# stop. With a PREDICATE, only a picture for which it holds counts.
wait_frozen() {
  local limit=$1 what=$2 predicate=${3:-true} same=0 previous=""
  local deadline=$((SECONDS + limit))
  while [ "$same" -lt 12 ]; do
    [ "$SECONDS" -lt "$deadline" ] || fail "$what within $limit s"
    take_shot
    if [ -n "$previous" ] && [ "$(differing_pixels "$previous" "$shot" 640x480+0+0)" = 0 ] && "$predicate"; then
      same=$((same + 1))
    else
      same=0
    fi
    previous=$shot
  done
}

# The Title screen as the game draws it: both figures' pictures at their places, the instruction line
# in black at its place, and nothing else on the white frame.
check_title() {
  local expected="$E2E_TMP/title_expected.png" box
  compose_on_white "$expected" 640x480 "$assets/画像/chara1.png" 52 52 "$assets/画像/chara2.png" 452 312
  for box in "$PLAYER_BOX" "$WANDERER_BOX" "$ABOVE_LINE" "$BELOW_LINE"; do
    [ "$(differing_pixels "$expected" "$1" "$box")" -le 40 ] ||
      fail "the title differs from its pictures in $box ($(differing_pixels "$expected" "$1" "$box") pixels)"
  done
  [ "$(count_pixels "$1" "$PLAYER_BOX" nonwhite)" -gt 200 ] || fail "no player on the title"
  [ "$(count_pixels "$1" "$WANDERER_BOX" nonwhite)" -gt 200 ] || fail "no Wanderer on the title"
  expect_eq "$(count_pixels "$1" "$LINE_BAND" other)" 0 "pixels of the instruction line neither black nor white"
  [ "$(count_pixels "$1" "$LINE_BAND" black)" -gt 1000 ] || fail "too little ink in the instruction line"
  # Its ink: from the line's left edge to at most 32 glyphs further, within a 16 px row (glyphs may
  # fall 2 px below it).
  local ink x y w h
  ink=$(ink_box "$1" "$LINE_BAND")
  IFS='x+' read -r w h x y <<<"$ink"
  { [ "$x" -ge 20 ] && [ "$x" -le 24 ] && [ $((x + w)) -le $((20 + 32 * 16)) ] && [ $((x + w)) -ge 500 ] &&
    [ "$y" -ge 240 ] && [ $((y + h)) -le 258 ]; } || fail "the instruction line's ink lies at $ink"
}

# Holds Right until the player's left edge has moved at least 40 px from where it stands.
check_player_walks_right() {
  local start
  take_shot
  start=$(left_edge "$shot")
  [ "$start" != none ] || fail "no player to be seen"
  xdotool keydown Right || fail "could not hold Right"
  walk_start=$start
  wait_screen moved_right 10 "the player did not move right from x $start"
  xdotool keyup Right
}
left_edge() {
  local ink
  ink=$(ink_box "$1" "$PLAYER_ROWS")
  [ "$ink" = none ] && echo none || echo "$ink" | cut -d+ -f2
}
moved_right() {
  local now
  now=$(left_edge "$shot")
  [ "$now" != none ] && [ "$now" -ge $((walk_start + 40)) ]
}

audio_bytes() { stat -c %s "$audio" 2>/dev/null || echo 0; }
wait_audio_bytes() { wait_until 20 "the sound driver did not write $1 bytes" audio_at_least "$1"; }
audio_at_least() { [ "$(audio_bytes)" -ge "$1" ]; }

# The offset of the first byte of sound that is not silence, or none.
first_sound_byte() {
  local report
  report=$(cmp "$audio" /dev/zero 2>/dev/null) && { echo none; return; }
  case $report in
    *"differ: byte "*) report=${report#*differ: byte } && echo $((${report%%,*} - 1)) ;;
    *) echo none ;;
  esac
}

# Whether the sound written from byte FROM (up to byte TO, or to the end) is more than silence.
sound_after() {
  local from=$1 to=${2:-$(audio_bytes)}
  [ "$to" -gt "$from" ] && ! cmp -s -i "$from:0" -n $((to - from)) "$audio" /dev/zero
}

# The route to the goal. The gate's pictures stand with their top-left corner at (444, 284); the part
# of them checked here is clear of the player in the corner and of the figures in the upper left.
GATE_PLACE=100x100+444+284
# The wall from clock 5001, or one of the bangs that break it from 5126: the stage is near its end.
gate_work_shown() {
  local picture
  [ "$(count_pixels "$shot" "$GATE_PLACE" nonwhite)" -gt 1000 ] || return 1
  for picture in hei don don2; do
    [ -f "$E2E_TMP/$picture.png" ] ||
      compose_on_white "$E2E_TMP/$picture.png" 640x480 "$assets/画像/$picture.png" 444 284
    [ "$(differing_pixels "$E2E_TMP/$picture.png" "$shot" "$GATE_PLACE")" -le 40 ] && return 0
  done
  return 1
}
# The frame before the goal: the gate opens in the goal's own tick, so its place is still empty.
gate_place_empty() { [ "$(count_pixels "$shot" "$GATE_PLACE" nonwhite)" = 0 ]; }
ending_shown() {
  [ -f "$E2E_TMP/ending.png" ] || compose_on_white "$E2E_TMP/ending.png" 640x480 "$assets/画像/kuria.png" 0 0
  [ "$(differing_pixels "$E2E_TMP/ending.png" "$shot" 640x480+0+0)" -le 40 ]
}

# A folder like the game's own in which the sound CLIP is its longest clip (or the clip LONG), so that
# a close or a focus loss sent once that sound is seen to begin surely lands while it plays.
long_sound_folder() {
  local folder="$E2E_TMP/long_$1" clip long=${2:-$(ls -S "$assets/音楽"/*.ogg | head -n 1)}
  mkdir -p "$folder/音楽"
  ln -s "$assets/画像" "$folder/画像"
  for clip in "$assets/音楽"/*; do ln -s "$clip" "$folder/音楽/"; done
  rm "$folder/音楽/$1"
  ln -s "$long" "$folder/音楽/$1"
  echo "$folder"
}
