#!/usr/bin/env bash
# Checks the include rules of the tree (run by the tests; exits 1 with the offending lines).
# The build enforces the folders' direction too (each folder's library sees only the include
# roots of the folders below it, cmake/Game.cmake); this catches what a compiler lets through,
# a `../` path, and says it before a build. The direction is written in docs/layers.md:
#  - the game's folders depend one way: core <- characters <- match <- presentation, services
#    <- ui <- app (a folder includes only lower ones and itself), whatever the spelling of the
#    include ("ui/X.h", <ui/X.h>, "../ui/X.h") and the file's extension;
#  - engine/ includes nothing of the game, in any spelling, and names no type of the game's
#    (a class, struct or enum the game folders declare, or a registered component), anywhere
#    in its files: code, comments and texts alike;
#  - library headers are included only inside engine/ (and by tools, tests and benchmarks);
#  - tinygltf and meshoptimizer only inside engine/render;
#  - GL through engine/render/Gl.h alone (the browser build has no libepoxy).
set -uo pipefail
cd "$(dirname "$0")/.."

game='core characters match presentation services ui app'
exts=(--include='*.h' --include='*.hpp' --include='*.hh' --include='*.hxx' --include='*.inl' --include='*.ipp'
      --include='*.cpp' --include='*.cc' --include='*.cxx' --include='*.c')
out=$(mktemp)
trap 'rm -f "$out"' EXIT

# Every include of the game folders and the engine, as "file:line:path" with the path as
# written between the quotes or brackets.
includes() {
    grep -rnE "${exts[@]}" '^\s*#\s*include\s*[<"][^>"]+[>"]' "$@" |
        sed -E 's/^([^:]*:[0-9]+:)\s*#\s*include\s*[<"]([^>"]+)[>"].*/\1\2/'
}

# 1, 2. The folder an include reaches, a `../` path resolved from the including file's folder:
# the game's folders one way, and none of them from the engine.
includes $game engine | awk -F: '
    BEGIN {
        r["core"]=0; r["characters"]=1; r["match"]=2; r["presentation"]=3; r["services"]=3; r["ui"]=4; r["app"]=5
    }
    {
        file = $1; line = $2; inc = $3
        n = split(file, p, "/"); mine = p[1]
        path = inc
        if (inc ~ /^\.\.?\//) {
            # Resolve against the including file folder.
            dir = ""; for (i = 1; i < n; i++) dir = dir p[i] "/"
            m = split(dir inc, q, "/"); k = 0
            for (i = 1; i <= m; i++) {
                if (q[i] == "" || q[i] == ".") continue
                if (q[i] == "..") { if (k > 0) k--; continue }
                s[++k] = q[i]
            }
            path = ""; for (i = 1; i <= k; i++) path = path (i > 1 ? "/" : "") s[i]
        }
        split(path, t, "/"); target = t[1]
        if (!(target in r) || target == mine) next
        if (mine == "engine")
            printf "%s:%s includes %s (%s/)  <- the engine includes the game\n", file, line, inc, target
        else if (r[target] >= r[mine])
            printf "%s:%s includes %s, but %s/ may use only the folders below it\n", file, line, inc, mine
    }' >> "$out"

# 2. The game's type names in the engine: the classes, structs and enums the game's headers
# declare at file scope (nested ones are often plain words: Screen, Options; a unit's own
# helpers are nobody else's) and its registered components.
# A name the engine declares as well is the engine's.
decl='^(class|struct|enum(\s+class)?)\s+([A-Z][A-Za-z0-9_]*)\b'
headers=(--include='*.h' --include='*.hpp' --include='*.hh' --include='*.hxx' --include='*.inl' --include='*.ipp')
declared() { grep -rhoE "${headers[@]}" "$decl" "$@" | sed -E "s/$decl.*/\3/" | sort -u; }
registered=$(grep -ohE 'registry\.add<[A-Za-z_]+>\("[A-Za-z_]+"\)' app/GameRegistry.cpp | sed -E 's/.*\("([A-Za-z_]+)"\).*/\1/' | sort -u)
if [ -z "$registered" ]; then
    echo "app/GameRegistry.cpp: no component types found (has the registry moved?)" >> "$out"
fi
# The engine's own types are those it defines (a forward declaration there is what is looked for).
defined() { grep -rhE "${headers[@]}" "$decl" "$@" | grep -v ';\s*$' | sed -E "s/$decl.*/\3/" | sort -u; }
names=$( (declared $game; echo "$registered") | sort -u | comm -23 - <(defined engine))
if [ -n "$names" ]; then
    pattern="\\b($(echo "$names" | paste -sd'|'))\\b"
    grep -rnwE "${exts[@]}" "$pattern" engine | sed 's/$/  <- the engine names a game type/' >> "$out"
fi

# 3. Libraries stay behind engine/.
includes $game | grep -E ':(SDL|GLES|EGL|epoxy|emscripten|btBullet|Bullet|Recast|Detour|sqlite3|stb_|nlohmann|tweeny|tiny_gltf|meshoptimizer)' |
    sed 's/$/  <- a library header outside engine\//' >> "$out"

# 4. The model libraries belong to engine/render alone (tools write models through it).
includes engine tools tests bench $game | grep -E ':(tiny_gltf|meshoptimizer)' | grep -v '^engine/render/' |
    sed 's/$/  <- a model library header outside engine\/render/' >> "$out"

# 5. One way in to GL, which the browser build takes without libepoxy.
includes engine tools tests bench $game | grep -E ':(epoxy|GLES)' | grep -v '^engine/render/Gl\.h:' | sed 's/$/  <- GL headers outside engine\/render\/Gl.h/' >> "$out"

if [ -s "$out" ]; then
    sed 's/^/check-layers: /' "$out"
    echo "check-layers: $(wc -l < "$out") problem(s)"
    exit 1
fi
echo "check-layers: the game's folders depend one way and the engine knows no game"
