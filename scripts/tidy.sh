#!/usr/bin/env bash
# Runs clang-tidy with the repo's .clang-tidy over the engine's and the game's units and fails on
# any finding. Extra arguments go to run-clang-tidy (-fix, for one). It configures a tree of its
# own without precompiled headers: clang cannot read GCC's.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build-tidy -DSH_PRECOMPILED_HEADERS=OFF -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
run-clang-tidy -quiet -p build-tidy -j "$jobs" "$@" "^$PWD/(engine|core|characters|match|ui|presentation|services|app)/"
