#!/usr/bin/env bash
# clang-tidy with the repo's .clang-tidy over the engine's and the game's units; fails on any
# finding.
#   scripts/tidy.sh          the units changed since the commit in .tidy-base (what CI runs)
#   scripts/tidy.sh --all    every unit; when the tree is clean and committed, .tidy-base then
#                            names HEAD (commit it)
# A whole pass costs about 15 CPU minutes, half of CI's time on two cores, so CI checks what
# changed since the last whole pass; a header's change is checked through its own unit (or, for
# a header-only file, the first unit that includes it), and .clang-tidy's header filter reports
# findings in the game's and the engine's headers. Without
# that commit in the clone (a shallow one, say) every unit is checked.
# It configures a tree of its own without precompiled headers: clang cannot read GCC's.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${SH_JOBS:-$(nproc 2>/dev/null || echo 2)}"
folders='engine|core|characters|match|ui|presentation|services|app'
all=0
[ "${1:-}" = "--all" ] && all=1

base=$(cat .tidy-base 2>/dev/null || true)
if [ "$all" = 0 ] && { [ -z "$base" ] || ! git merge-base --is-ancestor "$base" HEAD 2>/dev/null; }; then
  echo "tidy: no whole pass in this clone's history; checking every unit"
  all=1
fi

units=()
if [ "$all" = 0 ]; then
  while IFS= read -r f; do
    case "$f" in
      *.h)
        # A header is checked through its own unit, or, when it has none (header-only), through
        # the first unit that includes it; the header filter reports what is in the header.
        if [ -f "${f%.h}.cpp" ]; then
          f="${f%.h}.cpp"
        else
          f=$(grep -rlF --include='*.cpp' "#include \"$f\"" engine core characters match ui presentation services app |
              sort | head -1 || true)
        fi ;;
    esac
    [ -n "$f" ] && [ -f "$f" ] && units+=("$PWD/$f")
  done < <(git diff --name-only "$base" -- '*.cpp' '*.h' | grep -E "^($folders)/" | sort -u)
  mapfile -t units < <(printf '%s\n' "${units[@]}" | sort -u)
  if [ "${#units[@]}" = 0 ]; then
    echo "tidy: no engine or game unit changed since the last whole pass (${base:0:12})"
    exit 0
  fi
  echo "tidy: ${#units[@]} unit(s) changed since the last whole pass (${base:0:12})"
fi

cmake -S . -B build-tidy -DSH_PRECOMPILED_HEADERS=OFF -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
if [ "$all" = 1 ]; then
  run-clang-tidy -quiet -p build-tidy -j "$jobs" "^$PWD/($folders)/" >build-tidy/tidy.log 2>&1 || {
    grep -E "(error|warning):" build-tidy/tidy.log | sed 's/\x1b\[[0-9;]*m//g' | sort -u
    echo "tidy: findings above (whole log in build-tidy/tidy.log)"
    exit 1
  }
  if [ -z "$(git status --porcelain --untracked-files=no)" ]; then
    git rev-parse HEAD >.tidy-base
    echo "tidy: every unit clean; .tidy-base now names $(git rev-parse --short HEAD)"
  else
    echo "tidy: every unit clean (uncommitted changes: .tidy-base left as it was)"
  fi
else
  # Exact paths, as run-clang-tidy reads its arguments as patterns.
  patterns=()
  for u in "${units[@]}"; do patterns+=("^$(printf '%s' "$u" | sed 's/[.[\*^$+?(){}|]/\\&/g')\$"); done
  run-clang-tidy -quiet -p build-tidy -j "$jobs" "${patterns[@]}" >build-tidy/tidy.log 2>&1 || {
    grep -E "(error|warning):" build-tidy/tidy.log | sed 's/\x1b\[[0-9;]*m//g' | sort -u
    echo "tidy: findings above (whole log in build-tidy/tidy.log)"
    exit 1
  }
  echo "tidy: clean"
fi
