#!/usr/bin/env bash
# Encodes every rendered WAV of IN_DIR as Ogg Vorbis into OUT_DIR, in parallel; the game ships only these.
set -euo pipefail
in=$1 out=$2
mkdir -p "$out"
rm -f "$out"/*.wav
find "$in" -maxdepth 1 -name '*.wav' -print0 |
    xargs -0 -P "$(nproc 2>/dev/null || echo 2)" -I{} sh -c \
        'f="{}"; n=$(basename "$f" .wav); oggenc -Q -q 3 -o "$0/$n.ogg.tmp" "$f" && mv "$0/$n.ogg.tmp" "$0/$n.ogg"' "$out"
