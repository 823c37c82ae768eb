#!/usr/bin/env bash
# scripts/check-layers.sh against the edits that slip past a compiler or a careless check: on a
# small copy of the tree's shape, a clean tree passes and each probe edit fails it.
set -uo pipefail
src="$(cd "$(dirname "$0")/../.." && pwd)"
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree"/{scripts,engine/scene,core,characters,match,presentation,services,ui,app}
cp "$src/scripts/check-layers.sh" "$tree/scripts/"
cat > "$tree/app/GameRegistry.cpp" <<'EOF'
void RegisterGameComponents(Registry& registry) { registry.add<GamePanel>("GamePanel"); }
EOF
echo 'class Scene {};' > "$tree/engine/scene/Scene.h"
echo '#include "engine/scene/Scene.h"' > "$tree/core/Messenger.h"
echo 'class ChildControl {};' > "$tree/characters/ChildControl.h"
echo 'class GameManager {};' > "$tree/match/GameManager.h"
echo 'class AdsManager {};' > "$tree/services/AdsManager.h"
printf '#include "core/Messenger.h"\nclass GamePanel {};\n' > "$tree/ui/GamePanel.h"
echo '#include "ui/GamePanel.h"' > "$tree/app/GameRun.h"

failed=0
if ! out=$("$tree/scripts/check-layers.sh" 2>&1); then
    echo "check-layers-probes: the clean tree fails: $out"
    failed=1
fi
# file | line added: each must fail the check.
probes=(
    'core/Messenger.h|#include <ui/GamePanel.h>'
    'core/Messenger.h|#include "../ui/GamePanel.h"'
    'core/Probe.cpp|#include "./../match/GameManager.h"'
    'core/Probe.hpp|#include "ui/GamePanel.h"'
    'characters/Probe.inl|#include <match/GameManager.h>'
    'presentation/Probe.cpp|#include "../services/AdsManager.h"'
    'ui/Probe.cc|#include "app/GameRun.h"'
    'engine/scene/Scene.h|#include <ui/GamePanel.h>'
    'engine/scene/Scene.h|#include "../../ui/GamePanel.h"'
    'engine/scene/Probe.hpp|#include "core/Messenger.h"'
    'engine/scene/Scene.h|class ChildControl;'
    'engine/scene/Scene.cpp|static int n = sizeof(GameManager*);'
    'engine/scene/Scene.cpp|// the GamePanel shows it'
    'engine/scene/Scene.cpp|const char* k = "GamePanel";'
)
for p in "${probes[@]}"; do
    file="$tree/${p%%|*}"
    line="${p#*|}"
    [ -f "$file" ] && cp "$file" "$tree/.keep" || rm -f "$tree/.keep"
    echo "$line" >> "$file"
    if "$tree/scripts/check-layers.sh" >/dev/null 2>&1; then
        echo "check-layers-probes: missed ${p%%|*}: $line"
        failed=1
    fi
    if [ -f "$tree/.keep" ]; then mv "$tree/.keep" "$file"; else rm -f "$file"; fi
done
[ "$failed" = 0 ] && echo "check-layers-probes: ${#probes[@]} probe edits caught, the clean tree passes"
exit "$failed"
