#!/usr/bin/env bash
# Every shader program the game links passes the GLSL ES 3.00 reference compiler
# (glslangValidator, Debian's glslang-tools): what a phone's driver gets is checked on the
# desktop, where Mesa is more forgiving. Usage: check-shaders.sh build/bin/shader_dump
set -euo pipefail
dump="${1:?usage: check-shaders.sh SHADER_DUMP}"
command -v glslangValidator >/dev/null || { echo "check-shaders: glslangValidator is missing (scripts/setup.sh installs glslang-tools)"; exit 1; }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$dump" "$dir"
status=0
count=0
for f in "$dir"/*.vert "$dir"/*.frag; do
  count=$((count + 1))
  if ! out=$(glslangValidator "$f" 2>&1); then
    echo "check-shaders: $(basename "$f") fails the GLSL ES 3.00 reference compiler:"
    echo "$out" | sed 's/^/  /'
    status=1
  fi
done
echo "check-shaders: $count shader stages checked"
exit $status
