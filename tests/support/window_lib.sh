# Helpers for tests of a program in a real window on a virtual X display: the window tests (tests/e2e/),
# the packaging's (tests/packaging/) and the benchmarks load it. Source it from bash:
#   . window_lib.sh; start_xvfb; start_program OUT ERR prog args...; wid=$(wait_window "$E2E_PID"); ...
# Every helper fails the test with one clear line (fail) instead of hanging: waits have time limits.
# Helpers that print a value run in a command substitution, where `fail` ends only that subshell: write
# `wid=$(wait_window "$pid") || exit 1`.
# Everything started here is stopped by `stop`, which runs on exit.

set -u

E2E_TMP=$(mktemp -d "${TMPDIR:-/tmp}/yokero-e2e.XXXXXX")
E2E_XVFB_PID=""
E2E_PIDS=()
# The game keeps its window's settings in the user's config folder: here, a folder of each test's own.
export XDG_CONFIG_HOME="$E2E_TMP/config"
# The game allows one copy per user, locked in the user's runtime folder: each test has one of its own
# (0700, as a session's is), so its games meet neither a game the user plays nor another test's.
export XDG_RUNTIME_DIR="$E2E_TMP/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
trap stop EXIT
trap 'exit 130' INT TERM

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

expect_eq() {
  [ "$1" = "$2" ] || fail "$3: expected '$2', got '$1'"
}

# Starts a virtual display of its own, of SIZE (default 1024x768), and exports DISPLAY. Xvfb picks a free
# display number and writes it to a fifo once it accepts clients, so neither fixed numbers nor sleeps are
# needed. Without -noreset the server would reset whenever its last client leaves and turn away a
# program that connects again at that moment (as one does that closes its window and opens another).
start_xvfb() {
  local fifo="$E2E_TMP/displayfd" display="" size=${1:-1024x768}
  rm -f "$fifo"
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset 3>"$fifo" 2>"$E2E_TMP/xvfb.log" &
  E2E_XVFB_PID=$!
  read -r -t 10 display <"$fifo" || true
  [ -n "$display" ] || fail "Xvfb did not start: $(cat "$E2E_TMP/xvfb.log")"
  export DISPLAY=":$display"
}

# Starts the openbox window manager on the display and waits until it manages windows.
start_openbox() {
  openbox --sm-disable >"$E2E_TMP/openbox.log" 2>&1 &
  E2E_PIDS+=("$!")
  wait_until 10 "openbox did not start" window_manager_running
}
window_manager_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

# Runs a program in the background with its output in files; its pid is in E2E_PID.
start_program() {
  local out=$1 err=$2
  shift 2
  "$@" >"$out" 2>"$err" &
  E2E_PID=$!
  E2E_PIDS+=("$E2E_PID")
}

# A process that has ended and been waited for is no longer ours to stop: its pid may be reused.
forget_pid() {
  local kept=() p
  for p in "${E2E_PIDS[@]}"; do
    [ "$p" = "$1" ] || kept+=("$p")
  done
  E2E_PIDS=("${kept[@]}")
}

# Prints the id of PID's visible window once it shows. xdotool's search ends at once with an X error
# when any window goes away while it looks, so it is made again until the window shows or 10 s have
# passed.
wait_window() {
  local wid="" deadline=$((SECONDS + 10))
  while [ -z "$wid" ] && [ "$SECONDS" -lt "$deadline" ]; do
    wid=$(timeout $((deadline - SECONDS)) xdotool search --sync --onlyvisible --pid "$1" 2>/dev/null | head -n 1)
  done
  [ -n "$wid" ] || fail "no window of process $1 showed within 10 s"
  echo "$wid"
}

# Waits until PID ends (at most SECONDS, default 10) and puts its exit code in E2E_CODE. Call it
# directly, not in a command substitution: only this shell can collect its own child's exit code.
wait_exit() {
  local pid=$1 limit=${2:-10}
  local deadline=$((SECONDS + limit))
  while kill -0 "$pid" 2>/dev/null; do
    [ "$SECONDS" -lt "$deadline" ] || fail "process $pid did not end within $limit s"
    sleep 0.05
  done
  E2E_CODE=0
  wait "$pid" || E2E_CODE=$?
  forget_pid "$pid"
}

# Waits until FILE has a line matching PATTERN (at most SECONDS, default 10).
wait_line() {
  local file=$1 pattern=$2 limit=${3:-10}
  local deadline=$((SECONDS + limit))
  until grep -q -- "$pattern" "$file" 2>/dev/null; do
    [ "$SECONDS" -lt "$deadline" ] || fail "no line matching '$pattern' in $file within $limit s"
    sleep 0.05
  done
}

# Presses and releases a key (an xdotool key name: space, Left, alt+F4) as a person would: held for a
# few frames, not the instant tap of `xdotool key`.
send_key() {
  xdotool keydown "$1" && sleep 0.06 && xdotool keyup "$1" || fail "could not send key $1"
}

# Clicks the close box: the window gets WM_DELETE_WINDOW, with or without a window manager.
close_window() {
  "${E2E_SEND_CLOSE:?the send_close program}" "$1" || fail "could not ask window $1 to close"
}

window_title() { xdotool getwindowname "$1"; }

# The client area as WIDTHxHEIGHT.
window_size() {
  xwininfo -id "$1" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }'
}

# The client area on the screen as WIDTHxHEIGHT+X+Y.
window_geometry() {
  xwininfo -id "$1" |
    awk '/Absolute upper-left X:/ { x = $4 } /Absolute upper-left Y:/ { y = $4 } /Width:/ { w = $2 }
         /Height:/ { h = $2 } END { print w "x" h "+" x "+" y }'
}

screenshot() {
  import -window "$1" "$2" || fail "could not take a screenshot of window $1"
}

# The colour of one pixel of an image, as ImageMagick writes it (srgb(0,128,255)).
pixel() {
  convert "$1" -format "%[pixel:p{$2,$3}]" info:
}

# Runs CMD until it succeeds, at most SECONDS; fails with "WHAT within SECONDS s" otherwise.
wait_until() {
  local limit=$1 what=$2
  shift 2
  local deadline=$((SECONDS + limit))
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || fail "$what within $limit s"
    sleep 0.05
  done
}

# How many pixels of the region GEOMETRY (WxH+X+Y) of an image are of a KIND: nonwhite, black, or
# other (neither black nor white).
count_pixels() {
  local image=$1 geometry=$2 kind=$3 recolour
  case $kind in
    nonwhite) recolour=(-fill black +opaque white) ;;
    black) recolour=(-fill white +opaque black) ;;
    other) recolour=(-fill white -opaque black -fill black +opaque white) ;;
    *) fail "unknown pixel kind $kind" ;;
  esac
  convert "$image" -crop "$geometry" +repage "${recolour[@]}" -format '%[fx:round(w*h*(1-mean))]\n' info:
}

# The bounding box (WxH+X+Y, in the image's coordinates) of the non-white pixels of a region, or none.
ink_box() {
  local image=$1 geometry=$2 x y
  x=${geometry#*+}
  y=${x#*+}
  x=${x%%+*}
  if [ "$(count_pixels "$image" "$geometry" nonwhite)" = 0 ]; then
    echo none
    return
  fi
  convert "$image" -crop "$geometry" +repage -trim -format "%wx%h+%[fx:page.x+$x]+%[fx:page.y+$y]\n" info:
}

# How many pixels of a window's picture of the Title screen (SHOT, the whole frame at any size) differ
# from yokero-sim's title frame (EXPECTED, at the same size), the place of the window's hint under the
# title's line ("F1: keys", drawn over the frame and never in it) left out of both. More arguments go to
# compare (-fuzz 5%).
compare_title() {
  local shot=$1 expected=$2 w
  shift 2
  # The expected picture's copy is made once: the waits that call this see it many times.
  local hidden="$expected.hidden.png"
  if [ ! -f "$hidden" ]; then
    w=$(identify -format %w "$expected")
    echo "rectangle 0,$((266 * w / 640)) $((220 * w / 640)),$((306 * w / 640))" >"$expected.hint"
    convert "$expected" -fill black -draw "$(cat "$expected.hint")" "$hidden"
  fi
  convert "$shot" -fill black -draw "$(cat "$expected.hint")" "$E2E_TMP/title_hidden_shot.png"
  compare -metric AE "$@" "$E2E_TMP/title_hidden_shot.png" "$hidden" null: 2>&1 || true
}

# How many pixels of the region GEOMETRY differ between two images by more than a few percent.
differing_pixels() {
  compare -metric AE -fuzz 4% "$1[$3]" "$2[$3]" null: 2>&1 >/dev/null | cut -d' ' -f1
}

# Writes a WIDTHxHEIGHT white image with PICTURE drawn at X,Y as a game draws it: its alpha channel
# honoured, or black transparent when it has none. More "PICTURE X Y" triples draw more pictures.
compose_on_white() {
  local out=$1 size=$2 layers=() picture
  shift 2
  while [ $# -ge 3 ]; do
    picture=$1
    [ -f "$picture" ] || fail "no picture $picture"
    if [ "$(identify -format '%A' "$picture")" = True ] || [ "$(identify -format '%A' "$picture")" = Blend ]; then
      layers+=("(" "$picture" ")")
    else
      layers+=("(" "$picture" -transparent black ")")
    fi
    layers+=(-geometry "+$2+$3" -composite)
    shift 3
  done
  convert -size "$size" xc:white "${layers[@]}" "$out" || fail "could not compose $out"
}

# Stops what was started here: programs first, then the display.
stop() {
  local pid
  for pid in "${E2E_PIDS[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
  if [ -n "$E2E_XVFB_PID" ]; then
    kill "$E2E_XVFB_PID" 2>/dev/null || true
    wait "$E2E_XVFB_PID" 2>/dev/null || true
  fi
  # E2E_KEEP=DIR keeps the screenshots, sound and logs of a run there, for a look after a failure.
  [ -z "${E2E_KEEP:-}" ] || cp -r "$E2E_TMP/." "$E2E_KEEP/"
  rm -rf "$E2E_TMP"
}
