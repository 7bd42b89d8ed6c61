#!/bin/bash
# Games recorded, replayed and watched in a real window under a virtual display:
#   record_replay_test.sh CASE, with E2E_YOKERO, E2E_SIM, E2E_SEND_CLOSE, E2E_ASSETS and E2E_REPLAYS (the
#   golden replays' folder) in the environment. The cases:
#   round_trip  a session played in English with --record and --trace, paused once: yokero-sim on the
#               recording writes the same trace
#   practice    a golden replay watched with --record until a key takes over: yokero-sim on the new
#               recording writes the window's trace; and one watched to its end is the golden game
#   take_over   a script watched with --record taken over where it has the game wait: during its late close
#               by an arrow, during an inactive spell by an arrow or ended there by Escape; each new
#               recording writes the window's trace in yokero-sim
#   goldens     every golden replay watched with --replay --trace gives its golden digest
#   start       the golden win watched with --start just before its goal: the trace is still the golden one,
#               and F12's frame, numbered from the game's start, is yokero-sim's of that number
#   watch       the golden win watched with --trace, its keys pressed (End, Home, L, J, Minus, Equals, Period
#               while paused) and its timeline clicked and shown: watched on to its end at x8, the trace is
#               the golden one; then watched with --record, sought on and back and sped up, taken over by
#               an arrow:
#               yokero-sim on the new recording writes the window's trace; --help lists the keys
#   rewind      a game played with Backspace held and tapped, then played on: the recording holds the game
#               kept, a comment where it was rewound, and yokero-sim plays it to the window's very trace; with the
#               recording to a pipe, Backspace says that rewind is off, on stderr and over the frame
#   refused     a recording that cannot be written, a broken script: one line, exit code 2, no window
#   disk_full   the disk fills while the game is recorded: one line, and the recording still replays
#   hang_up     the terminal closes under the game (SIGHUP): a close, with the recording and the trace whole
#   display_lost  the X server ends under the game: exit code 1, with the recording and the trace written first
#   hang_up_at_start  SIGHUP as soon as the game has started its files, before and while its window opens: a
#               close all the same, the recording giving yokero-sim the window's very trace
#   out_of_memory  memory runs out in play: exit code 255 and one line, once the recording's run in progress
#               and the trace to its final object are written; the recording replays the trace written
#   two_copies  a second copy, started without XDG_RUNTIME_DIR (so with a one-copy lock in another folder),
#               records into the first one's recording: refused, and the first one's recording is whole
. "$(dirname "$0")/../support/window_lib.sh"

yokero=${E2E_YOKERO:?the yokero program}
sim=${E2E_SIM:?the yokero-sim program}
assets=${E2E_ASSETS:?the assets folder}
replays=${E2E_REPLAYS:?the golden replays folder}
out="$E2E_TMP/out"
err="$E2E_TMP/err"
audio="$E2E_TMP/audio.raw"
. "$(dirname "$0")/game_screens.sh"

digest() { sha256sum <"$1" | cut -d' ' -f1; }

# The window is hidden for a moment, then shown and focused again: one inactive spell.
lose_focus() {
  xdotool windowunmap --sync "$wid" || fail "could not hide the window"
  sleep 0.5
  xdotool windowmap --sync "$wid" && xdotool windowfocus --sync "$wid" || fail "could not show the window again"
}

# Starts the game in FOLDER with ARGS, recording into $E2E_TMP/game.script and tracing into
# $E2E_TMP/window.jsonl, and waits for the Title screen.
start_recorded() {
  start_program "$out" "$err" env -C "$1" SDL_AUDIODRIVER=dummy "$yokero" --record "$E2E_TMP/game.script" \
    --trace "$E2E_TMP/window.jsonl" "${@:2}"
  pid=$E2E_PID
  wid=$(wait_window "$pid") || exit 1
  wait_screen title_shown 20 "the Title screen did not show"
}

# The trace holds a Play state in which FIELD was 1.
trace_shows() { grep -q "\"screen\":\"play\".*\"$2\":1" "$1" || fail "the window's trace shows no $2"; }

case ${1:?case} in
  overlay)
    # The window's words over the frame never reach the game: a game with M, F12, P and F1 (the notices,
    # the pause's words, the list of keys) records and traces exactly what yokero-sim plays from the
    # recording, and F12's picture is yokero-sim's frame of that number. Escape while paused quits.
    mkdir -p "$XDG_CONFIG_HOME" "$E2E_TMP/pictures"
    echo "XDG_PICTURES_DIR=\"$E2E_TMP/pictures\"" >"$XDG_CONFIG_HOME/user-dirs.dirs"
    record="$E2E_TMP/game.script"
    start_xvfb
    start_recorded "$assets" --lang en
    send_key m
    sleep 0.3
    start_play
    xdotool keydown Right || fail "could not hold Right"
    sleep 0.5
    send_key p
    sleep 0.5
    send_key F1
    sleep 0.5
    send_key F1
    sleep 0.5
    send_key F12
    wait_line "$out" "saved as"
    send_key F1
    sleep 0.5
    send_key p
    sleep 0.5
    xdotool keyup Right
    send_key m
    send_key p
    sleep 0.5
    send_key Escape
    wait_exit "$pid" 20
    expect_eq "$E2E_CODE" 1 "exit code (Escape while paused)"
    expect_eq "$(grep -v '^CRITICAL: ' "$err")" "" "stderr"
    [ "$(grep -c '^inactive ' "$record")" -ge 3 ] || fail "fewer than three pauses recorded: $(cat "$record")"
    awk '/^inactive / { getline; last = $0 } END { print last }' "$record" | grep -q 'esc' ||
      fail "the frame after the last pause does not read Escape: $(tail -n 3 "$record")"

    # yokero-sim ends as the game did: with Escape, code 1.
    code=0
    "$sim" "$record" --trace "$E2E_TMP/sim.jsonl" --frames "$E2E_TMP/sim" --assets "$assets" || code=$?
    expect_eq "$code" 1 "yokero-sim's exit code"
    expect_eq "$(digest "$E2E_TMP/window.jsonl")" "$(digest "$E2E_TMP/sim.jsonl")" \
      "the window's trace against yokero-sim's (kept with E2E_KEEP)"
    frame=$(sed -n 's/^yokero: frame \([0-9]*\) saved as .*/\1/p' "$out")
    picture=$(sed -n 's/^yokero: frame [0-9]* saved as //p' "$out")
    expect_eq "$(compare -metric AE "$picture" "$E2E_TMP/sim/frame_$(printf %06d "$frame").png" null: 2>&1)" 0 \
      "pixels of frame $frame that differ from yokero-sim's"
    ;;
  rewind)
    record="$E2E_TMP/game.script"
    start_xvfb
    start_recorded "$assets" --lang en
    start_play
    xdotool keydown Right || fail "could not hold Right"
    sleep 1.5
    xdotool keyup Right
    # Held: a step back at once and about four a second after it; the game stands still meanwhile.
    xdotool keydown BackSpace || fail "could not hold Backspace"
    sleep 0.8
    xdotool keyup BackSpace
    # Most likely back on the Title screen by now: play again, for more than a step back.
    send_key space
    xdotool keydown Left || fail "could not hold Left"
    sleep 2
    xdotool keyup Left
    # Tapped: one step.
    send_key BackSpace
    xdotool keydown Down || fail "could not hold Down"
    sleep 0.5
    xdotool keyup Down
    send_key Escape
    wait_exit "$pid" 20
    expect_eq "$E2E_CODE" 1 "exit code (Escape)"
    expect_eq "$(grep -v '^CRITICAL: ' "$err")" "" "stderr"
    # A step back past an earlier one takes its comment with it: at least one is left.
    grep -q '^# rewound from frame [0-9]* to frame [0-9]*$' "$record" || fail "no rewind in the recording: $(cat "$record")"
    if grep -q " back" "$record"; then fail "Backspace reached the game's lines: $(cat "$record")"; fi
    code=0
    "$sim" "$record" --trace "$E2E_TMP/sim.jsonl" --assets "$assets" || code=$?
    expect_eq "$code" 1 "yokero-sim's exit code"
    expect_eq "$(digest "$E2E_TMP/window.jsonl")" "$(digest "$E2E_TMP/sim.jsonl")" \
      "the window's trace against yokero-sim's (kept with E2E_KEEP)"

    # The recording into a pipe cannot be cut back: Backspace on the Title screen says so and does nothing.
    start_program "$out" "$err" env -C "$assets" SDL_AUDIODRIVER=dummy "$yokero" --lang en \
      --record >(cat >"$E2E_TMP/piped.script")
    pid=$E2E_PID
    wid=$(wait_window "$pid") || exit 1
    wait_screen title_shown 20 "the Title screen did not show"
    notice_shown() { [ "$(count_pixels "$shot" "$NOTICE_BAND" nonwhite)" -gt 0 ]; }
    notice_shown && fail "a notice before Backspace"
    send_key BackSpace
    wait_line "$err" "rewind is off: the recording cannot be cut back"
    wait_screen notice_shown 10 "no notice over the frame after Backspace"
    send_key Escape
    wait_exit "$pid" 20
    expect_eq "$E2E_CODE" 1 "exit code (Escape, rewind off)"
    expect_eq "$(grep -c 'rewind is off' "$err")" 1 "lines on stderr that say rewind is off"
    if grep -q "^# rewound" "$E2E_TMP/piped.script"; then fail "a rewind in the piped recording"; fi
    ;;
  round_trip)
    # The defeat sound lasts 32 s here (the ending music stands in for it), long enough to be seen and lose
    # the focus while it plays.
    folder=$(long_sound_folder se.ogg "$assets/音楽/bgm5.ogg")
    record="$E2E_TMP/game.script"
    start_xvfb
    start_recorded "$folder" --lang en
    gameover_picture=gameover.en.png
    # The first game: a pause and a focus loss in play, a defeat, and another focus loss during the defeat
    # sound.
    start_play
    send_key p
    sleep 0.5
    send_key p
    lose_focus
    walk_into_danger
    wait_frozen 60 "no defeat came"
    xdotool keyup Right Down
    lose_focus
    wait_screen gameover_shown 60 "the Game-over screen did not show"
    send_key r
    wait_screen title_shown 20 "the Title screen did not come back after R"
    # The second game: a jump, the Super form, then the Beam, then a defeat, and the close box during its
    # sound. S goes down before K, so the form starts first (the Beam cannot start while it lasts) and K,
    # held, starts the Beam in the very tick the form ends: the player is shielded without a gap until the
    # Beam is over. The other order leaves one tick between the Beam's end and the form's start in which
    # the Wanderer, wherever the player's timing brought it, may already touch the player.
    start_play
    send_key space
    xdotool keydown s || fail "could not hold S"
    xdotool keydown k || fail "could not hold K"
    walk_into_danger
    wait_frozen 60 "no second defeat came"
    xdotool keyup s k Right Down
    close_window "$wid"
    wait_exit "$pid" 20
    expect_eq "$E2E_CODE" 0 "exit code"
    expect_eq "$(grep -v '^CRITICAL: ' "$err")" "" "stderr"

    head -n 1 "$record" | grep -q '^# yokero 1\.1\.0, recorded [0-9-]* [0-9:]* UTC$' ||
      fail "first line of the recording: $(head -n 1 "$record")"
    sed -n 2p "$record" | grep -q '^epoch [0-9]*$' || fail "second line of the recording: $(sed -n 2p "$record")"
    expect_eq "$(sed -n 3p "$record")" "lang en" "third line of the recording"
    [ "$(grep -c '^inactive ' "$record")" -ge 3 ] || fail "fewer than three inactive spells (a pause, two focus losses) recorded"
    tail -n 1 "$record" | grep -q '^close +[0-9]*$' || fail "last line of the recording: $(tail -n 1 "$record")"
    expect_eq "$(grep -c '"PlaySoundFileOnce","音楽/se.ogg"' "$E2E_TMP/window.jsonl")" 2 "defeats in the trace"
    for field in jumping superActive beamActive; do trace_shows "$E2E_TMP/window.jsonl" "$field"; done

    "$sim" "$record" --trace "$E2E_TMP/sim.jsonl" --assets "$folder" || fail "yokero-sim ended with $?"
    expect_eq "$(digest "$E2E_TMP/window.jsonl")" "$(digest "$E2E_TMP/sim.jsonl")" \
      "the window's trace against yokero-sim's (kept with E2E_KEEP)"
    ;;
  practice)
    # The recorded win, watched with --record: a few seconds into play the player takes over with a key,
    # walks, pauses, and closes the window. The new recording holds the win's lines up to there and the
    # player's after them, and replays to the window's trace.
    start_xvfb
    record="$E2E_TMP/practice.script"
    # The viewer names no language (no locale either): the watched game is drawn, and the new recording
    # names it, in the script's.
    start_program "$out" "$err" env -C "$assets" SDL_AUDIODRIVER=dummy LANGUAGE= LC_ALL= LC_MESSAGES= LANG= \
      "$yokero" --replay "$replays/win.script" --record "$record" --trace "$E2E_TMP/window.jsonl"
    pid=$E2E_PID
    wid=$(wait_window "$pid") || exit 1
    wait_screen play_shown 20 "the watched game did not start"
    sleep 3
    xdotool keydown Left
    sleep 1
    xdotool keyup Left
    send_key p
    sleep 0.5
    send_key p
    sleep 0.5
    close_window "$wid"
    wait_exit "$pid" 20
    expect_eq "$E2E_CODE" 0 "exit code"
    expect_eq "$(grep -v '^CRITICAL: ' "$err")" "" "stderr"
    expect_eq "$(sed -n 2,6p "$record")" "$(printf 'epoch 1767225600\nlang ja\n1 -\n1 space\n83 right,down')" \
      "the recording's start: the watched game's"
    grep -q '^[0-9]* left$' "$record" || fail "the player's walk is not in the recording"
    grep -q '^inactive ' "$record" || fail "the pause is not in the recording"
    tail -n 1 "$record" | grep -q '^close +[0-9]*$' || fail "last line of the recording: $(tail -n 1 "$record")"
    "$sim" "$record" --trace "$E2E_TMP/sim.jsonl" --assets "$assets" || fail "yokero-sim ended with $?"
    expect_eq "$(digest "$E2E_TMP/window.jsonl")" "$(digest "$E2E_TMP/sim.jsonl")" \
      "the window's trace against yokero-sim's (kept with E2E_KEEP)"
    # Watched to its end without a key: the new recording is the watched game.
    record="$E2E_TMP/whole.script"
    start_program "$out" "$err" env -C "$assets" SDL_AUDIODRIVER=dummy "$yokero" \
      --replay "$replays/missile.script" --record "$record"
    wait_exit "$E2E_PID" 60
    expect_eq "$E2E_CODE" "$(sed -n 's/^exit //p' "$replays/missile.expected")" "exit code of the watched game"
    "$sim" "$record" --trace "$E2E_TMP/whole.jsonl" --assets "$assets" || fail "yokero-sim ended with $?"
    expect_eq "$(digest "$E2E_TMP/whole.jsonl")" "$(sed -n 's/^digest sha256 //p' "$replays/missile.expected")" \
      "the digest of the game watched to its end, replayed from the new recording"
    ;;
  take_over)
    # Each row: its name, the watched script's lines after its header, the key. The scripts' frames end
    # with the one that reads Space on the Title screen, which is first drawn then, before the start pause:
    # the spell of 30 s holds it there, while the late close lets play begin and waits 20 s. An arrow
    # takes over during the wait, is held a second, and the close box ends the game; Escape ends it at
    # once.
    in_play() { play_shown && figures_shown; }
    start_xvfb
    rows=(
      'late_close|1 -\n1 space\nclose +20000\n|Left'
      'spell_arrow|1 -\n1 space\ninactive 30000\n60 right\nclose\n|Left'
      'spell_escape|1 -\n1 space\ninactive 30000\n60 right\nclose\n|Escape'
    )
    for row in "${rows[@]}"; do
      IFS='|' read -r name lines key <<<"$row"
      watched="$E2E_TMP/$name.watched"
      record="$E2E_TMP/$name.script"
      printf 'epoch 1767225600\n%b' "$lines" >"$watched"
      start_program "$out" "$err" env -C "$assets" SDL_AUDIODRIVER=dummy "$yokero" --replay "$watched" \
        --record "$record" --trace "$E2E_TMP/$name.jsonl"
      pid=$E2E_PID
      wid=$(wait_window "$pid") || exit 1
      if [ "$name" = late_close ]; then
        # Play has begun (the figures without the instruction line, not the blank window before the
        # first frame), and the game reads frames with no keys for a while first.
        wait_screen in_play 20 "the watched game did not reach play ($name)"
        sleep 1
      else
        wait_screen title_shown 20 "the watched game did not start ($name)"
        sleep 0.5
      fi
      if [ "$key" = Escape ]; then
        send_key Escape
      else
        xdotool keydown "$key" || fail "could not hold $key"
        sleep 1
        xdotool keyup "$key"
        close_window "$wid"
      fi
      wait_exit "$pid" 20
      expect_eq "$E2E_CODE" 0 "exit code ($name)"
      expect_eq "$(grep -v '^CRITICAL: ' "$err")" "" "stderr ($name)"
      expect_eq "$(sed -n 4,5p "$record")" "$(printf '1 -\n1 space')" "the recording's start: the watched game's ($name)"
      tail -n 1 "$record" | grep -q '^close +[0-9]*$' || fail "last line of the recording ($name): $(tail -n 1 "$record")"
      case $name in
        late_close)
          # The frames read while the close was awaited, then the player's; the close never came.
          sed -n 6p "$record" | grep -q '^[0-9]* -$' || fail "no waiting frames in the recording: $(sed -n 6p "$record")"
          sed -n 7p "$record" | grep -q '^[0-9]* left$' || fail "the player's walk does not follow: $(sed -n 7p "$record")"
          expect_eq "$(grep -c '^close' "$record")" 1 "close lines in the recording ($name)"
          ;;
        spell_*)
          # The spell as far as it went, short of its 30 s.
          spell=$(sed -n 's/^inactive //p' "$record")
          [ -n "$spell" ] && [ "$spell" -lt 30000 ] || fail "the spell in the recording ($name): '$spell'"
          [ "$key" = Escape ] || grep -q '^[0-9]* left$' "$record" || fail "the player's walk is not in the recording ($name)"
          ;;
      esac
      "$sim" "$record" --trace "$E2E_TMP/$name.sim.jsonl" --assets "$assets" || fail "yokero-sim ended with $? ($name)"
      expect_eq "$(digest "$E2E_TMP/$name.jsonl")" "$(digest "$E2E_TMP/$name.sim.jsonl")" \
        "the window's trace against yokero-sim's ($name, kept with E2E_KEEP)"
    done
    ;;
  goldens)
    names=()
    pids=()
    # Side by side, each copy with a runtime folder of its own, where its one-copy lock meets no other.
    for script in "$replays"/*.script; do
      name=$(basename "$script" .script)
      start_xvfb
      E2E_PIDS+=("$E2E_XVFB_PID")
      mkdir -m 700 "$E2E_TMP/runtime_$name"
      start_program "$E2E_TMP/$name.out" "$E2E_TMP/$name.err" env -C "$assets" XDG_RUNTIME_DIR="$E2E_TMP/runtime_$name" \
        SDL_AUDIODRIVER=dummy "$yokero" --replay "$script" --trace "$E2E_TMP/$name.jsonl"
      names+=("$name")
      pids+=("$E2E_PID")
    done
    for i in "${!names[@]}"; do
      name=${names[$i]}
      wait_exit "${pids[$i]}" 300
      expect_eq "$(grep -v '^CRITICAL: ' "$E2E_TMP/$name.err")" "" "stderr of $name"
      expect_eq "$(tail -n 1 "$E2E_TMP/$name.jsonl" | sed 's/^{"exit":\(-*[0-9]*\),.*/\1/')" \
        "$(sed -n 's/^exit //p' "$replays/$name.expected")" "exit code of $name"
      expect_eq "$(digest "$E2E_TMP/$name.jsonl")" "$(sed -n 's/^digest sha256 //p' "$replays/$name.expected")" \
        "digest of $name watched in the window"
    done
    ;;
  start)
    # The lines before frame 5150 (the goal comes at 5203) are played quietly, then the window watches the
    # rest at real speed; the trace holds every frame from the first, so it is the golden one.
    mkdir -p "$XDG_CONFIG_HOME" "$E2E_TMP/pictures"
    echo "XDG_PICTURES_DIR=\"$E2E_TMP/pictures\"" >"$XDG_CONFIG_HOME/user-dirs.dirs"
    start=5150
    start_xvfb
    start_program "$out" "$err" env -C "$assets" SDL_AUDIODRIVER=dummy "$yokero" --replay "$replays/win.script" \
      --start "${start}f" --trace "$E2E_TMP/window.jsonl"
    pid=$E2E_PID
    wid=$(wait_window "$pid") || exit 1
    send_key F12
    wait_line "$out" "saved as"
    wait_exit "$pid" 60
    expect_eq "$E2E_CODE" 0 "exit code (the script's close)"
    expect_eq "$(grep -v '^CRITICAL: ' "$err")" "" "stderr"
    expect_eq "$(digest "$E2E_TMP/window.jsonl")" "$(sed -n 's/^digest sha256 //p' "$replays/win.expected")" \
      "digest of the win watched from frame $start"
    frame=$(sed -n 's/^yokero: frame \([0-9]*\) saved as .*/\1/p' "$out")
    picture=$(sed -n 's/^yokero: frame [0-9]* saved as //p' "$out")
    [ "$frame" -ge "$start" ] || fail "F12 saved frame $frame, before the start $start"
    "$sim" "$replays/win.script" --start "${frame}f" --frames "$E2E_TMP/sim" --assets "$assets" ||
      fail "yokero-sim could not write the frames from $frame"
    expect_eq "$(compare -metric AE "$picture" "$E2E_TMP/sim/frame_$(printf %06d "$frame").png" null: 2>&1)" 0 \
      "pixels of frame $frame that differ from yokero-sim's"
    ;;
  watch)
    # The timeline's bar, in the frame's pixels (kit/window/timeline.h): a window of 1 x on this screen.
    bar_at() { echo $((132 + 432 * $1 / 100)) 462; }
    click_bar() {
      # shellcheck disable=SC2046
      xdotool mousemove --window "$wid" $(bar_at "$1") && xdotool click 1 || fail "could not click the timeline"
    }
    timeline_shown() { [ "$(count_pixels "$shot" 400x4+140+450 other)" -gt 1000 ]; }
    start_xvfb
    start_program "$out" "$err" env -C "$assets" SDL_AUDIODRIVER=dummy "$yokero" --replay "$replays/win.script" \
      --trace "$E2E_TMP/window.jsonl" --lang ja
    pid=$E2E_PID
    wid=$(wait_window "$pid") || exit 1
    wait_screen play_shown 20 "the watched game did not start"
    expect_eq "$(window_size "$wid")" 640x480 "the window's size"
    # End plays quietly to the last frame, and pauses there (the recording would end right after it);
    # Home goes back to the first, so the game starts again, still paused until P.
    send_key End
    sleep 1
    send_key Home
    sleep 1
    send_key p
    send_key L
    send_key L
    send_key J
    send_key p
    send_key period
    send_key period
    send_key p
    # The mouse shows the timeline over the frame; a click seeks three quarters in, then one back a little.
    xdotool mousemove --window "$wid" 320 240 && xdotool mousemove --window "$wid" 330 250
    wait_screen timeline_shown 10 "the timeline did not show"
    click_bar 75
    sleep 0.5
    click_bar 60
    send_key minus
    send_key equal
    send_key equal
    send_key equal
    send_key equal
    wait_exit "$pid" 120
    expect_eq "$E2E_CODE" 0 "exit code (the script's close)"
    expect_eq "$(grep -v '^CRITICAL: ' "$err")" "" "stderr"
    expect_eq "$(digest "$E2E_TMP/window.jsonl")" "$(sed -n 's/^digest sha256 //p' "$replays/win.expected")" \
      "digest of the win watched with seeks and speeds (kept with E2E_KEEP)"
    # With --record: seeks on and back (the recording is cut back as a rewind cuts it) and a speed, then
    # an arrow takes over.
    record="$E2E_TMP/watched.script"
    start_program "$out" "$err" env -C "$assets" SDL_AUDIODRIVER=dummy "$yokero" --replay "$replays/win.script" \
      --record "$record" --trace "$E2E_TMP/window.jsonl" --lang ja
    pid=$E2E_PID
    wid=$(wait_window "$pid") || exit 1
    wait_screen play_shown 20 "the watched game did not start"
    send_key L
    send_key equal
    xdotool mousemove --window "$wid" 320 240 && xdotool mousemove --window "$wid" 330 250
    click_bar 30
    send_key Home
    sleep 2
    xdotool keydown Left
    sleep 1
    xdotool keyup Left
    close_window "$wid"
    wait_exit "$pid" 20
    expect_eq "$E2E_CODE" 0 "exit code"
    expect_eq "$(grep -v '^CRITICAL: ' "$err")" "" "stderr"
    grep -q '^[0-9]* left$' "$record" || fail "the player's walk is not in the recording"
    "$sim" "$record" --trace "$E2E_TMP/sim.jsonl" --assets "$assets" || fail "yokero-sim ended with $?"
    expect_eq "$(digest "$E2E_TMP/window.jsonl")" "$(digest "$E2E_TMP/sim.jsonl")" \
      "the window's trace against yokero-sim's (kept with E2E_KEEP)"
    help=$("$yokero" --help)
    for keys in "J, L" "Home, End" "." "-, =, Keypad -, Keypad +"; do
      [[ $help == *$'\n'"$keys  "* ]] || fail "yokero --help does not list $keys"
    done
    ;;
  refused)
    # With a display there, a window that opened would keep the game running: exit code 2 within a few
    # seconds shows that none did.
    start_xvfb
    folder="$E2E_TMP/unwritable"
    mkdir "$folder"
    chmod 555 "$folder"
    # Whoever may write anyway (root) is made nobody for this one run.
    as_nobody=()
    touch "$folder/probe" 2>/dev/null && rm "$folder/probe" && as_nobody=(unshare -U)
    printf '1 -\n2 jump\n' >"$E2E_TMP/broken.script"
    for refused in record replay; do
      case $refused in
        record) args=(--record "$folder/game.script") what="cannot write the recording $folder/game.script: " ;;
        replay) args=(--replay "$E2E_TMP/broken.script") what="$E2E_TMP/broken.script: line 2: unknown key \"jump\"" ;;
      esac
      start_program "$out" "$err" "${as_nobody[@]}" env -C "$assets" SDL_AUDIODRIVER=dummy "$yokero" "${args[@]}"
      wait_exit "$E2E_PID" 10
      expect_eq "$E2E_CODE" 2 "exit code with --$refused"
      expect_eq "$(grep -c . "$err")" 1 "stderr lines with --$refused ($(cat "$err"))"
      grep -qF "yokero: $what" "$err" || fail "stderr with --$refused: $(cat "$err")"
    done
    [ ! -e "$folder/game.script" ] || fail "a recording was made in the unwritable folder"
    ;;
  disk_full)
    # A file system of 4 KiB of its own for the recording (a mount namespace, which needs root or
    # unprivileged user namespaces); key taps fill it with lines while the title screen waits.
    unshare -rm true 2>/dev/null || { echo "skipped: a small tmpfs needs root or unshare -rm"; exit 77; }
    disk="$E2E_TMP/disk"
    mkdir "$disk"
    start_xvfb
    start_program "$out" "$err" unshare -rm sh -c \
      'mount -t tmpfs -o size=4k tmpfs "$0" && "$@"; code=$?; cp "$0/game.script" "$0.script"; exit $code' \
      "$disk" env -C "$assets" SDL_AUDIODRIVER=dummy "$yokero" --record "$disk/game.script"
    shell=$E2E_PID
    wait_until 10 "the game did not start" pgrep -P "$shell"
    pid=$(pgrep -P "$shell")
    wid=$(wait_window "$pid") || exit 1
    wait_screen title_shown 20 "the Title screen did not show"
    for _ in $(seq 100); do
      xdotool key --delay 20 Left Right Left Right Left Right Left Right Left Right || fail "could not send keys"
      grep -q 'cannot write the recording' "$err" && break
    done
    close_window "$wid"
    wait_exit "$shell" 20
    expect_eq "$E2E_CODE" 0 "exit code"
    expect_eq "$(grep -v '^CRITICAL: ' "$err")" "yokero: cannot write the recording $disk/game.script: No space left \
on device; it ends with its last whole line, and the game goes on unrecorded" "stderr"
    [ "$(tail -c 1 "$disk.script" | od -An -c | tr -d ' ')" = '\n' ] || fail "the recording's last line is cut"
    "$sim" "$disk.script" --assets "$assets" 2>"$E2E_TMP/sim.err" ||
      fail "yokero-sim refused the recording: $(cat "$E2E_TMP/sim.err")"
    ;;
  hang_up)
    # The terminal the game was started from closes: SIGHUP ends the game as the close box does, and the
    # recording, to its close line, gives yokero-sim the window's very trace.
    start_xvfb
    start_recorded "$assets"
    start_play
    kill -HUP "$pid"
    wait_exit "$pid" 20
    expect_eq "$E2E_CODE" 0 "exit code"
    expect_eq "$(grep -v '^CRITICAL: ' "$err")" "" "stderr"
    tail -n 1 "$E2E_TMP/game.script" | grep -q '^close +[0-9]*$' ||
      fail "the recording's last line: $(tail -n 1 "$E2E_TMP/game.script")"
    "$sim" "$E2E_TMP/game.script" --trace "$E2E_TMP/sim.jsonl" --assets "$assets" || fail "yokero-sim ended with $?"
    expect_eq "$(digest "$E2E_TMP/window.jsonl")" "$(digest "$E2E_TMP/sim.jsonl")" "the window's trace against yokero-sim's"
    ;;
  display_lost)
    # The X server ends under the running game: the game ends too, at once, with one line, and what it
    # was writing is written first: the recording's run in progress, the trace to its exit object.
    start_xvfb
    start_recorded "$assets"
    kill "$E2E_XVFB_PID"
    wait "$E2E_XVFB_PID" 2>/dev/null
    E2E_XVFB_PID=""
    wait_exit "$pid" 10
    expect_eq "$E2E_CODE" 1 "exit code"
    expect_eq "$(grep -v '^CRITICAL: ' "$err")" "yokero: the display went away" "stderr"
    tail -n 1 "$E2E_TMP/game.script" | grep -q '^[0-9]* -$' ||
      fail "the recording's last line: $(tail -n 1 "$E2E_TMP/game.script")"
    tail -n 1 "$E2E_TMP/window.jsonl" | grep -q '^{"exit":1,' || fail "the trace's last line"
    ;;
  hang_up_at_start)
    # The hang-up comes as soon as the recording holds its first lines (the files are started just before
    # the window opens), then a little later each time: before SDL starts, while it starts and once the
    # window is up, each a close.
    start_xvfb
    record="$E2E_TMP/game.script"
    for delay in 0 0.02 0.05 0.1 0.2 0.4; do
      rm -f "$record" "$E2E_TMP/window.jsonl"
      start_program "$out" "$err" env -C "$assets" SDL_AUDIODRIVER=dummy "$yokero" --record "$record" \
        --trace "$E2E_TMP/window.jsonl"
      pid=$E2E_PID
      wait_until 10 "the recording did not start" grep -q '^epoch ' "$record"
      sleep "$delay"
      kill -HUP "$pid"
      wait_exit "$pid" 20
      expect_eq "$E2E_CODE" 0 "exit code after a hang-up $delay s after the start"
      expect_eq "$(grep -v '^CRITICAL: ' "$err")" "" "stderr after a hang-up $delay s after the start"
      tail -n 1 "$record" | grep -q '^close' || fail "the recording's last line ($delay s): $(tail -n 1 "$record")"
      tail -n 1 "$E2E_TMP/window.jsonl" | grep -q '^{"exit":0,' || fail "the trace's last line ($delay s)"
      "$sim" "$record" --trace "$E2E_TMP/sim.jsonl" --assets "$assets" || fail "yokero-sim ended with $?"
      expect_eq "$(digest "$E2E_TMP/window.jsonl")" "$(digest "$E2E_TMP/sim.jsonl")" \
        "the window's trace against yokero-sim's ($delay s)"
    done
    ;;
  out_of_memory)
    # Memory runs out on the Title screen, a few seconds in (tests/cli/memory_runs_out.cpp: every
    # allocation after the first 12000 fails).
    start_xvfb
    record="$E2E_TMP/game.script"
    start_program "$out" "$err" env -C "$assets" SDL_AUDIODRIVER=dummy LD_PRELOAD="$E2E_MEMORY_RUNS_OUT" \
      NEWS_BEFORE_MEMORY_RUNS_OUT=12000 "$yokero" --record "$record" --trace "$E2E_TMP/window.jsonl"
    pid=$E2E_PID
    wait_exit "$pid" 120
    expect_eq "$E2E_CODE" 255 "exit code"
    expect_eq "$(grep -v '^CRITICAL: ' "$err")" "yokero: out of memory" "stderr"
    tail -n 1 "$record" | grep -q '^[0-9]* -$' || fail "the recording's last line: $(tail -n 1 "$record")"
    expect_eq "$(tail -n 1 "$E2E_TMP/window.jsonl")" '{"exit":255,"calls":[]}' "the trace's last line"
    frames=$(grep -c '^{"frame":' "$E2E_TMP/window.jsonl")
    [ "$frames" -gt 10 ] || fail "the trace holds $frames frames"
    # Every frame the window's trace holds is the frame yokero-sim plays from the recording.
    "$sim" "$record" --trace "$E2E_TMP/sim.jsonl" --assets "$assets" || fail "yokero-sim ended with $?"
    expect_eq "$(head -n "$frames" "$E2E_TMP/sim.jsonl" | digest /dev/stdin)" \
      "$(head -n "$frames" "$E2E_TMP/window.jsonl" | digest /dev/stdin)" "the window's frames against yokero-sim's"
    ;;
  two_copies)
    # The first copy records; the second, started as from a cron job or `env -i`, has no XDG_RUNTIME_DIR
    # and so takes its one-copy lock in a folder of its own, and names the same recording.
    start_xvfb
    record="$E2E_TMP/game.script"
    start_recorded "$assets"
    start_play
    mkdir -m 700 "$E2E_TMP/home"
    start_program "$E2E_TMP/second.out" "$E2E_TMP/second.err" env -u XDG_RUNTIME_DIR -C "$assets" \
      HOME="$E2E_TMP/home" SDL_AUDIODRIVER=dummy "$yokero" --record "$record"
    wait_exit "$E2E_PID" 10
    expect_eq "$E2E_CODE" 2 "the second copy's exit code"
    expect_eq "$(cat "$E2E_TMP/second.err")" \
      "yokero: cannot write the recording $record: another copy of Yokero is writing it" "the second copy's stderr"
    close_window "$wid"
    wait_exit "$pid" 20
    expect_eq "$E2E_CODE" 0 "exit code"
    head -n 1 "$record" | grep -q '^# yokero ' || fail "the recording's first line: $(head -n 1 "$record")"
    tail -n 1 "$record" | grep -q '^close' || fail "the recording's last line: $(tail -n 1 "$record")"
    "$sim" "$record" --trace "$E2E_TMP/sim.jsonl" --assets "$assets" || fail "yokero-sim ended with $?"
    expect_eq "$(digest "$E2E_TMP/window.jsonl")" "$(digest "$E2E_TMP/sim.jsonl")" "the window's trace against yokero-sim's"
    ;;
  *)
    fail "unknown case $1"
    ;;
esac
