#!/usr/bin/env bash
# Checks the source before anything is built: every tracked C++ file is formatted as .clang-format says,
# and every folder includes only what its room may see. The game's rooms include only downwards (shell/
# over player/ and stage/, both over state/); the kit sees neither the game nor the programs; inside the
# kit the shared rooms see no backend, kit/sdl/ sees neither platform over it, and no backend sees
# another's. Which of the kit's headers a folder may include is listed below, folder by folder: the game
# sees kit/kit.h alone, each program the one backend it opens.
set -euo pipefail
cd "$(dirname "$0")/../.."

if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files -- '*.cpp' '*.h' '*.c')
else
  mapfile -t files < <(find . -path './build*' -prune -o -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.c' \) -print)
fi
clang-format --dry-run --Werror "${files[@]}"

# folder, then the folders it must not include. Each folder is searched with its sub-folders.
status=0
while read -r folder above; do
  if grep -rnE --include='*.h' --include='*.cpp' "#include \"($above)/" "$folder"; then
    echo "$folder/ includes a folder it must not see ($above)" >&2
    status=1
  fi
done <<'LAYERS'
kit game|programs|tools
game programs|tools
game/state game/player|game/stage|game/shell
game/player game/stage|game/shell
game/stage game/player|game/shell
kit/assets kit/sdl|kit/window|kit/web|kit/headless|kit/settings
kit/sound kit/sdl|kit/window|kit/web|kit/headless|kit/settings
kit/input kit/sdl|kit/window|kit/web|kit/headless|kit/settings
kit/clock kit/sdl|kit/window|kit/web|kit/headless|kit/settings
kit/layout kit/sdl|kit/window|kit/web|kit/headless|kit/settings
kit/settings kit/sdl|kit/window|kit/web|kit/headless
kit/sdl kit/window|kit/web|kit/headless|kit/settings
kit/window kit/web|kit/headless
kit/web kit/window|kit/headless|kit/settings
kit/headless kit/sdl|kit/window|kit/web|kit/settings
programs/replay programs/cli|programs/yokero|programs/yokero-sim|programs/page
programs/cli programs/yokero|programs/yokero-sim|programs/page
programs/yokero programs/yokero-sim|programs/page
programs/yokero-sim programs/yokero|programs/page
programs/page programs/cli|programs/yokero|programs/yokero-sim
tools tools/gate
LAYERS

# folder, then the only headers of the kit and of the game it may include (a pattern of paths).
allowed() {
  local folder=$1 pattern=$2
  if grep -rnoE --include='*.h' --include='*.cpp' '#include "(kit|game)/[^"]*"' "$folder" |
    grep -vE "#include \"($pattern)\"$" | grep -vE "^$folder/[^:]*:[0-9]+:#include \"$folder/"; then
    echo "$folder/ includes a header of the kit or the game it must not see (it may: $pattern)" >&2
    status=1
  fi
}
for room in state player stage shell; do allowed "game/$room" 'kit/kit\.h|game/[a-z_]+/[a-z_]+\.h'; done
allowed programs/replay 'kit/(kit|call_log|warn)\.h|kit/clock/script_line\.h|kit/assets/language\.h|game/shell/game_observer\.h'
allowed programs/cli 'kit/warn\.h|kit/assets/(asset_file|language)\.h|game/state/asset_table\.h'
allowed programs/yokero 'kit/(kit|warn|seek|rewind)\.h|kit/input/action_keys\.h|kit/assets/language\.h|kit/settings/settings\.h|kit/window/(window|message_box|single_instance)\.h|game/shell/run_game\.h'
allowed programs/yokero-sim 'kit/(kit|warn|seek)\.h|kit/assets/picture\.h|kit/headless/headless\.h|game/shell/run_game\.h'
allowed programs/page 'kit/(kit|rewind)\.h|kit/assets/language\.h|kit/web/page(_actions)?\.h|game/shell/run_game\.h'
allowed tools/asset_maker 'game/state/(game_state|asset_table)\.h|game/stage/[a-z_]+\.h'
exit "$status"
