#!/usr/bin/env bash
# Installs the Debian packages Velmora needs that are missing. Usage: deps.sh [play|test]
set -euo pipefail

packages=(cmake ninja-build g++ pkg-config libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev)
if [ "${1:-play}" = test ]; then
  # clang and its runtime libraries build the fuzz targets (libFuzzer) that the tests run.
  packages+=(libgtest-dev clang libclang-rt-14-dev)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq "${missing[@]}"
