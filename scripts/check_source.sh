#!/usr/bin/env bash
# Checks the source before anything is built: every tracked C++ file is formatted as .clang-format says,
# and the game's folders include only downwards (shell/ over player/ and stage/, both over state/, all of
# them over the kit, which sees none of them).
set -euo pipefail
cd "$(dirname "$0")/.."

if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files -- '*.cpp' '*.h' '*.c')
else
  mapfile -t files < <(find . -path './build*' -prune -o -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.c' \) -print)
fi
clang-format --dry-run --Werror "${files[@]}"

# folder, then the folders it must not include
status=0
while read -r folder above; do
  if grep -nE "#include \"($above)/" "$folder"/*.h "$folder"/*.cpp; then
    echo "$folder/ includes a folder above it ($above)" >&2
    status=1
  fi
done <<'LAYERS'
kit state|player|stage|shell|replay|cli|app
state player|stage|shell|replay|cli|app
player stage|shell|replay|cli|app
stage player|shell|replay|cli|app
shell replay|cli|app
LAYERS
exit "$status"
