#!/usr/bin/env bash
# Checks the source before anything is built: every tracked C++ file is formatted as .clang-format says,
# and the game's folders include only downwards (shell/ over player/ and stage/, both over state/, all of
# them over the kit, which sees none of them), reaching the kit through kit/kit.h alone. Inside the kit,
# the shared rooms see no backend, kit/sdl/ sees neither of the two platforms over it, and no backend
# sees another's.
set -euo pipefail
cd "$(dirname "$0")/.."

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
kit state|player|stage|shell|replay|cli|app
state player|stage|shell|replay|cli|app
player stage|shell|replay|cli|app
stage player|shell|replay|cli|app
shell replay|cli|app
kit/assets kit/sdl|kit/window|kit/web|kit/headless
kit/sound kit/sdl|kit/window|kit/web|kit/headless
kit/input kit/sdl|kit/window|kit/web|kit/headless
kit/clock kit/sdl|kit/window|kit/web|kit/headless
kit/layout kit/sdl|kit/window|kit/web|kit/headless
kit/sdl kit/window|kit/web|kit/headless
kit/window kit/web|kit/headless
kit/web kit/window|kit/headless
kit/headless kit/sdl|kit/window|kit/web
LAYERS

# The game sees the platform only through kit/kit.h: none of its folders includes any other header of
# the kit's.
for folder in state player stage shell; do
  if grep -rnE --include='*.h' --include='*.cpp' '#include "kit/' "$folder" | grep -v '#include "kit/kit.h"'; then
    echo "$folder/ includes a header of the kit other than kit/kit.h" >&2
    status=1
  fi
done
exit "$status"
