#!/usr/bin/env bash
# Builds if needed and starts the game in a window. Without a display it runs the autoplay demo offscreen
# for a minute instead and says where the screenshots and the report went.
#   ./run.sh --web [--host ADDR] [--port N]   builds the web page and serves it (default http://127.0.0.1:8080/)
set -euo pipefail
cd "$(dirname "$0")"
if [ "${1:-}" = "--web" ]; then
    shift
    ./scripts/web-build
    exec node scripts/web-serve.mjs "$@"
fi
./scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j "$(nproc 2>/dev/null || echo 2)" --target game content
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    exec ./build/game "$@"
fi
out=out/demo
mkdir -p "$out"
echo "No display found: running the autoplay demo offscreen for 60 s."
./build/game --offscreen --autoplay --seconds 60 --scene 1 \
    --screenshot "$out/shot_10s.png@320" --screenshot "$out/shot_30s.png@960" \
    --screenshot "$out/shot_60s.png@1900" --report "$out/report.json" "$@"
echo "Screenshots: $out/shot_10s.png $out/shot_30s.png $out/shot_60s.png  Report: $out/report.json"
