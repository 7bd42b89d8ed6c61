#!/bin/bash
# The game itself in a real window under a virtual display, seen only as a player or a packager sees
# it: pixels, the sound written by SDL's disk driver, stderr and the exit code.
#   game_window_test.sh CASE, with E2E_YOKERO, E2E_SIM, E2E_SEND_CLOSE and E2E_ASSETS (the folder that holds
#   画像 and 音楽) in the environment.
. "$(dirname "$0")/../support/window_lib.sh"

yokero=${E2E_YOKERO:?the yokero program}
sim=${E2E_SIM:?the yokero-sim program}
assets=${E2E_ASSETS:?the assets folder}
out="$E2E_TMP/out"
# The game draws its lines in the user's language; the title is checked as Japanese, so the games here
# are asked for Japanese unless a case says otherwise.
game_lang=(--lang ja)
game_args=()
err="$E2E_TMP/err"
audio="$E2E_TMP/audio.raw"
# The cases that walk in live play start in a second whose dice keep the Wanderer away from the player's
# first steps for a while, however long a busy machine makes the player stand first (fixed_epoch.c).
steady_start=(LD_PRELOAD="${E2E_FIXED_EPOCH:?the fixed_epoch library}" E2E_EPOCH=1767225899)
. "$(dirname "$0")/game_screens.sh"

# Starts the game (with the options in game_args) with FOLDER as its working directory and the sound driver DRIVER: default (SDL's own
# choice, which finds no device on a machine without a sound card), disk (written to $audio) or any
# name for SDL_AUDIODRIVER. More VAR=value settings may follow.
start_game() {
  local folder=$1 driver=$2
  shift 2
  local vars=()
  case $driver in
    default) ;;
    disk) vars=(SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$audio") ;;
    *) vars=(SDL_AUDIODRIVER="$driver") ;;
  esac
  start_program "$out" "$err" env -C "$folder" "${vars[@]}" "$@" "$yokero" "${game_lang[@]}" "${game_args[@]}"
  pid=$E2E_PID
  wid=$(wait_window "$pid") || exit 1
}

# What the game may say on stderr with DRIVER and all its files in place: nothing, except that a
# missing sound device is named once. The disk driver's own notice is SDL's, not the game's.
check_stderr() {
  local lines
  lines=$(grep -v '^CRITICAL: ' "$err" || true)
  case $1 in
    dummy | disk) expect_eq "$lines" "" "stderr" ;;
    default)
      [ -z "$lines" ] || expect_eq "$lines" "$(grep -m 1 '^yokero: no sound device' <<<"$lines")" "stderr"
      ;;
    *) expect_eq "$lines" "$(grep -m 1 '^yokero: no sound device' <<<"$lines")" "stderr" ;;
  esac
}

end_with() {
  local code=$1 driver=$2
  wait_exit "$pid" 20
  expect_eq "$E2E_CODE" "$code" "exit code"
  check_stderr "$driver"
}

# Brings the game from its start to SCREEN: title, pause (Space just pressed), play, defeat_sound
# (the defeat sound playing) or gameover.
reach() {
  wait_screen title_shown 20 "the Title screen did not show"
  case $1 in
    title) ;;
    play) start_play ;;
    defeat_sound)
      start_play
      walk_into_danger
      wait_frozen 60 "no defeat came"
      ;;
    gameover)
      start_play
      walk_into_danger
      wait_screen gameover_shown 60 "the Game-over screen did not show"
      xdotool keyup Right Down
      ;;
    *) fail "unknown screen $1" ;;
  esac
}

act() {
  case $1 in
    escape) send_key Escape ;;
    close) close_window "$wid" ;;
    alt_f4)
      xdotool windowfocus --sync "$wid"
      send_key alt+F4
      ;;
    *) fail "unknown action $1" ;;
  esac
}

# A fontconfig setup whose only font folder is FOLDER.
font_config() {
  local folder=$1 file="$E2E_TMP/fonts.conf"
  cat >"$file" <<EOF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig><dir>$folder</dir><cachedir>$E2E_TMP/font-cache</cachedir></fontconfig>
EOF
  echo "$file"
}

# The pause as the window shows it: the frame dimmed to half (its white to grey) and two white bars in
# the middle.
paused_shown() {
  [ "$(count_pixels "$shot" 640x20+0+0 other)" = 12800 ] && [ "$(pixel "$shot" 305 240)" = "srgb(255,255,255)" ] &&
    [ "$(pixel "$shot" 320 240)" != "srgb(255,255,255)" ]
}
not_paused() { [ "$(pixel "$shot" 320 20)" = "srgb(255,255,255)" ]; }

# The message boxes of the game: windows named Yokero without the game window's class.
message_boxes() { xwininfo -root -children | awk '/"Yokero": \(\)/ { print $1 }'; }
box_shown() { [ -n "$(message_boxes)" ]; }

# The title as yokero-sim draws it with ARGS, in FOLDER/frame_000002.png.
sim_title() {
  local folder=$1
  shift
  printf '3 -\nclose\n' >"$E2E_TMP/title.keys"
  "$sim" "$E2E_TMP/title.keys" --frames "$folder" --assets "$assets" "$@" || fail "yokero-sim could not draw the title"
}

# SCREEN ACTION DRIVER CODE: reach SCREEN, do ACTION, expect exit CODE.
exit_case() {
  local screen=$1 action=$2 driver=$3 code=$4 folder=$assets
  [ "$screen" = defeat_sound ] && folder=$(long_sound_folder se.ogg)
  start_xvfb
  start_game "$folder" "$driver"
  if [ "$screen" = pause ]; then
    # Space and the close from one program, 30 ms apart: the close must land inside the 500 ms start
    # pause, and a busy machine can take longer than that to start the next program (it did).
    wait_screen title_shown 20 "the Title screen did not show"
    "${E2E_SEND_CLOSE:?the send_close program}" "$wid" space || fail "could not press Space and close"
  else
    reach "$screen"
    act "$action"
  fi
  end_with "$code" "$driver"
  case $screen in
    # The close came before any Play tick could start the first music.
    pause) expect_eq "$(first_sound_byte)" none "sound after a close during the pause" ;;
    defeat_sound) gameover_shown && fail "the Game-over screen showed before the close" ;;
  esac
  true
}

case ${1:?case} in
  title)
    start_xvfb
    start_game "$assets" dummy
    reach title
    check_title "$shot"
    act close
    end_with 0 dummy
    ;;
  title_escape) exit_case title escape default 1 ;;
  title_close) exit_case title close dummy 0 ;;
  title_alt_f4) exit_case title alt_f4 no-such-sound-driver 0 ;;
  pause_close) exit_case pause close disk 0 ;;
  # Escape while P holds the game quits at once, as everywhere else.
  paused_escape)
    start_xvfb
    start_game "$assets" dummy
    reach play
    send_key p
    wait_screen paused_shown 10 "the pause did not show"
    act escape
    end_with 1 dummy
    ;;
  play_escape) exit_case play escape dummy 1 ;;
  play_close) exit_case play close default 0 ;;
  defeat_sound_close) exit_case defeat_sound close disk 0 ;;
  # Without a sound device the defeat sound still ends and the Game-over screen follows.
  gameover_escape) exit_case gameover escape default 1 ;;
  defeat_restart)
    # A defeat, R, and a new game: the sound's threads (the device's and the decoder's) through the
    # stopped music, the defeat sound, the replaced clip and the first music started again. ./test.sh
    # also runs this case on its ThreadSanitizer build, where a report fails it on stderr.
    start_xvfb
    start_game "$assets" dummy
    reach gameover
    send_key r
    wait_screen title_shown 20 "the Title screen did not come back after R"
    start_play
    sleep 1
    act escape
    end_with 1 dummy
    ;;
  gameover_close) exit_case gameover close no-such-sound-driver 0 ;;
  jingle_close)
    # The goal, reached in a real window: the recorded win, watched (the game's own route around the
    # Wanderer, whose steps the dice fix from the recording's start second). The window then stands still
    # on the frame before the goal while the jingle plays (its longest clip here). The stage lasts 87 s of
    # the game's time; on a machine too busy to draw 60 frames a second the game falls behind the wall
    # clock (its pacing does not catch up in bursts), so the wall is awaited for nearly as long as the
    # case may run.
    start_xvfb
    game_args=(--replay "${E2E_REPLAYS:?the golden replays folder}/win.script")
    start_game "$(long_sound_folder kuria.ogg)" dummy
    wait_screen gate_work_shown 330 "the wall at the gate did not show"
    wait_frozen 30 "the goal was not reached" gate_place_empty
    act close
    end_with 0 dummy
    ending_shown && fail "the Ending screen showed before the close"
    true
    ;;
  late_stops)
    # The stage played with the ticks 3 % behind the sound device (slow_clock.c: the clock the game paces
    # its ticks by runs slow), as on a machine too busy to keep up: the recorded win is watched until the
    # fourth music starts, and each stop of the first three musics must fall into the silence after its
    # ending, never into its opening come round again (music_stops reads the sound the disk driver wrote).
    # A machine that keeps the game further behind makes a stop more than a bar late, which no loop is
    # written for: such a stop is not judged, and with none left the case is skipped.
    start_xvfb
    game_args=(--replay "${E2E_REPLAYS:?the golden replays folder}/win.script")
    start_game "$assets" disk LD_PRELOAD="${E2E_SLOW_CLOCK:?the slow_clock library}" E2E_CLOCK_PERMILLE=970
    stops=${E2E_MUSIC_STOPS:?the music_stops program}
    report="$E2E_TMP/stops.txt"
    deadline=$((SECONDS + 300))
    # The fourth music starts 3700 ticks into play, some 64 s of sound at the least: the sound is read
    # only from then on, so that reading it takes nothing from the game before.
    wait_until 300 "the sound driver did not write 64 s" audio_at_least $((64 * 44100 * 4))
    while :; do
      found=0
      "$stops" "$audio" "$assets/音楽" >"$report" 2>&1 || found=$?
      [ "$found" = 2 ] && [ "$SECONDS" -lt "$deadline" ] || break
      sleep 1
    done
    cat "$report"
    act close
    end_with 0 disk
    case $found in
      0) ;;
      77) exit 77 ;;
      2) fail "the fourth music did not start within 300 s" ;;
      *) fail "a stop did not fall into silence" ;;
    esac
    ;;
  walk)
    start_xvfb
    start_game "$assets" dummy "${steady_start[@]}"
    reach play
    check_player_walks_right
    act close
    end_with 0 dummy
    ;;
  second_copy)
    # A second copy is refused before it touches any file: the first copy's recording and trace, named
    # again on its command line, stay the first copy's and end whole.
    start_xvfb
    game_args=(--record "$E2E_TMP/game.script" --trace "$E2E_TMP/game.jsonl")
    start_game "$assets" dummy
    reach title
    first=$pid
    before=$(cat "$E2E_TMP/game.script")
    start_program "$E2E_TMP/out2" "$E2E_TMP/err2" env -C "$assets" SDL_AUDIODRIVER=dummy "$yokero" "${game_args[@]}"
    wait_exit "$E2E_PID"
    expect_eq "$E2E_CODE" 255 "exit code of the second copy"
    expect_eq "$(grep -c . "$E2E_TMP/err2")" 1 "stderr lines of the second copy ($(cat "$E2E_TMP/err2"))"
    grep -q "already running" "$E2E_TMP/err2" || fail "reason: $(cat "$E2E_TMP/err2")"
    expect_eq "$(head -c ${#before} "$E2E_TMP/game.script")" "$before" "the first copy's recording"
    # The first copy plays on.
    pid=$first
    start_play
    act close
    end_with 0 dummy
    tail -n 1 "$E2E_TMP/game.script" | grep -q '^close +[0-9]*$' ||
      fail "the recording's last line: $(tail -n 1 "$E2E_TMP/game.script")"
    tail -n 1 "$E2E_TMP/game.jsonl" | grep -q '^{"exit":0,' || fail "the trace's last line"
    [ "$(tr -cd '\000' <"$E2E_TMP/game.script" | wc -c)" = 0 ] || fail "NUL bytes in the recording"
    ;;
  no_display)
    start_program "$out" "$err" env -C "$assets" -u DISPLAY -u WAYLAND_DISPLAY "$yokero"
    wait_exit "$E2E_PID"
    expect_eq "$E2E_CODE" 255 "exit code"
    expect_eq "$(grep -c . "$err")" 1 "stderr lines ($(cat "$err"))"
    grep -qi "display" "$err" || fail "reason: $(cat "$err")"
    ;;
  no_font_none | no_font_latin)
    # No font at all, or only one without Japanese: the labels are left out, the game says which
    # package to install, once, and plays on.
    mkdir "$E2E_TMP/fonts"
    if [ "$1" = no_font_latin ]; then
      latin=$(find /usr/share/fonts -name DejaVuSans.ttf | head -n 1)
      [ -n "$latin" ] || fail "no DejaVuSans.ttf (fonts-dejavu-core) to stand for a font without Japanese"
      ln -s "$latin" "$E2E_TMP/fonts/"
    fi
    start_xvfb
    start_game "$assets" dummy FONTCONFIG_FILE="$(font_config "$E2E_TMP/fonts")" "${steady_start[@]}"
    wait_screen figures_shown 20 "the Title screen's figures did not show"
    wait_line "$err" fonts-ipafont-gothic
    expect_eq "$(count_pixels "$shot" "$LINE_BAND" nonwhite)" 0 "ink where the instruction line would be"
    send_key space
    check_player_walks_right
    act close
    wait_exit "$pid" 20
    expect_eq "$E2E_CODE" 0 "exit code"
    expect_eq "$(grep -c . "$err")" 1 "stderr lines ($(cat "$err"))"
    ;;
  music)
    # The first music starts with the first Play tick: silence on the Title screen, sound by the time
    # the first Play frame shows.
    start_xvfb
    start_game "$assets" disk
    reach title
    wait_audio_bytes $((16 * AUDIO_BUFFER))
    expect_eq "$(first_sound_byte)" none "sound on the Title screen"
    space_at=$(audio_bytes)
    start_play
    shown_at=$(audio_bytes)
    wait_audio_bytes $((shown_at + 8 * AUDIO_BUFFER))
    first=$(first_sound_byte)
    [ "$first" != none ] || fail "no sound after the first Play frame showed"
    [ "$first" -ge "$space_at" ] || fail "sound at byte $first, before Space at byte $space_at"
    [ "$first" -lt $((shown_at + 2 * AUDIO_BUFFER)) ] ||
      fail "the music began at byte $first, after the first Play frame showed at byte $shown_at"
    act close
    end_with 0 disk
    ;;
  unmap)
    # A hidden window holds the game: no frames, silence; shown and focused again, both go on.
    start_xvfb
    start_game "$assets" disk
    reach play
    wait_until 10 "no sound in play" sound_after 0
    xdotool windowunmap --sync "$wid"
    # The game sees the window hidden at its next call; give it a generous moment.
    wait_audio_bytes $(($(audio_bytes) + 16 * AUDIO_BUFFER))
    hidden_from=$(audio_bytes)
    wait_audio_bytes $((hidden_from + 16 * AUDIO_BUFFER))
    # Shown but not focused, the window stays inactive: the game still stands.
    xdotool windowmap --sync "$wid"
    take_shot
    held=$shot
    wait_audio_bytes $(($(audio_bytes) + 8 * AUDIO_BUFFER))
    take_shot
    expect_eq "$(differing_pixels "$held" "$shot" 640x480+0+0)" 0 "pixels changed while inactive"
    held_to=$(audio_bytes)
    sound_after "$hidden_from" "$held_to" && fail "sound while the window was inactive"
    reference=$shot
    xdotool windowfocus --sync "$wid"
    wait_screen screen_changed 10 "the game did not go on after the window was focused again"
    wait_until 10 "no sound after the window was focused again" sound_after "$held_to"
    act close
    end_with 0 disk
    ;;
  pause)
    # P holds the game as an inactive window does, and the window shows the pause over the frame; keys
    # held meanwhile move nothing, and no sound is written. P again plays on.
    start_xvfb
    start_game "$assets" disk "${steady_start[@]}"
    reach play
    wait_until 10 "no sound in play" sound_after 0
    send_key p
    wait_screen paused_shown 10 "the pause did not show"
    held=$shot
    xdotool keydown Right
    wait_audio_bytes $(($(audio_bytes) + 8 * AUDIO_BUFFER))
    held_from=$(audio_bytes)
    wait_audio_bytes $((held_from + 16 * AUDIO_BUFFER))
    take_shot
    expect_eq "$(differing_pixels "$held" "$shot" 640x480+0+0)" 0 "pixels changed while paused"
    sound_after "$held_from" && fail "sound while paused"
    xdotool keyup Right
    held_to=$(audio_bytes)
    send_key p
    wait_screen not_paused 10 "the pause did not end"
    check_player_walks_right
    wait_until 10 "no sound after the pause" sound_after "$held_to"
    act close
    end_with 0 disk
    ;;
  mute)
    # --mute starts without sound; M brings it back and takes it away again, the game going on.
    start_xvfb
    game_args=(--mute)
    start_game "$assets" disk "${steady_start[@]}"
    reach play
    from=$(audio_bytes)
    wait_audio_bytes $((from + 24 * AUDIO_BUFFER))
    sound_after "$from" && fail "sound with --mute"
    send_key m
    on=$(audio_bytes)
    wait_until 10 "no sound after M" sound_after "$on"
    send_key m
    wait_audio_bytes $(($(audio_bytes) + 8 * AUDIO_BUFFER))
    off=$(audio_bytes)
    wait_audio_bytes $((off + 16 * AUDIO_BUFFER))
    sound_after "$off" && fail "sound after M again"
    check_player_walks_right
    act close
    end_with 0 disk
    ;;
  screenshot)
    # F12 writes the frame on the screen into the pictures folder the user's folders name, with one line:
    # the very frame yokero-sim draws at that point of the recorded game.
    mkdir -p "$XDG_CONFIG_HOME" "$E2E_TMP/pictures"
    echo "XDG_PICTURES_DIR=\"$E2E_TMP/pictures/shots\"" >"$XDG_CONFIG_HOME/user-dirs.dirs"
    start_xvfb
    game_args=(--record "$E2E_TMP/game.script")
    start_game "$assets" dummy
    reach play
    xdotool keydown Right
    sleep 0.5
    send_key F12
    wait_line "$out" "saved as"
    xdotool keyup Right
    act close
    end_with 0 dummy
    expect_eq "$(grep -c . "$out")" 1 "stdout lines ($(cat "$out"))"
    frame=$(sed -n 's/^yokero: frame \([0-9]*\) saved as .*/\1/p' "$out")
    picture=$(sed -n 's/^yokero: frame [0-9]* saved as //p' "$out")
    [ "$(dirname "$picture")" = "$E2E_TMP/pictures/shots" ] || fail "the picture is not in the pictures folder: $(cat "$out")"
    expect_eq "$(identify -format %wx%h "$picture")" 640x480 "the picture's size"
    "$sim" "$E2E_TMP/game.script" --frames "$E2E_TMP/sim" --assets "$assets" || fail "yokero-sim ended with $?"
    expect_eq "$(compare -metric AE "$picture" "$E2E_TMP/sim/frame_$(printf %06d "$frame").png" null: 2>&1)" 0 \
      "pixels of frame $frame that differ from yokero-sim's"
    ;;
  screenshot_pipe)
    # The user's folders file is a pipe that no one writes: F12 neither waits on it nor reads it. The frame
    # goes to ~/Pictures, and one line says why; the game plays on and closes as ever.
    mkdir -p "$XDG_CONFIG_HOME" "$E2E_TMP/home"
    mkfifo "$XDG_CONFIG_HOME/user-dirs.dirs"
    start_xvfb
    start_game "$assets" dummy HOME="$E2E_TMP/home"
    reach title
    send_key F12
    wait_line "$out" "saved as"
    act close
    wait_exit "$pid" 20
    expect_eq "$E2E_CODE" 0 "exit code"
    picture=$(sed -n 's/^yokero: frame [0-9]* saved as //p' "$out")
    [ "$(dirname "$picture")" = "$E2E_TMP/home/Pictures" ] || fail "the picture is not in ~/Pictures: $(cat "$out")"
    expect_eq "$(identify -format %wx%h "$picture")" 640x480 "the picture's size"
    expect_eq "$(grep -v '^CRITICAL: ' "$err")" \
      "yokero: cannot read the user's folders $XDG_CONFIG_HOME/user-dirs.dirs: not a regular file; frames go to $E2E_TMP/home/Pictures" \
      "stderr"
    ;;
  keys)
    # A key bound in the settings plays its action (D walks right, in the Right arrow's place); a key that
    # cannot be bound is named in one line. F11 there and back keeps every line the player wrote.
    mkdir -p "$XDG_CONFIG_HOME/yokero"
    printf '# mine\nvolume=80\n[keys]\nright = D\njump = P\n' >"$XDG_CONFIG_HOME/yokero/settings.ini"
    start_xvfb
    start_game "$assets" dummy "${steady_start[@]}"
    reach play
    start=$(left_edge "$shot")
    xdotool keydown d
    walk_start=$start
    wait_screen moved_right 10 "the player did not move right with D"
    xdotool keyup d
    send_key F11
    wait_until 10 "the window did not cover the screen" grep -qx 'fullscreen=1' "$XDG_CONFIG_HOME/yokero/settings.ini"
    send_key F11
    wait_until 10 "the window did not come back" grep -qx 'fullscreen=0' "$XDG_CONFIG_HOME/yokero/settings.ini"
    act close
    wait_exit "$pid" 20
    expect_eq "$E2E_CODE" 0 "exit code"
    expect_eq "$(grep -v '^CRITICAL: ' "$err")" \
      "yokero: settings $XDG_CONFIG_HOME/yokero/settings.ini: line 5 in [keys]: P keeps its own meaning and cannot be bound; the defaults stand for what could not be read" \
      "stderr"
    expect_eq "$(grep -v '^fullscreen=' "$XDG_CONFIG_HOME/yokero/settings.ini")" \
      "$(printf '# mine\nvolume=80\n[keys]\nright = D\njump = P')" "the player's lines after F11"
    ;;
  english)
    # By the locale, without --lang: the lines in English, pixel for pixel yokero-sim's English title.
    sim_title "$E2E_TMP/sim" --lang en
    start_xvfb
    game_lang=()
    start_game "$assets" dummy LANGUAGE= LC_ALL= LC_MESSAGES= LANG=en_GB.UTF-8
    reach title
    english_title() { [ "$(compare_title "$shot" "$E2E_TMP/sim/frame_000002.png")" = 0 ]; }
    wait_screen english_title 10 "the window does not show yokero-sim's English title"
    act close
    end_with 0 dummy
    ;;
  message_box)
    # Started from the menu (--message-box), a second copy says why it cannot start in a box as well, and
    # ends when the player has closed it.
    start_xvfb
    start_game "$assets" dummy
    reach title
    first=$pid
    start_program "$E2E_TMP/out2" "$E2E_TMP/err2" env -C "$assets" SDL_AUDIODRIVER=dummy "$yokero" --message-box
    second=$E2E_PID
    wait_until 10 "no message box showed" box_shown
    box=$(message_boxes)
    sleep 0.5
    kill -0 "$second" 2>/dev/null || fail "the second copy did not wait for its message box"
    close_window "$box"
    wait_exit "$second" 10
    expect_eq "$E2E_CODE" 255 "exit code of the second copy"
    expect_eq "$(cat "$E2E_TMP/err2")" "yokero: Yokero is already running. Switch to its window, or close it first." "its stderr"
    pid=$first
    act close
    end_with 0 dummy
    ;;
  message_box_lock)
    # A game that cannot start shows its box without the one-copy lock: killed while the box shows (the
    # box lives on in a process of its own), it keeps no later copy from starting.
    start_xvfb
    mkdir -p "$E2E_TMP/no-data"
    start_program "$E2E_TMP/out2" "$E2E_TMP/err2" env -C "$E2E_TMP/no-data" SDL_AUDIODRIVER=dummy "$yokero" \
      --message-box --assets "$E2E_TMP/no-data"
    failed=$E2E_PID
    wait_until 10 "no message box showed" box_shown
    box=$(message_boxes)
    kill -KILL "$failed"
    wait_exit "$failed" 10
    start_game "$assets" dummy
    reach title
    act close
    end_with 0 dummy
    close_window "$box"
    ;;
  missing_files)
    # A data folder that has lost the title's figure and whose defeat sound is empty: each is named on
    # stderr, and started from the menu (--message-box) in one box too, while the game plays on without
    # them. The box is a process of its own that the game does not wait for, and that holds neither the
    # one-copy lock nor the recording.
    broken="$E2E_TMP/broken"
    mkdir -p "$broken"
    cp -r "$assets/画像" "$assets/音楽" "$broken/"
    rm "$broken/画像/chara1.png"
    : >"$broken/音楽/se.ogg"
    start_xvfb
    # First with SDL's box replaced by one that writes its text (tests/cli/shown_box.cpp).
    game_args=(--message-box)
    start_game "$broken" dummy LD_PRELOAD="${E2E_SHOWN_BOX:?the shown_box library}" SHOWN_BOX_FILE="$E2E_TMP/shown"
    wait_until 10 "no box was shown" test -s "$E2E_TMP/shown"
    expect_eq "$(cat "$E2E_TMP/shown")" "Yokero
Some of Yokero's pictures and sounds could not be read: 画像/chara1.png (missing), 音楽/se.ogg (empty). The game goes on without them. Reinstall Yokero." "the box"
    reach play
    act close
    wait_exit "$pid" 20
    expect_eq "$E2E_CODE" 0 "exit code"
    expect_eq "$(grep -v '^CRITICAL: ' "$err")" "yokero: cannot load the picture 画像/chara1.png: cannot open the file: No such file or directory
yokero: cannot load the sound 音楽/se.ogg: the file is empty" "stderr"
    # Without --message-box, the same lines and no box.
    rm -f "$E2E_TMP/shown"
    game_args=()
    start_game "$broken" dummy LD_PRELOAD="$E2E_SHOWN_BOX" SHOWN_BOX_FILE="$E2E_TMP/shown"
    reach title
    act close
    wait_exit "$pid" 20
    expect_eq "$E2E_CODE" 0 "exit code without --message-box"
    expect_eq "$(grep -c '^yokero: cannot load' "$err")" 2 "lines without --message-box ($(cat "$err"))"
    [ ! -e "$E2E_TMP/shown" ] || fail "a box without --message-box: $(cat "$E2E_TMP/shown")"
    # Then the real box, beside a game that records.
    game_args=(--message-box --record "$E2E_TMP/game.script")
    start_game "$broken" dummy
    wait_until 10 "no message box showed" box_shown
    box=$(message_boxes)
    for child in $(pgrep -P "$pid"); do
      for kept in $(pgrep -P "$child") "$child"; do
        held=$(ls -l "/proc/$kept/fd" 2>/dev/null | grep -E 'yokero\.lock|game\.script' || true)
        [ -z "$held" ] || fail "the box's process $kept holds the game's files: $held"
      done
    done
    reach title
    act close
    wait_exit "$pid" 20
    expect_eq "$E2E_CODE" 0 "exit code while the box shows"
    box_shown || fail "the box went away with the game"
    # The box keeps no other copy from starting.
    game_args=()
    start_game "$assets" dummy
    reach title
    act close
    end_with 0 dummy
    close_window "$box"
    ;;
  *)
    fail "unknown case $1"
    ;;
esac
