#!/usr/bin/env bash
# The game in a phone's browser: installs what it needs from Debian, builds the libraries from
# Debian's source packages once (cached in build-web/prefix/), builds the game to WebAssembly
# with WebGL 2 in build-web/game/, and serves the page on 127.0.0.1.
#   ./scripts/web.sh           # ... and prints the address to open
#   ./scripts/web.sh --build   # builds only
#   ./scripts/web.sh --test    # builds, then runs the browser tests (scripts/test.sh does this)
#   ./scripts/web.sh --bench   # builds, then measures the budgets beside the desktop's bench-render
# SH_JOBS sets the job count, SH_WEB_PORT the port (default 8765).
set -euo pipefail
cd "$(dirname "$0")/.."
mode=serve
case "${1:-}" in
  --build) mode=build ;;
  --test) mode=test ;;
  --bench) mode=bench ;;
  "") ;;
  *) echo "usage: scripts/web.sh [--build|--test|--bench]" >&2; exit 2 ;;
esac
jobs="${SH_JOBS:-$(nproc 2>/dev/null || echo 2)}"

./scripts/web-setup.sh
# The content is baked by the desktop build's tools (they run here, not in the browser); the
# desktop game writes the event log the browser's is held against.
./scripts/build.sh --target content snakehide >/dev/null
SH_JOBS="$jobs" ./scripts/web-libs.sh
# The machine's Node does not search Debian's /usr/share/nodejs (emcc's tools need acorn there).
export NODE_PATH=/usr/share/nodejs
t0=$(date +%s)
emcmake cmake -S . -B build-web/game -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" \
  -DSH_CONTENT_DIR="$PWD/build/bin" >build-web/configure.log 2>&1 || { tail -30 build-web/configure.log; exit 1; }
cmake --build build-web/game -j"$jobs" >build-web/build.log 2>&1 || { grep -E 'error|FAILED' -A3 build-web/build.log | head -60; exit 1; }
echo "web: built build-web/game/bin/index.html in $(($(date +%s) - t0)) s"

case "$mode" in
  build) ;;
  test) exec /usr/bin/python3 tests/web/browser_test.py build-web/game/bin build-web/test-artefacts ;;
  bench)
    ./scripts/build.sh --target bench-render >/dev/null
    exec /usr/bin/python3 bench/web/web_bench.py build-web/game/bin build/bin
    ;;
  serve)
    port="${SH_WEB_PORT:-8765}"
    echo "web: open http://127.0.0.1:$port/index.html (Ctrl-C stops the server)"
    exec /usr/bin/python3 -m http.server --bind 127.0.0.1 --directory build-web/game/bin "$port"
    ;;
esac
