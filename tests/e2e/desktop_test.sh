#!/bin/bash
# The game's window on a desktop of any size: scaling, fullscreen with and without a window manager, the
# first window's size, --scale, and the settings that keep how the window was left. Seen from outside
# only: window geometry, screenshots, the sound SDL's disk driver writes, stderr and the exit code.
#   desktop_test.sh CASE, with E2E_YOKERO, E2E_SIM, E2E_ASSETS, E2E_REPLAYS and E2E_SEND_CLOSE in the
#   environment.
. "$(dirname "$0")/../support/window_lib.sh"
. "$(dirname "$0")/../support/title.sh"

yokero=${E2E_YOKERO:?the yokero program}
assets=${E2E_ASSETS:?the assets folder}
replays=${E2E_REPLAYS:?the golden replays folder}
out="$E2E_TMP/out"
err="$E2E_TMP/err"
audio="$E2E_TMP/audio.raw"
. "$(dirname "$0")/game_screens.sh"
settings="$XDG_CONFIG_HOME/yokero/settings.ini"

# Starts the game in the assets folder with the disk sound driver and ARGS, its lines in Japanese as
# yokero-sim's title frame has them.
start_game() {
  : >"$err"
  start_program "$out" "$err" env -C "$assets" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$audio" "$yokero" --lang ja "$@"
  pid=$E2E_PID
  wid=$(wait_window "$pid") || exit 1
}

close_game() {
  close_window "$wid"
  wait_exit "$pid" 20
  expect_eq "$E2E_CODE" 0 "exit code after the close box ($(cat "$err"))"
}

# Presses a key as a person does, with the window focused (a window manager needs that).
press() {
  xdotool windowfocus --sync "$wid" 2>/dev/null || true
  send_key "$1"
}

# Starts play in the Super form: nothing touches the player for 500 ticks (over 8 s), so the Wanderer,
# whose steps the dice choose anew every second, cannot end the game before a check has seen it move.
start_play_untouchable() {
  start_play
  press s
}

geometry_is() { [ "$(window_geometry "$wid")" = "$1" ]; }
not_size() { [ "$(window_size "$wid")" != "$1" ]; }
maximised() { xprop -id "$wid" _NET_WM_STATE | grep -q '_NET_WM_STATE_MAXIMIZED_VERT'; }
# Whether the window, its frame and title bar included (as the window manager gives them), lies within a
# screen of WIDTH x HEIGHT.
frame_within() {
  local geometry left right top bottom w h x y
  geometry=$(window_geometry "$wid")
  read -r left right top bottom < <(xprop -id "$wid" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
  [ -n "${bottom:-}" ] || return 1
  IFS='x+' read -r w h x y <<<"$geometry"
  [ $((x - left)) -ge 0 ] && [ $((y - top)) -ge 0 ] && [ $((x + w + right)) -le "$1" ] &&
    [ $((y + h + bottom)) -le "$2" ]
}
size_is() { [ "$(window_size "$wid")" = "$1" ]; }

# Whether the window shows the title frame at SCALE from (X, Y), every frame pixel covering SCALE x SCALE
# pixels exactly, with black bars around it.
title_at_scale() {
  local scale=$1 x=$2 y=$3 w=$((640 * $1)) h=$((480 * $1))
  screenshot "$wid" "$E2E_TMP/scaled.png"
  [ -f "$E2E_TMP/expected_$scale.png" ] ||
    convert "$E2E_TMP/sim/frame_000002.png" -sample "$((scale * 100))%" "$E2E_TMP/expected_$scale.png"
  convert "$E2E_TMP/scaled.png" -crop "${w}x${h}+$x+$y" +repage "$E2E_TMP/picture.png"
  [ "$(compare_title "$E2E_TMP/picture.png" "$E2E_TMP/expected_$scale.png")" = 0 ] &&
    [ "$(pixel "$E2E_TMP/scaled.png" $((x - 1)) $((y - 1)))" = "srgb(0,0,0)" ] &&
    [ "$(pixel "$E2E_TMP/scaled.png" $((x + w)) $((y + h)))" = "srgb(0,0,0)" ]
}

# The title frame, whole and sharp: what the window shows once the title is up.
title_up() {
  screenshot "$wid" "$E2E_TMP/now.png"
  [ "$(compare_title "$E2E_TMP/now.png" "$E2E_TMP/sim/frame_000002.png")" = 0 ]
}

# The stage goes on: the picture changes and the music plays. Each is awaited rather than looked for at
# one moment: on a busy machine the test's own steps take seconds, and the stage has moments of silence
# of its own (between two musics, up to 7.5 s), so only a picture that stays still and a silence that
# lasts longer than any of the stage's own mean that the stage stopped.
stage_goes_on() {
  local what=$1 from
  from=$(audio_bytes)
  screenshot "$wid" "$E2E_TMP/before.png"
  wait_until 20 "the picture stood still ($what)" picture_moved
  wait_until 20 "the music stopped ($what)" sound_after "$from"
}
picture_moved() {
  local size
  screenshot "$wid" "$E2E_TMP/after.png"
  size=$(identify -format %wx%h "$E2E_TMP/before.png")
  [ "$size" = "$(identify -format %wx%h "$E2E_TMP/after.png")" ] || fail "the window changed size by itself"
  [ "$(differing_pixels "$E2E_TMP/before.png" "$E2E_TMP/after.png" "$size+0+0")" != 0 ]
}

# Fullscreen and back while the stage plays: the window covers the screen, the stage and its music go
# on, and the window gets its size back. The stage is a watched replay that dodges everything to the goal
# and then stays on the Ending screen, so that no defeat can stop it however long the steps take; F11
# still reaches the game while it watches, in the window and on the whole screen.
fullscreen_and_back() {
  start_xvfb
  [ "${1:-}" = wm ] && start_openbox
  sed '/esc/d' "$replays/dodge.script" >"$E2E_TMP/dodge.script"
  echo "36000 -" >>"$E2E_TMP/dodge.script"
  start_game --replay "$E2E_TMP/dodge.script"
  stage_goes_on "in the window"
  press F11
  wait_until 10 "the window did not cover the screen" geometry_is 1024x768+0+0
  stage_goes_on "in fullscreen"
  press F11
  wait_until 10 "the window did not get its size back" size_is 640x480
  stage_goes_on "back in the window"
  close_game
  expect_eq "$(grep -v '^CRITICAL: ' "$err")" "" "stderr"
  grep -qx 'fullscreen=0' "$settings" || fail "settings after fullscreen and back: $(cat "$settings")"
}

case ${1:?case} in
  resize)
    # Resized to 1300 x 1000, the window shows the frame at 2 x with bars; next time it opens so again.
    # (A screenshot shows only what lies on the screen, so the screen is larger than the window.)
    start_xvfb 1920x1080
    make_title_frame
    start_game --scale 1
    wait_until 20 "the Title screen did not show" title_up
    xdotool windowmove "$wid" 0 0 windowsize "$wid" 1300 1000
    wait_until 10 "the window was not resized" size_is 1300x1000
    wait_until 5 "the title is not shown at 2 x from (10, 20) with bars around it" title_at_scale 2 10 20
    wait_until 10 "the new size was not kept ($(cat "$settings" 2>/dev/null))" grep -qx 'width=1300' "$settings"
    close_game
    start_game
    expect_eq "$(window_size "$wid")" 1300x1000 "the window's size the next time"
    close_game
    ;;
  min_size)
    # With a window manager the window cannot be made smaller than 640 x 480: its size hints say so (the
    # window the renderer made has them too), a smaller size asked for gives 640 x 480, and no smaller
    # size is kept.
    start_xvfb
    start_openbox
    start_game --scale 1
    xprop -id "$wid" WM_NORMAL_HINTS | grep -q 'minimum size: 640 by 480' ||
      fail "no smallest size in the window's hints: $(xprop -id "$wid" WM_NORMAL_HINTS)"
    xdotool windowsize "$wid" 700 520
    wait_until 10 "the window did not take a size it may have" size_is 700x520
    wait_until 10 "the size it may have was not kept" grep -qx 'width=700' "$settings"
    xdotool windowsize "$wid" 340 230
    wait_until 10 "the window did not stop at 640 x 480" size_is 640x480
    sleep 1
    expect_eq "$(window_size "$wid")" 640x480 "the window's size after it was asked for 340 x 230"
    wait_until 10 "the smallest size was not kept" grep -qx "width=640" "$settings"
    close_game
    grep -qx 'height=480' "$settings" || fail "settings: $(cat "$settings")"
    ;;
  fullscreen) fullscreen_and_back ;;
  fullscreen_wm) fullscreen_and_back wm ;;
  sharp_fit)
    # A 1366 x 768 laptop in fullscreen: 1 x would leave more than a quarter of its height unused, so the
    # picture fills the height at 1024 x 768, drawn at 2 x and stepped down once, linearly.
    start_xvfb 1366x768
    make_title_frame
    start_game --fullscreen
    wait_until 10 "the window did not cover the screen" geometry_is 1366x768+0+0
    convert "$E2E_TMP/sim/frame_000002.png" -sample 200% -interpolate bilinear -interpolative-resize 1024x768 \
      "$E2E_TMP/sharp.png"
    convert "$E2E_TMP/sim/frame_000002.png" -interpolate bilinear -interpolative-resize 1024x768 \
      "$E2E_TMP/smeared.png"
    sharp_shown() {
      screenshot "$wid" "$E2E_TMP/screen.png"
      convert "$E2E_TMP/screen.png" -crop 1024x768+171+0 +repage "$E2E_TMP/picture.png"
      [ "$(compare_title "$E2E_TMP/picture.png" "$E2E_TMP/sharp.png" -fuzz 5%)" -le 800 ]
    }
    wait_until 20 "the title is not shown sharp at 1024 x 768" sharp_shown
    [ "$(compare_title "$E2E_TMP/picture.png" "$E2E_TMP/smeared.png" -fuzz 10%)" -gt 2000 ] ||
      fail "the picture is as smeared as one plain linear step"
    for x in 0 170 1195 1365; do
      expect_eq "$(pixel "$E2E_TMP/screen.png" "$x" 384)" "srgb(0,0,0)" "the bar at x $x"
    done
    close_game
    ;;
  first_size)
    # On a 1920 x 1080 screen the first window is 2 x; --scale asks for a size for this run only, and
    # one that does not fit gives the largest that does, with one line.
    start_xvfb 1920x1080
    start_game
    expect_eq "$(window_size "$wid")" 1280x960 "the first window on 1920 x 1080"
    close_game
    start_game --scale 1
    expect_eq "$(window_size "$wid")" 640x480 "the window at --scale 1"
    close_game
    start_game --scale 3
    expect_eq "$(window_size "$wid")" 1280x960 "the window at --scale 3"
    close_game
    expect_eq "$(grep -v '^CRITICAL: ' "$err")" "yokero: --scale 3 is more than this screen can hold; using 2" "stderr"
    [ ! -e "$settings" ] || fail "--scale was kept: $(cat "$settings")"
    start_game --fullscreen
    wait_until 10 "--fullscreen did not cover the screen" geometry_is 1920x1080+0+0
    close_game
    [ ! -e "$settings" ] || fail "--fullscreen was kept: $(cat "$settings")"
    ;;
  settings_unwritable)
    # A file where the settings folder should be: one line, and the game goes on as before.
    start_xvfb
    make_title_frame
    echo "not a folder" >"$XDG_CONFIG_HOME"
    start_game
    wait_until 20 "the Title screen did not show" title_up
    press F11
    wait_until 10 "the window did not cover the screen" geometry_is 1024x768+0+0
    press F11
    wait_until 10 "the window did not get its size back" size_is 640x480
    start_play_untouchable
    stage_goes_on "after the settings could not be written"
    close_game
    expect_eq "$(grep -c 'settings are not kept' "$err")" 1 "lines about the settings ($(cat "$err"))"
    expect_eq "$(grep -v '^CRITICAL: ' "$err" | wc -l)" 1 "stderr lines ($(cat "$err"))"
    ;;
  too_large)
    # A size kept from a larger screen, or written by hand, opens within this one: cut to the screen's
    # usable area less the margin a new window has, so that the frame and title bar stay on the screen.
    start_xvfb
    start_openbox
    mkdir -p "$XDG_CONFIG_HOME/yokero"
    printf 'width=3000\nheight=2000\nfullscreen=0\n' >"$settings"
    start_game
    expect_eq "$(window_size "$wid")" 960x704 "the window's size on 1024 x 768"
    wait_until 10 "the window and its frame are not within the screen ($(window_geometry "$wid"), frame \
$(xprop -id "$wid" _NET_FRAME_EXTENTS))" frame_within 1024 768
    close_game
    ;;
  maximised_fullscreen)
    # F11 twice from a maximised window gives it back maximised; the size kept is the one it is restored
    # to, not the maximised one.
    start_xvfb
    start_openbox
    start_game --scale 1
    "${E2E_SET_MAXIMISED:?the set_maximised program}" "$wid" || fail "could not ask for a maximised window"
    wait_until 10 "the window was not maximised" maximised
    wait_until 10 "the maximised window did not grow" not_size 640x480
    full=$(window_size "$wid")
    press F11
    wait_until 10 "the window did not cover the screen" geometry_is 1024x768+0+0
    press F11
    wait_until 10 "the window did not come back maximised ($(xprop -id "$wid" _NET_WM_STATE))" maximised
    wait_until 10 "the window did not get its maximised size back" size_is "$full"
    close_game
    grep -qx 'fullscreen=0' "$settings" || fail "settings: $(cat "$settings")"
    if grep -q '^width=' "$settings"; then
      grep -qx 'width=640' "$settings" && grep -qx 'height=480' "$settings" ||
        fail "the maximised size was kept: $(cat "$settings")"
    fi
    ;;
  *)
    fail "unknown case $1"
    ;;
esac
