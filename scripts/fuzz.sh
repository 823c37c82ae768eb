#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz/, with clang) and runs each one for a while over its corpus
# in fuzz/corpus/<target>/. CI runs them for 10 s each; a longer hunt:
#   scripts/fuzz.sh 600        # ten minutes a target
# New inputs go to build-fuzz/corpus/<target>/ (the committed corpus is only read); a crash
# stops the run with its input in build-fuzz/artefacts/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-10}"
jobs="${SH_JOBS:-$(nproc 2>/dev/null || echo 2)}"
CC=clang CXX=clang++ cmake -S fuzz -B build-fuzz -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-fuzz -j"$jobs" >/dev/null
mkdir -p build-fuzz/artefacts
# One target a core at a time; each is single-threaded.
run_target() {
  local dir="$1" target
  target=$(basename "$dir")
  mkdir -p "build-fuzz/corpus/$target"
  # The readers of JSON get JSON's pieces and the shapes that broke readers before, and may grow
  # an input to the whole length at once (deep nesting is reached by long insertions).
  local dict=()
  case "$target" in
    fuzz_script | fuzz_scene | fuzz_panels | fuzz_kitsettings | fuzz_bundle) dict=(-dict=fuzz/json.dict -len_control=0) ;;
  esac
  # Per input at most 10 s and 1 GiB; inputs of at most 64 KiB (a script, a settings file, a
  # bundle or store of test size).
  if UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 ASAN_OPTIONS=detect_leaks=1 \
      "build-fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=1024 -max_len=65536 \
      -artifact_prefix="build-fuzz/artefacts/$target-" -print_final_stats=1 "${dict[@]}" \
      "build-fuzz/corpus/$target" "$dir" >"build-fuzz/$target.log" 2>&1; then
    echo ok >"build-fuzz/$target.status"
  else
    echo failed >"build-fuzz/$target.status"
  fi
}
targets=()
for dir in fuzz/corpus/*/; do
  targets+=("$(basename "$dir")")
  run_target "$dir" &
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
done
wait
total=0
failed=0
for target in "${targets[@]}"; do
  log="build-fuzz/$target.log"
  if [ "$(cat "build-fuzz/$target.status")" = ok ]; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    echo "fuzz: $target: ${runs:-?} inputs in ${seconds} s, no crash"
    total=$((total + ${runs:-0}))
  else
    echo "fuzz: $target: FAILED (see $log and build-fuzz/artefacts/)"
    grep -E 'ERROR|runtime error|SUMMARY|Test unit written' "$log" | head -5 | sed 's/^/  /'
    failed=$((failed + 1))
  fi
done
echo "fuzz: $total inputs in all, $failed target(s) failed"
[ "$failed" -eq 0 ]
