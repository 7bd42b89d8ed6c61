#!/usr/bin/env bash
# Makes the README's pictures from replays, with yokero-sim: nothing here is drawn by hand.
#   docs/title.png                the Title screen
#   docs/missile_and_phantom.png  the stage with the Missile and the Phantom (tests/replays/dodge.script)
#   docs/gate.png                 the Rescue gate opening (tests/replays/win.script)
#   docs/ending.png               the Ending screen with its five lines (tests/replays/win.script)
#   docs/play.gif                 four seconds of play, every fourth frame (tests/replays/dodge.script)
# Needs ImageMagick (convert). Uses $YOKERO_SIM if set, else builds yokero-sim in build/.
set -euo pipefail
cd "$(dirname "$0")/.."

sim=${YOKERO_SIM:-}
if [ -z "$sim" ]; then
  cmake -S . -B build -DYOKERO_TESTS=OFF >/dev/null
  cmake --build build -j"$(nproc)" --target yokero-sim >/dev/null
  sim=build/bin/yokero-sim
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# yokero-sim numbers presented frames from 0. The Screen cycle's first test presents frame 0 and the
# Title screen's first test frame 1; what play tick T draws is presented as frame T + 2.
run() {  # run SCRIPT DIR EVERY: frames of a replay; Escape (1) and the close box (0) both end it well
  local code=0
  "$sim" "$1" --frames "$work/$2" --every "$3" --assets assets 2>/dev/null || code=$?
  if [ "$code" -gt 1 ]; then
    echo "make_pictures: yokero-sim failed on $1 ($code)" >&2
    exit 1
  fi
}

# The title stays up while no key is pressed: three frames of it, then the close box.
printf '# The Title screen, untouched.\n1 -\n3 -\n' >"$work/title.script"
run "$work/title.script" title 1
cp "$work/title/frame_000002.png" docs/title.png

run tests/replays/win.script win 20
cp "$work/win/frame_005200.png" docs/gate.png    # play tick 5198: the gate breaks open, the friend waves
cp "$work/win/frame_005620.png" docs/ending.png  # ending tick 417: all five lines

run tests/replays/dodge.script dodge 4
cp "$work/dodge/frame_003800.png" docs/missile_and_phantom.png  # play tick 3798
frames=()
for ((i = 3700; i <= 3940; i += 4)); do frames+=("$(printf '%s/dodge/frame_%06d.png' "$work" "$i")"); done
# Every fourth tick at 60 ticks a second: 1/15 s a frame, played at 7/100 s; a shared palette keeps it small.
convert -delay 7 -loop 0 "${frames[@]}" -resize 75% +dither -colors 32 -layers Optimize docs/play.gif

ls -l docs/title.png docs/missile_and_phantom.png docs/gate.png docs/ending.png docs/play.gif
