#!/usr/bin/env bash
# Builds the libraries the web build links (SDL2, Box2D, FreeType, SDL2_ttf, SDL2_image) for WebAssembly from
# Debian's source packages, once: each library leaves a stamp in build-web/deps and later builds skip it.
# Installs the Debian packages the web build needs when some are missing.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
deps=$root/build-web/deps
prefix=$deps/prefix
mkdir -p "$deps/src" "$prefix"

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive

# Toolchain and build-time tools: emscripten, a source unpacker, the Vorbis encoder, the headers the web build
# takes straight from Debian (nlohmann-json, stb), node for the browser tests, and chromium to run them.
pkgs=(emscripten dpkg-dev vorbis-tools nlohmann-json3-dev libstb-dev chromium fonts-dejavu-core)
missing=()
for p in "${pkgs[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# A machine may bring its own node and npm; Debian's are the fallback.
command -v node >/dev/null || missing+=(nodejs)
command -v npm >/dev/null || missing+=(npm)
if ((${#missing[@]})); then
    echo "Installing missing packages: ${missing[*]}"
    $sudo apt-get update -qq
    $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# emscripten's JS optimiser needs acorn, which Debian keeps in its own module folder.
export NODE_PATH=/usr/share/nodejs
export EM_CACHE_QUIET=1

libs=(libsdl2 box2d freetype libsdl2-ttf libsdl2-image)
need_source=()
for pkg in "${libs[@]}"; do
    [ -f "$deps/$pkg.stamp" ] || need_source+=("$pkg")
done
((${#need_source[@]})) || exit 0

# apt-get source needs a deb-src stanza; mirror the configured one for as long as the download takes.
fetch_sources() {
    local stanza=/etc/apt/sources.list.d/game-web-src.sources
    local conf=/etc/apt/sources.list.d/debian.sources
    [ -f "$conf" ] || conf=""
    cleanup() { $sudo rm -f "$stanza"; $sudo apt-get update -qq >/dev/null 2>&1 || true; }
    trap cleanup EXIT
    if [ -n "$conf" ]; then
        sed 's/^Types:.*/Types: deb-src/' "$conf" | $sudo tee "$stanza" >/dev/null
    else
        grep -h '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' | $sudo tee "${stanza%.sources}.list" >/dev/null
        stanza=${stanza%.sources}.list
    fi
    $sudo apt-get update -qq
    (cd "$deps/src" && apt-get source -qq "$@" >/dev/null)
    cleanup
    trap - EXIT
}

# The source package names differ from the folders they unpack to for a few of these.
srcdir() {
    case $1 in
        libsdl2) ls -d "$deps/src"/libsdl2-2*/ | head -1 ;;
        box2d) ls -d "$deps/src"/box2d-*/ | head -1 ;;
        freetype) ls -d "$deps/src"/freetype-*/ | head -1 ;;
        libsdl2-ttf) ls -d "$deps/src"/libsdl2-ttf-*/ | head -1 ;;
        libsdl2-image) ls -d "$deps/src"/libsdl2-image-*/ | head -1 ;;
    esac
}
missing_src=()
for pkg in "${need_source[@]}"; do
    [ -n "$(srcdir "$pkg" 2>/dev/null)" ] || missing_src+=("$pkg")
done
((${#missing_src[@]} == 0)) || fetch_sources "${missing_src[@]}"

jobs=$(nproc 2>/dev/null || echo 2)
build() {  # name, extra cmake args...
    local pkg=$1
    shift
    local src
    src=$(srcdir "$pkg")
    local bdir=$deps/build/$pkg
    echo "web-deps: building $pkg for WebAssembly"
    rm -rf "$bdir"
    emcmake cmake -S "$src" -B "$bdir" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" \
        >"$deps/$pkg.configure.log" 2>&1 || { tail -30 "$deps/$pkg.configure.log"; exit 1; }
    cmake --build "$bdir" -j "$jobs" >"$deps/$pkg.build.log" 2>&1 || { tail -30 "$deps/$pkg.build.log"; exit 1; }
    cmake --install "$bdir" >>"$deps/$pkg.build.log" 2>&1
    touch "$deps/$pkg.stamp"
}

[ -f "$deps/libsdl2.stamp" ] || build libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
[ -f "$deps/box2d.stamp" ] || build box2d -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF
[ -f "$deps/freetype.stamp" ] || build freetype -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_BZIP2=ON
[ -f "$deps/libsdl2-ttf.stamp" ] || build libsdl2-ttf -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_VENDORED=OFF \
    -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_INSTALL=ON
[ -f "$deps/libsdl2-image.stamp" ] || build libsdl2-image -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_VENDORED=OFF \
    -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_INSTALL=ON
echo "web-deps: libraries ready in $prefix"
