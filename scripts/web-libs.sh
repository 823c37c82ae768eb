#!/usr/bin/env bash
# Builds every library the game links, for the browser, from Debian's source packages (fetched
# into build-web/src/ by scripts/web-setup.sh) with Debian's emscripten, into build-web/prefix/
# (static archives and headers). Emscripten's own ports are not used: they download.
# Each library is built once: its stamp in the prefix holds the source package's version and
# this script's hash, and a library whose stamp matches is not built again. A finished prefix is
# also kept in the machine's cache (SH_WEB_CACHE, default ~/.cache/snakehide/web-libs/), under a
# key of the same, so that a fresh clone on this machine copies it instead of building it again;
# SH_WEB_CACHE=off builds from scratch. Times go to build-web/times.txt.
#   scripts/web-libs.sh [lib ...]   (default: all)
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD/build-web
SRC=$ROOT/src
BUILD=$ROOT/libs
PREFIX=$ROOT/prefix
JOBS=${SH_JOBS:-$(nproc 2>/dev/null || echo 2)}
# The machine's Node does not search Debian's /usr/share/nodejs (emcc's tools need acorn there).
export NODE_PATH=/usr/share/nodejs
mkdir -p "$BUILD" "$PREFIX/lib" "$PREFIX/include"
SCRIPT_HASH=$(sha256sum "$0" | cut -c1-16)

src_of() {  # the unpacked source folder of a Debian source package
  local d
  d=$(find "$SRC" -maxdepth 1 -type d -name "$1-[0-9]*" | sort | tail -1)
  [ -n "$d" ] || { echo "web-libs: no source of $1 in $SRC (run scripts/web-setup.sh)" >&2; exit 1; }
  echo "$d"
}

timed() {  # timed NAME PHASE cmd...
  local name=$1 phase=$2 t0 t1
  shift 2
  t0=$(date +%s.%N)
  "$@" >"$BUILD/$name.$phase.log" 2>&1 || {
    tail -20 "$BUILD/$name.$phase.log"
    echo "web-libs: $name $phase failed (see $BUILD/$name.$phase.log)" >&2
    return 1
  }
  t1=$(date +%s.%N)
  printf 'web-libs: %-10s %-9s %6.1f s\n' "$name" "$phase" "$(echo "$t1 - $t0" | bc)" | tee -a "$ROOT/times.txt"
}

# Static release libraries, found under the prefix by the game's configure.
CM=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_FIND_ROOT_PATH="$PREFIX"
  -DCMAKE_PREFIX_PATH="$PREFIX" -DBUILD_SHARED_LIBS=OFF)
command -v ninja >/dev/null || CM=("${CM[@]:2}")

cmake_lib() {  # cmake_lib NAME SRCDIR extra-cmake-args...
  local name=$1 src=$2
  shift 2
  rm -rf "${BUILD:?}/$name"
  mkdir -p "$BUILD/$name"
  timed "$name" configure emcmake cmake -S "$src" -B "$BUILD/$name" "${CM[@]}" "$@"
  timed "$name" build cmake --build "$BUILD/$name" -j "$JOBS"
  timed "$name" install cmake --install "$BUILD/$name"
}

build_sdl2() {
  # Threads off: SDL's browser port runs without them, so the page needs no SharedArrayBuffer
  # and no cross-origin isolation.
  cmake_lib sdl2 "$(src_of libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF \
    -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON
}

build_bullet() {
  # The Bullet 2 libraries only, single precision, as Debian's libbullet-dev.
  cmake_lib bullet "$(src_of bullet)" -DUSE_DOUBLE_PRECISION=OFF -DBUILD_BULLET3=OFF -DBUILD_EXTRAS=OFF \
    -DBUILD_CPU_DEMOS=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_UNIT_TESTS=OFF \
    -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF -DUSE_GLUT=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF \
    -DENABLE_VHACD=OFF -DINSTALL_LIBS=ON -DINSTALL_CMAKE_FILES=OFF
}

build_recast() {
  cmake_lib recast "$(src_of recastnavigation)" -DRECASTNAVIGATION_DEMO=OFF -DRECASTNAVIGATION_TESTS=OFF \
    -DRECASTNAVIGATION_EXAMPLES=OFF
}

build_meshopt() {
  cmake_lib meshopt "$(src_of meshoptimizer)" -DMESHOPT_BUILD_DEMO=OFF -DMESHOPT_BUILD_GLTFPACK=OFF
}

build_mixer() {
  # WAV, and OGG through the bundled stb_vorbis; nothing loaded at run time (no dlopen here).
  cmake_lib mixer "$(src_of libsdl2-mixer)" -DSDL2_DIR="$PREFIX/lib/cmake/SDL2" -DSDL2MIXER_VENDORED=OFF \
    -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_WAVE=ON \
    -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_OPUS=OFF
}

build_sqlite() {
  # Debian's source is SQLite's own tree: the amalgamation is made natively (tclsh), then the one
  # file is compiled for the browser. No threads, no extension loading.
  local src b=$BUILD/sqlite
  src=$(src_of sqlite3)
  rm -rf "$b"
  mkdir -p "$b"
  timed sqlite amalgam bash -c "cd '$b' && '$src/configure' --disable-tcl >/dev/null && make -j$JOBS sqlite3.c"
  timed sqlite build bash -c "cd '$b' && emcc -O2 -c sqlite3.c -o sqlite3.o -DSQLITE_THREADSAFE=0 \
    -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0 -DSQLITE_DQS=0 && \
    rm -f '$PREFIX/lib/libsqlite3.a' && emar rcs '$PREFIX/lib/libsqlite3.a' sqlite3.o"
  cp "$b/sqlite3.h" "$PREFIX/include/"
}

build_headers() {
  # Header-only pieces of Debian's -dev packages, linked into the prefix one by one: emcc must
  # never see /usr/include itself (it would take glibc's headers). stb's and tinygltf's code,
  # which Debian ships compiled for the machine, is compiled here.
  ln -sfn /usr/include/nlohmann "$PREFIX/include/nlohmann"
  ln -sfn /usr/include/stb "$PREFIX/include/stb"
  ln -sfn /usr/include/tweeny "$PREFIX/include/tweeny"
  ln -sfn /usr/include/tiny_gltf.h "$PREFIX/include/tiny_gltf.h"
  local b=$BUILD/headers
  rm -rf "$b"
  mkdir -p "$b"
  cat >"$b/stb_impl.c" <<'C'
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb_rect_pack.h>
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
#define STB_IMAGE_RESIZE_IMPLEMENTATION
#include <stb_image_resize.h>
C
  cat >"$b/tinygltf_impl.cpp" <<'C'
#define TINYGLTF_IMPLEMENTATION
#include <tiny_gltf.h>
C
  timed headers build bash -c "cd '$b' && \
    emcc -O2 -I'$PREFIX/include/stb' -c stb_impl.c -o stb_impl.o && \
    rm -f '$PREFIX/lib/libstb.a' && emar rcs '$PREFIX/lib/libstb.a' stb_impl.o && \
    em++ -std=c++20 -O2 -fexceptions -I'$PREFIX/include' -I'$PREFIX/include/stb' -c tinygltf_impl.cpp -o tinygltf.o && \
    rm -f '$PREFIX/lib/libtinygltf.a' && emar rcs '$PREFIX/lib/libtinygltf.a' tinygltf.o"
}

# sed reads to the end: head would close the pipe under emcc, which then fails the script (pipefail)
EMCC_VERSION=$(emcc --version | sed -n 1p)
stamp_of() {  # what a library's stamp holds: its source package's version and this script
  case $1 in
    sdl2) basename "$(src_of libsdl2)" ;; mixer) basename "$(src_of libsdl2-mixer)" ;;
    bullet) basename "$(src_of bullet)" ;; recast) basename "$(src_of recastnavigation)" ;;
    meshopt) basename "$(src_of meshoptimizer)" ;; sqlite) basename "$(src_of sqlite3)" ;;
    headers) echo headers ;;
  esac
  echo "$SCRIPT_HASH $EMCC_VERSION"
}

LIBS=("$@")
[ ${#LIBS[@]} -eq 0 ] && LIBS=(sdl2 bullet recast meshopt mixer sqlite headers)
T0=$(date +%s)

# The machine's cache: a prefix of every library, for this script and these sources.
CACHE_ROOT=${SH_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/snakehide/web-libs}
CACHE=""
if [ "$CACHE_ROOT" != off ] && [ $# -eq 0 ]; then
  key=$(for l in "${LIBS[@]}"; do stamp_of "$l"; done | sha256sum | cut -c1-16)
  CACHE=$CACHE_ROOT/$key
  if [ ! -f "$PREFIX/.headers.stamp" ] && [ -f "$CACHE/.headers.stamp" ]; then
    cp -a "$CACHE/." "$PREFIX/"
    echo "web-libs: every library copied from the cache $CACHE ($(($(date +%s) - T0)) s)" | tee -a "$ROOT/times.txt"
  fi
fi
built=()
for l in "${LIBS[@]}"; do
  stamp="$PREFIX/.$l.stamp"
  want=$(stamp_of "$l")
  [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$want" ] && continue
  # SDL2_mixer builds against SDL2: a rebuilt SDL2 rebuilds it too.
  [ "$l" = sdl2 ] && rm -f "$PREFIX/.mixer.stamp"
  "build_$l"
  echo "$want" >"$stamp"
  built+=("$l")
done
if [ ${#built[@]} -gt 0 ]; then
  echo "web-libs: built ${built[*]} in $(($(date +%s) - T0)) s with $JOBS jobs" | tee -a "$ROOT/times.txt"
  if [ -n "$CACHE" ]; then
    mkdir -p "$CACHE_ROOT"
    rm -rf "$CACHE.tmp" && cp -a "$PREFIX" "$CACHE.tmp" && rm -rf "$CACHE" && mv "$CACHE.tmp" "$CACHE" || true
  fi
else
  echo "web-libs: every library is built ($(($(date +%s) - T0)) s to check)"
fi
