#!/usr/bin/env bash
# Installs the Debian packages Ridgeline Ops builds and runs with, if any are missing: the
# build tools and libraries, and a virtual display with software OpenGL (Xvfb, Mesa) for
# the tests that draw the game's window.
# Idempotent: checks what is installed first and touches apt only when something is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config ccache clang clang-14 libclang-rt-14-dev clang-format
  clang-tidy
  libbullet-dev librecast-dev libsqlite3-dev nlohmann-json3-dev libglm-dev libfmt-dev
  libcli11-dev libsdl2-dev libglew-dev libimgui-dev fonts-dejavu-core fonts-wqy-microhei
  libsdl2-mixer-dev libstb-dev libopenal-dev libopenal1 libopenal-data libgtest-dev libgmock-dev
  libbenchmark-dev
  xvfb xauth libgl1-mesa-dri libglx-mesa0 mesa-utils
)

missing=()
for pkg in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
  if [[ "$status" != "install ok installed" ]]; then
    missing+=("$pkg")
  fi
done

if [[ ${#missing[@]} -eq 0 ]]; then
  echo "install-deps: all packages present"
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
if [[ $(id -u) -eq 0 ]]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  echo "install-deps: missing packages: ${missing[*]}" >&2
  echo "install-deps: run as root or install sudo, then: apt-get install ${missing[*]}" >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update
"${as_root[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
