#!/usr/bin/env bash
# The tree is formatted by its .clang-format (run by the tests). `--fix` formats it instead.
set -uo pipefail
cd "$(dirname "$0")/.."
files=$(git ls-files '*.h' '*.cpp' 2>/dev/null || find core characters match ui presentation services app engine tools tests bench -name '*.h' -o -name '*.cpp')
if [ "${1:-}" = "--fix" ]; then
    echo "$files" | xargs clang-format -i
    exit 0
fi
report=$(mktemp)
trap 'rm -f "$report"' EXIT
if ! echo "$files" | xargs clang-format --dry-run -Werror 2> "$report"; then
    grep -E '^[^ ].*(error|warning):' "$report" | sed 's/^/check-format: /' | head -40
    echo "check-format: files differ from .clang-format; run scripts/check-format.sh --fix"
    exit 1
fi
echo "check-format: every source file follows .clang-format"
