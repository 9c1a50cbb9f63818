#!/usr/bin/env bash
# Installs the Debian packages the build needs, only when some are missing. Quiet when all are there.
set -euo pipefail
pkgs=(cmake g++ pkg-config libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libbox2d-dev nlohmann-json3-dev
      libstb-dev vorbis-tools fonts-dejavu-core libgtest-dev libgmock-dev libbenchmark-dev clang-format)
missing=()
for p in "${pkgs[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
((${#missing[@]})) || exit 0
echo "Installing missing packages: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
