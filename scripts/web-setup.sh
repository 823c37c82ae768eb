#!/usr/bin/env bash
# Installs what the browser build needs from Debian (the compiler, a browser for the tests, the
# tests' Python modules) and fetches the source packages of the libraries the game links into
# build-web/src/. Safe to run again: it does nothing when everything is there.
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(emscripten chromium python3-websocket python3-pil python3-fonttools dpkg-dev tcl bc ninja-build)
# Debian's source packages of what the game links, built for the browser by scripts/web-libs.sh.
SOURCES=(libsdl2 libsdl2-mixer bullet recastnavigation meshoptimizer sqlite3)

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null 2>&1 || { echo "web-setup: need root or sudo to install packages" >&2; exit 1; }
  SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done

# apt-get source needs the source lines of the archives the machine installs from.
need_src=0
mkdir -p build-web/src
for s in "${SOURCES[@]}"; do
  [ -e "build-web/src/.$s.done" ] || need_src=1
done
updated=0
if [ "$need_src" -eq 1 ] && ! grep -rqs '^Types:.*deb-src\|^deb-src' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    # deb822 form: a copy of each stanza as deb-src.
    sed -n 's/^Types: deb$/Types: deb-src/p; /^Types:/!p' /etc/apt/sources.list.d/debian.sources |
      $SUDO tee /etc/apt/sources.list.d/snakehide-src.sources >/dev/null
  else
    grep -h '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' |
      $SUDO tee /etc/apt/sources.list.d/snakehide-src.list >/dev/null
  fi
fi
if [ ${#missing[@]} -gt 0 ] || [ "$need_src" -eq 1 ]; then
  $SUDO apt-get update -q
  updated=1
fi
[ ${#missing[@]} -gt 0 ] && $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"

if [ "$need_src" -eq 1 ]; then
  cd build-web/src
  for s in "${SOURCES[@]}"; do
    [ -e ".$s.done" ] && continue
    apt-get source -q "$s" >"$s.source.log" 2>&1 || { tail -20 "$s.source.log"; echo "web-setup: apt-get source $s failed" >&2; exit 1; }
    touch ".$s.done"
  done
fi
: "$updated"
