#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it. Arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/build.sh --target snakehide
exec build/bin/snakehide "$@"
