# The title screen an installed game must show, for the window tests and the packaging tests alike,
# which source it after window_lib.sh. The expected picture comes from yokero-sim (E2E_SIM) with the
# build's own assets (E2E_ASSETS): the headless stage draws the same pixels as the window, so a game
# that found its pictures, its sounds and its font shows exactly this frame. It is Japanese: the games
# it is compared with are started with --lang ja, as the user's locale might choose English.

# The third presented frame is the first with the title drawn: the first two are the Screen cycle's
# and the Title loop's own tests.
make_title_frame() {
  printf '3 -\nclose\n' >"$E2E_TMP/title.keys"
  "${E2E_SIM:?the yokero-sim program}" "$E2E_TMP/title.keys" --frames "$E2E_TMP/sim" \
    --assets "${E2E_ASSETS:?the assets folder}" >/dev/null 2>"$E2E_TMP/sim.err" ||
    fail "yokero-sim could not draw the title: $(cat "$E2E_TMP/sim.err")"
  [ -f "$E2E_TMP/sim/frame_000002.png" ] || fail "yokero-sim drew no title frame"
}

# How many pixels of window WID's screenshot differ from the title frame (the window's hint left out).
title_difference() {
  screenshot "$1" "$E2E_TMP/shot.png"
  compare_title "$E2E_TMP/shot.png" "$E2E_TMP/sim/frame_000002.png"
}

# Waits (at most 5 s) until window WID shows the title screen, pixel for pixel.
expect_title() {
  [ -f "$E2E_TMP/sim/frame_000002.png" ] || make_title_frame
  local wid=$1 deadline=$((SECONDS + 5)) difference
  until difference=$(title_difference "$wid") && [ "$difference" = 0 ]; do
    [ "$SECONDS" -lt "$deadline" ] ||
      fail "the window does not show the title screen: $difference pixels differ"
    sleep 0.1
  done
}
