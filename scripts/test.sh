#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test, the cheap checks first so
# that a slip is reported in seconds, not after the long stages: the formatting and the layers
# (before the build), the shaders (after it), the static checks of what changed since their
# last whole pass, the sanitizer build's unit tests and self-play, the fuzz targets, the browser
# build in a headless browser, then the test suite (the crash test among it).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
./scripts/check-format.sh
./scripts/check-layers.sh
./scripts/build.sh
# Nothing here may reach a real screen or sound card.
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
./scripts/check-shaders.sh build/bin/shader_dump
./scripts/tidy.sh
./scripts/sanitize.sh
./scripts/fuzz.sh 10
./scripts/web.sh --test
jobs="${SH_JOBS:-$(nproc 2>/dev/null || echo 2)}"
# The three checks above ran already.
ctest --test-dir build --output-on-failure -j"$jobs" --timeout 600 -E '^Check(Format|Layers|Shaders)$'
