#!/usr/bin/env bash
# Installs the Debian packages Vendle needs to build, test and run.
# Idempotent: only missing packages are installed, and `apt-get update`
# runs at most once, and only when something is missing.
set -euo pipefail

packages=(
  g++ cmake make pkg-config mold
  libbox2d-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev fonts-dejavu-core
  libasio-dev nlohmann-json3-dev libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth
  python3
)

# `make fuzz` also needs clang; it asks for it with --fuzz.
if [[ "${1:-}" == "--fuzz" ]]; then
  packages+=(clang)
fi

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

if [[ ${#missing[@]} -eq 0 ]]; then
  exit 0
fi

as_root=()
if [[ $(id -u) -ne 0 ]]; then
  as_root=(sudo)
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update
"${as_root[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
