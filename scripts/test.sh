#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the static checks of what
# changed since their last whole pass, the sanitizer build's unit tests and self-play, the fuzz
# targets, the browser build in a headless browser, then the test suite (the crash test among it).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/build.sh
# Nothing here may reach a real screen or sound card.
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
./scripts/tidy.sh
./scripts/sanitize.sh
./scripts/fuzz.sh 10
./scripts/web.sh --test
jobs="${SH_JOBS:-$(nproc 2>/dev/null || echo 2)}"
ctest --test-dir build --output-on-failure -j"$jobs" --timeout 600
