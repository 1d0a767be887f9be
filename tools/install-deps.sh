#!/usr/bin/env bash
# Installs, from Debian's packages, whatever building, running and testing the
# launcher needs and the machine lacks. Quick when everything is present: it
# asks dpkg first and touches apt only for what is missing.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config make
  libfltk1.3-dev libsdl2-dev libx11-dev libxtst-dev libxkbcommon-dev
  libgtest-dev libgmock-dev
  xvfb xauth x11-utils x11-xserver-utils x11-xkb-utils imagemagick
  desktop-file-utils appstream
  wine64 gcc-mingw-w64-x86-64
)
# Extra groups, asked for by the Makefile's other targets.
for group in "$@"; do
  case "$group" in
    bench) packages+=(libbenchmark-dev libxdamage-dev time) ;;
    fuzz) packages+=(clang libclang-rt-14-dev) ;;
    package) packages+=(dpkg-dev file) ;;
    *) echo "install-deps: unknown group '$group'" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing missing packages: ${missing[*]}"
sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -q
"${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
