#!/usr/bin/env bash
# Checks the include rules of the tree (run by the tests; exits 1 with the offending lines):
#  - the game's folders depend one way: core <- characters <- match <- presentation, services
#    <- ui <- app (a folder includes only lower ones and itself);
#  - engine/ includes nothing of the game and names none of the game's component types;
#  - library headers are included only inside engine/ (and by tools, tests and benchmarks);
#  - tinygltf and meshoptimizer only inside engine/render;
#  - GL through engine/render/Gl.h alone (the browser build has no libepoxy).
set -uo pipefail
cd "$(dirname "$0")/.."

game='core characters match presentation services ui app'
out=$(mktemp)
trap 'rm -f "$out"' EXIT

# 1. The game's folders, one way.
grep -rnE --include='*.h' --include='*.cpp' '^\s*#\s*include\s+"[a-z]+/' $game |
    awk -F: '
    BEGIN { r["core"]=0; r["characters"]=1; r["match"]=2; r["presentation"]=3; r["services"]=3; r["ui"]=4; r["app"]=5 }
    {
        split($1, p, "/"); mine = p[1]
        line = $0; sub(/^[^:]*:[^:]*:/, "", line)
        inc = line; sub(/^[^"]*"/, "", inc); sub(/\/.*/, "", inc)
        if (!(inc in r) || inc == mine) next
        if (r[inc] >= r[mine]) printf "%s:%s includes %s/, but %s/ may use only the folders below it\n", $1, $2, inc, mine
    }' >> "$out"

# 2. The engine knows no game: no include of a game folder, no game component type by name.
grep -rnE --include='*.h' --include='*.cpp' '^\s*#\s*include\s+"(core|characters|match|ui|presentation|services|app)/' engine |
    sed 's/$/  <- the engine includes the game/' >> "$out"
types=$(grep -ohE 'registry\.add<[A-Za-z_]+>\("[A-Za-z_]+"\)' app/GameRegistry.cpp | sed -E 's/.*\("([A-Za-z_]+)"\).*/"\1"/' | sort -u)
if [ -z "$types" ]; then
    echo "app/GameRegistry.cpp: no component types found (has the registry moved?)" >> "$out"
else
    grep -rnF --include='*.h' --include='*.cpp' "$types" engine | sed 's/$/  <- the engine names a game type/' >> "$out"
fi

# 3. Libraries stay behind engine/.
grep -rnE --include='*.h' --include='*.cpp' \
    '^\s*#\s*include\s+[<"](SDL|GLES|EGL|epoxy|emscripten|btBullet|Bullet|Recast|Detour|sqlite3|stb_|nlohmann|tweeny|tiny_gltf|meshoptimizer)' $game |
    sed 's/$/  <- a library header outside engine\//' >> "$out"

# 4. The model libraries belong to engine/render alone (tools write models through it).
grep -rnE --include='*.h' --include='*.cpp' '^\s*#\s*include\s+[<"](tiny_gltf|meshoptimizer)' \
    engine tools tests bench $game | grep -v '^engine/render/' |
    sed 's/$/  <- a model library header outside engine\/render/' >> "$out"

# 5. One way in to GL, which the browser build takes without libepoxy.
grep -rnE --include='*.h' --include='*.cpp' '^\s*#\s*include\s+[<"](epoxy|GLES)' engine tools tests bench $game |
    grep -v '^engine/render/Gl\.h:' | sed 's/$/  <- GL headers outside engine\/render\/Gl.h/' >> "$out"

if [ -s "$out" ]; then
    sed 's/^/check-layers: /' "$out"
    echo "check-layers: $(wc -l < "$out") problem(s)"
    exit 1
fi
echo "check-layers: the game's folders depend one way and the engine knows no game"
