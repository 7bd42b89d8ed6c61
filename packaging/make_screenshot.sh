#!/bin/sh
# Makes packaging/screenshot.png, the picture the AppStream metadata shows: make_screenshot.sh BUILD_DIR.
# yokero-sim plays the replay that dodges the Missile all the way to the goal, with the game's own assets;
# its frame 2100 has the player, the enemy, the Missile and the warning that the enemy will power up.
set -eu
here=$(dirname -- "$(readlink -f -- "$0")")
sim=${1:?usage: make_screenshot.sh BUILD_DIR}/bin/yokero-sim
frame=2100
frames=$(mktemp -d)
trap 'rm -rf -- "$frames"' EXIT
# The replay ends with Escape on the Ending screen, so the game's exit code is 1.
"$sim" "$here/../tests/replays/dodge.script" --frames "$frames" --every "$frame" --assets "$here/../assets" \
  >/dev/null || [ $? -eq 1 ]
cp -- "$frames/$(printf 'frame_%06d.png' "$frame")" "$here/screenshot.png"
echo "packaging/screenshot.png: frame $frame of tests/replays/dodge.script"
