#!/usr/bin/env bash
# Installs the Debian packages the project needs, only those that are missing.
set -euo pipefail

PACKAGES=(
  build-essential g++ cmake make pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libbullet-dev nlohmann-json3-dev zlib1g-dev libpng-dev
  libfreetype-dev fonts-dejavu-core
  libegl-dev libgl-dev libegl-mesa0 libgl1-mesa-dri
  libcli11-dev libsimdjson-dev
  clang libclang-rt-14-dev clang-format
  libavformat-dev libavcodec-dev libswscale-dev libswresample-dev libavutil-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all packages present"
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
