#!/usr/bin/env bash
# Installs the system packages the game builds and tests with (Debian 12).
# Safe to run again: it does nothing when every package is already there.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config lld
  libsdl2-dev libsdl2-mixer-dev libepoxy-dev
  libbullet-dev librecast-dev
  nlohmann-json3-dev libstb-dev libsqlite3-dev libtweeny-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core fonts-wqy-microhei xvfb xauth libgl1-mesa-dri libegl-dev libgles-dev
  libtinygltf-dev libmeshoptimizer-dev
  clang-format clang-tidy
  clang libclang-rt-14-dev glslang-tools
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null 2>&1 || { echo "setup: need root or sudo to install: ${missing[*]}" >&2; exit 1; }
  SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
