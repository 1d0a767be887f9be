#!/usr/bin/env bash
# Installs, from Debian's packages, whatever building, running and testing the
# launcher needs and the machine lacks. Quick when everything is present: it
# asks dpkg first and touches apt only for what is missing.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config make
  libfltk1.3-dev libsdl2-dev libx11-dev libxi-dev libxtst-dev libxkbcommon-dev
  libyaml-dev nlohmann-json3-dev
  libgtest-dev libgmock-dev
  xvfb xauth x11-utils x11-xserver-utils x11-xkb-utils imagemagick
  desktop-file-utils appstream
  wine64 gcc-mingw-w64-x86-64
  # The portable core cross-built for Windows (make windows-core): the posix
  # compiler for std::thread, and Google Test's sources to build for it.
  g++-mingw-w64-x86-64-posix googletest
  # The Windows installer and portable zip, and their test.
  nsis zip unzip
)
# Extra groups, asked for by the Makefile's other targets.
for group in "$@"; do
  case "$group" in
    bench) packages+=(libbenchmark-dev libxdamage-dev time) ;;
    fuzz) packages+=(clang libclang-rt-14-dev) ;;
    package) packages+=(dpkg-dev file) ;;
    format) packages+=(clang-format) ;;
    *) echo "install-deps: unknown group '$group'" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

count=${#missing[@]}
plural=s
((count == 1)) && plural=''
echo "Installing $count missing package$plural (${missing[*]})..."
# With its output in a log nobody would see a question, so none may be asked.
# sudo would drop an exported DEBIAN_FRONTEND; env sets it past sudo.
apt=(env DEBIAN_FRONTEND=noninteractive apt-get -q)
[[ $(id -u) -eq 0 ]] || apt=(sudo "${apt[@]}")
# apt's progress would bury the build's output; it is kept in a log and shown
# only when something fails. sudo asks for a password on the terminal itself,
# so its prompt still shows.
log=$(mktemp --tmpdir qlm-install-deps.XXXXXX.log)
if ! { "${apt[@]}" update &&
  "${apt[@]}" install -y --no-install-recommends "${missing[@]}"; } \
  </dev/null >"$log" 2>&1; then
  cat "$log" >&2
  echo "install-deps: installing the packages failed; apt's output is above" \
    "and in $log" >&2
  exit 1
fi
rm -f "$log"
echo "Installed $count package$plural."
