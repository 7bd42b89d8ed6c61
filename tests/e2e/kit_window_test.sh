#!/bin/bash
# The kit's real window under a virtual display: kit_window_test.sh CASE, with E2E_KIT_SMOKE and
# E2E_SEND_CLOSE naming the programs.
. "$(dirname "$0")/../support/window_lib.sh"

smoke=${E2E_KIT_SMOKE:?the kit_smoke program}
out="$E2E_TMP/out"
err="$E2E_TMP/err"

# The program ended with CODE and wrote exactly one line to stderr (a clear reason, nothing more).
expect_refusal() {
  expect_eq "$E2E_CODE" 255 "exit code"
  expect_eq "$(wc -l <"$err")" 1 "stderr lines ($(cat "$err"))"
}

frame_presented() {
  screenshot "$wid" "$E2E_TMP/shot.png"
  [ "$(pixel "$E2E_TMP/shot.png" 320 240)" = "srgb(0,128,255)" ]
}

open_window() {
  start_xvfb
  start_program "$out" "$err" "$smoke"
  pid=$E2E_PID
  wid=$(wait_window "$pid") || exit 1
}

case ${1:?case} in
  window)
    open_window
    expect_eq "$(window_title "$wid")" Yokero "title"
    expect_eq "$(window_size "$wid")" 640x480 "client area"
    xprop -id "$wid" WM_CLASS | grep -q '"yokero"' || fail "window class: $(xprop -id "$wid" WM_CLASS)"
    # The window shows a moment before its first frame is presented.
    wait_until 10 "no frame presented" frame_presented
    for point in "0 0" "320 240" "639 479"; do
      expect_eq "$(pixel "$E2E_TMP/shot.png" $point)" "srgb(0,128,255)" "the presented frame at $point"
    done
    send_key space
    wait_line "$out" '^space$'
    close_window "$wid"
    wait_exit "$pid"
    expect_eq "$E2E_CODE" 0 "exit code after the close box"
    ;;
  alt_f4)
    # No window manager here: the kit itself must see Alt+F4 and close.
    open_window
    xdotool windowfocus --sync "$wid"
    send_key alt+F4
    wait_exit "$pid"
    expect_eq "$E2E_CODE" 0 "exit code after Alt+F4"
    ;;
  inactive)
    # While the window is hidden the game stands still (no ticks), the close box still works, and
    # showing and focusing the window again resumes the frames.
    open_window
    wait_line "$out" '^tick 30$'
    xdotool windowunmap --sync "$wid"
    sleep 0.3
    before=$(grep -c '^tick' "$out")
    sleep 0.5
    expect_eq "$(grep -c '^tick' "$out")" "$before" "ticks while hidden"
    xdotool windowmap --sync "$wid"
    xdotool windowfocus --sync "$wid"
    wait_line "$out" "^tick $(((before + 2) * 30))\$"
    xdotool windowunmap --sync "$wid"
    close_window "$wid"
    wait_exit "$pid"
    expect_eq "$E2E_CODE" 0 "exit code after the close box while hidden"
    ;;
  second_copy)
    open_window
    # The second copy's stderr alone: the first may still be writing its own lines (no sound device).
    err="$E2E_TMP/err2"
    start_program "$E2E_TMP/out2" "$err" "$smoke"
    wait_exit "$E2E_PID"
    expect_refusal
    grep -q "already running" "$err" || fail "reason: $(cat "$err")"
    close_window "$wid"
    wait_exit "$pid"
    expect_eq "$E2E_CODE" 0 "exit code of the first copy"
    ;;
  no_display)
    start_program "$out" "$err" env -u DISPLAY -u WAYLAND_DISPLAY "$smoke"
    wait_exit "$E2E_PID"
    expect_refusal
    grep -qi "display" "$err" || fail "reason: $(cat "$err")"
    ;;
  reopen)
    start_xvfb
    start_program "$out" "$err" "$smoke" reopen
    wait_exit "$E2E_PID" 20
    expect_eq "$E2E_CODE" 0 "exit code ($(cat "$err"))"
    ;;
  sound)
    # Without a sound device (the default driver finds none here), with one that plays, and with one
    # whose output lands in a file, which then holds more than silence.
    start_xvfb
    for driver in default dummy disk; do
      : >"$err"
      if [ "$driver" = default ]; then
        start_program "$out" "$err" "$smoke" sound "$E2E_TMP"
      else
        start_program "$out" "$err" env SDL_AUDIODRIVER=$driver SDL_DISKAUDIOFILE="$E2E_TMP/audio.raw" \
          "$smoke" sound "$E2E_TMP"
      fi
      wait_exit "$E2E_PID" 20
      expect_eq "$E2E_CODE" 0 "exit code with the $driver driver ($(cat "$err"))"
      if [ "$driver" = default ]; then
        expect_eq "$(cat "$err")" "$(grep -m 1 'yokero: no sound device' "$err")" "one warning, no more"
      fi
    done
    [ "$(tr -d '\0' <"$E2E_TMP/audio.raw" | wc -c)" -gt 0 ] || fail "the disk driver wrote only silence"
    ;;
  *)
    fail "unknown case $1"
    ;;
esac
