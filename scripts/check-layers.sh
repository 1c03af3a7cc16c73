#!/usr/bin/env bash
# Checks that each layer of src/ includes only what it may, naming file and line of every
# include that breaks the rule. The compiler already refuses most of these (each target
# sees only its own layers' folders, see cmake/Layers.cmake); this catches what it cannot:
# relative includes that climb out of a folder, and library headers in the system folders.
#
#   engine (src/platform)  no game, front-end or app headers
#   game   (src/state …)   no front-end or app headers, no engine libraries
#                          (Bullet, Recast/Detour, SQLite, SDL, OpenAL, GL, Dear ImGui)
#   front end              no game or app headers
#   outside the engine     none of the engine's internals (platform/…/detail/)
set -euo pipefail
cd "$(dirname "$0")/.."

game_dirs=(state mission player enemies menu quests offers text tools)
game_headers="($(
  IFS='|'
  echo "${game_dirs[*]}"
))/|GameComponents\.h"
libraries='bt[A-Z][A-Za-z0-9_]*\.h|LinearMath/|BulletCollision/|BulletDynamics/|BulletSoftBody/|bullet/|Detour[A-Z][A-Za-z]*\.h|Recast[A-Za-z]*\.h|recastnavigation/|sqlite3|SDL2?/|SDL[_.a-z]|AL/|GL/|imgui'

failures=0

# Prints "file:line: include X: why" for every include in the files of `folders` whose
# target matches `pattern`.
check() {
  local why=$1 pattern=$2
  shift 2
  local folder
  for folder in "$@"; do
    [[ -d src/$folder ]] || continue
    while IFS= read -r hit; do
      echo "$hit: $why"
      failures=$((failures + 1))
    done < <(grep -rnE --include='*.h' --include='*.cpp' \
      "^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"]($pattern)" "src/$folder" || true)
  done
}

check "the engine layer may not include game code" "$game_headers|frontend/|app/" platform
check "includes name a path from src/, never ../" "\.\./" platform
check "game code may not include engine libraries" "$libraries" "${game_dirs[@]}"
check "game code may not include the front end or the app" "frontend/|app/" "${game_dirs[@]}"
check "includes name a path from src/, never ../" "\.\./" "${game_dirs[@]}"
check "the front end may not include game code" "$game_headers|app/" frontend
check "includes name a path from src/, never ../" "\.\./" frontend
check "only the engine may include its internals" "platform/[A-Za-z]+/detail/" \
  "${game_dirs[@]}" frontend app

if ((failures > 0)); then
  echo "check-layers: $failures include(s) break the layering" >&2
  exit 1
fi
echo "check-layers: every include keeps to its layer"
