#!/usr/bin/env bash
# The game and its unit tests built with AddressSanitizer and UndefinedBehaviorSanitizer in
# build-asan/ (only what runs here is built), then run under them: every finding is fatal.
#   scripts/sanitize.sh          # CI: the unit tests and a 100-level self-play
#   scripts/sanitize.sh --soak   # also 1,000 levels on each side, and every bench once
set -euo pipefail
cd "$(dirname "$0")/.."
soak=0
[ "${1:-}" = "--soak" ] && soak=1
jobs="${SH_JOBS:-$(nproc 2>/dev/null || echo 2)}"
targets=(unit-tests snakehide)
bench=OFF
if [ "$soak" -eq 1 ]; then
  bench=ON
fi
# clang, at -O1 without debug tables: it builds this in little more than half gcc's time, and
# the game still runs at a useful pace.
CC=clang CXX=clang++ cmake -S . -B build-asan -DSH_SANITIZE=ON -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE=-O1 \
  -DSH_BUILD_BENCH="$bench" >/dev/null
if [ "$soak" -eq 1 ]; then
  cmake --build build-asan -j"$jobs" >/dev/null 2>&1 || cmake --build build-asan -j"$jobs"
else
  cmake --build build-asan -j"$jobs" --target "${targets[@]}" >/dev/null 2>&1 ||
    cmake --build build-asan -j"$jobs" --target "${targets[@]}"
fi

# The content is the same bytes whatever the build: the main build's is used when it is there
# (scripts/test.sh builds it first), else it is made here.
for made in ABundles Resources; do
  if [ -d "build/bin/$made" ] && [ "$soak" -eq 0 ]; then
    rm -rf "build-asan/bin/$made"
    ln -s "$PWD/build/bin/$made" "build-asan/bin/$made"
  else
    if [ -L "build-asan/bin/$made" ]; then
      rm -f "build-asan/bin/$made"
      # The copy of the built-in resources is known to the build by a stamp, which a linked
      # folder left behind: without it the copy is made again.
      rm -f build-asan/content/resources.stamp
    fi
    cmake --build build-asan -j"$jobs" --target content >/dev/null 2>&1 || cmake --build build-asan -j"$jobs" --target content
  fi
done

export ASAN_OPTIONS="abort_on_error=1:detect_leaks=1:strict_string_checks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}" SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The render tests load Mesa's driver, which SDL unloads again; what it keeps at that moment
# would read as leaks of an unknown module. Loaded from the start, it stays, and is not.
preload=""
arch=$(gcc -print-multiarch 2>/dev/null || echo x86_64-linux-gnu)
for lib in "/usr/lib/$arch/libEGL_mesa.so.0" "/usr/lib/$arch/dri/swrast_dri.so"; do
  [ -e "$lib" ] && preload="${preload:+$preload:}$lib"
done

start=$(date +%s)
LD_PRELOAD="$preload" build-asan/bin/unit-tests --gtest_brief=1 >"$work/unit.log" 2>&1 || {
  tail -40 "$work/unit.log"
  echo "sanitize: the unit tests failed under the sanitizers"
  exit 1
}
echo "sanitize: unit tests: $(grep -E '^\[  PASSED  \]' "$work/unit.log" | tail -1) ($(($(date +%s) - start)) s)"

# A self-play run: exit 0, and not a line from a sanitizer.
selfplay() {
  local name="$1"
  shift
  local t0
  t0=$(date +%s)
  if ! build-asan/bin/snakehide --headless --autoplay --data-dir "$work/$name" "$@" >"$work/$name.out" 2>"$work/$name.err" ||
    grep -qE 'runtime error|AddressSanitizer|LeakSanitizer' "$work/$name.err"; then
    tail -30 "$work/$name.err"
    echo "sanitize: $name failed under the sanitizers"
    exit 1
  fi
  echo "sanitize: $name: $(cat "$work/$name.out") ($(($(date +%s) - t0)) s)"
}
selfplay levels-100 --levels 100 --seed 7
if [ "$soak" -eq 1 ]; then
  selfplay soak-child --levels 1000 --seed 11 --side child
  selfplay soak-snake --levels 1000 --seed 12 --side snake
  for b in build-asan/bin/bench-*; do
    # The benches that draw load Mesa's driver too (see the unit tests above).
    LD_PRELOAD="$preload" "$b" --benchmark_min_time=0.01 >"$work/bench.log" 2>&1 || {
      tail -30 "$work/bench.log"
      echo "sanitize: $(basename "$b") failed under the sanitizers"
      exit 1
    }
    echo "sanitize: $(basename "$b") ran clean"
  done
fi
