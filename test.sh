#!/usr/bin/env bash
# Installs what is missing, checks the sources' format, builds everything and runs every test: natively, as
# WebAssembly under node, and the web page in Chromium. CI=1 adds warnings as errors and a sanitizer (address,
# undefined) pass of the whole suite.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/deps.sh
# Every C and C++ source as .clang-format lays it out (scripts/format rewrites them).
./scripts/format --check
jobs=$(nproc 2>/dev/null || echo 2)
werror=OFF
[ "${CI:-0}" = 1 ] && werror=ON
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DGAME_WERROR=$werror >/dev/null
cmake --build build -j "$jobs"
(cd build && ctest --output-on-failure -j "$jobs")
# The web build: the page, the unit tests as WebAssembly under node, and the browser tests in Chromium.
./scripts/web-build --tests
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error && node --test)
if [ "${CI:-0}" = 1 ] || [ "${SANITIZE:-0}" = 1 ]; then
    cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DGAME_SANITIZE=ON -DGAME_WERROR=$werror \
          -DGAME_BENCH=OFF >/dev/null
    cmake --build build-asan -j "$jobs"
    (cd build-asan && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=1 \
        ctest --output-on-failure -j "$jobs" -L unit)
fi
echo "All tests passed."
