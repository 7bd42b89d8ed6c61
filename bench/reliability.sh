#!/usr/bin/env bash
# Long runs of the headless game that no test makes: the Ending screen left open for a million frames,
# a thousand defeats and restarts, the memory of the largest script a player may give, and a memcheck of
# a short game. Prints each figure; the README's "Reliability" section quotes them. Needs valgrind and GNU
# time (Debian packages valgrind, time).
#
#   bench/reliability.sh            all four
#   bench/reliability.sh ending     or one of: ending, cycles, script, memcheck
#   RELIABILITY_BUILD=build-test bench/reliability.sh script   in a build folder of your own (default build-rel)
set -euo pipefail
cd "$(dirname "$0")/.."
which="${1:-all}"
build=${RELIABILITY_BUILD:-build-rel}

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)" --target yokero-sim >/dev/null
sim="$PWD/$build/bin/yokero-sim"
assets="$PWD/assets"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Runs yokero-sim on a script, drawing every frame, and prints its exit code, wall time, peak resident
# memory, the number of defeat sounds played and the state in its last frame (from the trace, streamed
# through a pipe to its reader and never kept whole).
measure() {
  local label="$1" script="$2"
  # --frames turns drawing on for every frame; only every 500,000th is written.
  mkdir -p "$work/frames"
  /usr/bin/time -f "%x %e %M" -o "$work/time" "$sim" "$script" --assets "$assets" --frames "$work/frames" \
    --every 500000 --trace >(awk -v tail="$work/tail" -v count="$work/defeats" \
    '/"PlaySoundFileOnce"/ { n++ } { before = last; last = $0 } END { print before > tail; print n + 0 > count }') \
    2>"$work/stderr" || true
  wait $!
  read -r code seconds peak <"$work/time"
  local state
  state="$(head -n 1 "$work/tail" | grep -o '"state":{[^}]*}' | tr -d '"{}' | sed 's/^state://')"
  printf '%-34s exit %s, %6.1f s, peak RSS %6d kB, defeats %s, stderr lines %s\n' "$label" "$code" "$seconds" \
    "$peak" "$(cat "$work/defeats")" "$(wc -l <"$work/stderr")"
  printf '%-34s %s\n' "" "$(tr ',' '\n' <<<"$state" | grep -E "$3" | paste -sd ' ')"
}

# The recorded win, kept on the Ending screen for `frames` more frames, then the close box.
ending_script() {
  grep -v '^close' tests/replays/win.script
  echo "$1 -"
  echo close
}

# `n` games lost and restarted: Space starts, the player stands still until the Wanderer or the Missile
# catches it (always before clock 2500), R returns to the title.
cycles_script() {
  echo "1 -"
  for ((i = 0; i < $1; i++)); do printf '1 space\n2500 -\n1 r\n5 -\n'; done
  echo close
}

if [[ "$which" == all || "$which" == ending ]]; then
  echo "== The Ending screen left open"
  for frames in ${ENDING_FRAMES:-100000 1000000}; do
    ending_script "$frames" >"$work/ending.script"
    measure "ending, $frames frames" "$work/ending.script" 'endingTicks|endingPictureY|stageClock'
  done
fi

if [[ "$which" == all || "$which" == cycles ]]; then
  echo "== Defeat and restart, again and again"
  for n in ${CYCLES:-100 1000}; do
    cycles_script "$n" >"$work/cycles.script"
    measure "$n defeat-restart cycles" "$work/cycles.script" 'stageClock|playerX|missileY'
  done
fi

if [[ "$which" == all || "$which" == script ]]; then
  echo "== The largest script: 16 MiB of one-frame lines of changing keys, against two lines"
  # 4,194,300 lines of four bytes: every line a step of its own, the most steps a script may hold.
  awk 'BEGIN { for (i = 0; i < 2097150; i++) printf "1 -\n1 s\n" }' >"$work/large.script"
  printf '1 -\nclose\n' >"$work/small.script"
  for script in large small; do
    /usr/bin/time -f "%x %e %M" -o "$work/time" "$sim" "$work/$script.script" --assets "$assets" \
      >/dev/null 2>"$work/stderr" || true
    read -r code seconds peak <"$work/time"
    printf '%-34s exit %s, %6.1f s, peak RSS %6d kB, %s bytes\n' "$script script" "$code" "$seconds" "$peak" \
      "$(stat -c %s "$work/$script.script")"
  done
fi

if [[ "$which" == all || "$which" == memcheck ]]; then
  echo "== valgrind memcheck of a 600-frame game (drawing on: every 100th frame written as PNG)"
  printf '60 -\n1 space\n200 right,down\n1 space\n200 left\n1 s\n137 up\nclose\n' >"$work/short.script"
  mkdir -p "$work/frames"
  valgrind --leak-check=full --error-exitcode=99 --log-file="$work/valgrind" \
    "$sim" "$work/short.script" --assets "$assets" --frames "$work/frames" --every 100 || true
  grep -E 'ERROR SUMMARY|definitely lost|indirectly lost|All heap blocks' "$work/valgrind" | sed 's/^==[0-9]*== */  /'
fi
