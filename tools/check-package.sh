#!/usr/bin/env bash
# Builds the Debian package, installs it on this machine with apt-get, checks
# what it put where, starts the installed launcher on a virtual X server and
# looks for its window, then removes the package and checks that nothing of it
# is left. It changes the machine's installed packages, so it needs root and is
# not part of `make test`.
#
#   tools/check-package.sh [build folder]     (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
app_id=org.quillmoor.launcher
icon_sizes=(16 32 48 64 128)

if [[ $(id -u) -ne 0 ]]; then
  echo "check-package: needs root (it installs and removes a package)" >&2
  exit 2
fi

fail() {
  echo "FAIL: $*" >&2
  exit 1
}
ok() { echo "ok: $*"; }

installed() {
  [[ $(dpkg-query -W -f='${db:Status-Status}' quillmoor-launcher 2>/dev/null) == installed ]]
}

work=$(mktemp -d)
xvfb='' app='' we_installed=0
cleanup() {
  [[ -n "$app" ]] && kill "$app" 2>/dev/null
  [[ -n "$xvfb" ]] && kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
  # A failed check must not leave the package behind on the machine.
  if ((we_installed)) && installed; then
    apt-get remove -y -q quillmoor-launcher >/dev/null 2>&1 || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

if installed; then
  echo "note: quillmoor-launcher is already installed; it is reinstalled from" \
    "the new package and removed at the end"
fi

echo "== building the package"
make --no-print-directory package BUILD="$build"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
deb=$(realpath "$build/package/quillmoor-launcher_${version}_$(dpkg --print-architecture).deb")
[[ -f "$deb" ]] || fail "$deb was not made"
ok "package $deb"

echo "== package metadata"
dpkg-deb --field "$deb" Package Version Architecture Section Maintainer Depends Recommends
depends=$(dpkg-deb --field "$deb" Depends)
[[ $(dpkg-deb --field "$deb" Package) == quillmoor-launcher ]] || fail "package name"
[[ $(dpkg-deb --field "$deb" Section) == games ]] || fail "section is not games"
[[ -n "$depends" ]] || fail "the package declares no dependencies"
for lib in libfltk1.3 libfltk-images1.3 libsdl2 libx11 libstdc++; do
  grep -q "$lib" <<<"$depends" || fail "Depends lacks $lib"
done
if grep -qE -- '-dev\b' <<<"$depends"; then fail "Depends names a -dev package"; fi
ok "dependencies name runtime libraries only"

echo "== installing"
# Without the recommended packages: the checks need none of them, and the
# machine is left as it was found once the package is removed again.
we_installed=1
apt-get install -y -q --no-install-recommends "$deb" >"$work/apt.log" 2>&1 ||
  { cat "$work/apt.log" >&2; fail "apt-get install $deb"; }
grep -E '^(Setting up|Unpacking) ' "$work/apt.log"
installed || fail "dpkg does not list quillmoor-launcher as installed"
ok "installed"

files=(
  /usr/bin/quillmoor-launcher
  "/usr/share/applications/$app_id.desktop"
  "/usr/share/metainfo/$app_id.metainfo.xml"
)
for size in "${icon_sizes[@]}"; do
  files+=("/usr/share/icons/hicolor/${size}x$size/apps/$app_id.png")
done
for f in "${files[@]}"; do
  [[ -f "$f" ]] || fail "$f is not installed"
  dpkg -S "$f" >/dev/null 2>&1 || fail "$f does not belong to the package"
done
ok "installed files: ${#files[@]}"

[[ -x /usr/bin/quillmoor-launcher ]] || fail "/usr/bin/quillmoor-launcher is not executable"
file /usr/bin/quillmoor-launcher
if ldd /usr/bin/quillmoor-launcher | grep 'not found'; then
  fail "the installed program misses shared libraries"
fi
ok "every shared library of the program resolves"
# Each library the program links directly must come from a package that
# Depends names.
depends_names=$(sed 's/([^)]*)//g; s/[,|]/\n/g' <<<"$depends" | tr -d ' ')
for lib in $(objdump -p /usr/bin/quillmoor-launcher | awk '$1 == "NEEDED" {print $2}'); do
  path=$(ldd /usr/bin/quillmoor-launcher | awk -v lib="$lib" '$1 == lib {print $3}')
  # dpkg knows a library under one of its names: with or without /usr
  # (merged /usr), through its symbolic link or the file itself.
  owner=''
  for name in "$path" "$(realpath "$path")" "${path#/usr}" "/usr$path"; do
    owner=$(dpkg -S "$name" 2>/dev/null | head -n1 | cut -d: -f1) && break
  done
  [[ -n "$owner" ]] || fail "no package owns $path"
  grep -qxF "$owner" <<<"$depends_names" ||
    fail "$lib comes from $owner, which Depends does not name"
  echo "  $lib <- $owner"
done
ok "Depends names the package of every linked library"

for size in "${icon_sizes[@]}"; do
  icon=/usr/share/icons/hicolor/${size}x$size/apps/$app_id.png
  [[ $(identify -format %wx%h "$icon") == "${size}x$size" ]] ||
    fail "$icon is not ${size}x$size"
done
ok "icons at ${icon_sizes[*]} pixels"

entry=/usr/share/applications/$app_id.desktop
desktop-file-validate "$entry" || fail "desktop-file-validate $entry"
ok "desktop-file-validate $entry"
appstreamcli validate --no-net "/usr/share/metainfo/$app_id.metainfo.xml" ||
  fail "appstreamcli validate"
ok "appstreamcli validate --no-net"

# The menu runs the entry's Exec command through PATH.
exec_command=$(sed -n 's/^Exec=//p' "$entry")
[[ $(command -v "$exec_command") == /usr/bin/quillmoor-launcher ]] ||
  fail "Exec=$exec_command does not start /usr/bin/quillmoor-launcher"
ok "Exec=$exec_command is /usr/bin/quillmoor-launcher"

echo "== starting the installed launcher on a virtual X server"
# A settings file in a scratch folder, so that the launcher neither warns of
# a missing file nor touches a real one.
mkdir -p "$work/ProgramData" "$work/LocalAppData/QLM"
printf '[Video]\r\nWindowWidth = 1024\r\nWindowHeight = 768\r\nFullscreen = 0\r\nPauseInBG = 1\r\n' \
  >"$work/LocalAppData/QLM/QLM.ini"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" \
  >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [[ -s "$work/display" ]] && break; sleep 0.1; done
[[ -s "$work/display" ]] || fail "Xvfb did not start"
DISPLAY=":$(<"$work/display")"
export DISPLAY

ProgramData="$work/ProgramData" LocalAppData="$work/LocalAppData" \
  HOME="$work" /usr/bin/quillmoor-launcher >"$work/launcher.log" 2>&1 &
app=$!
window=''
for _ in $(seq 100); do
  window=$(xwininfo -root -tree 2>/dev/null | grep '"Quillmoor launcher"' |
    awk '{print $1}' | head -n1 || true)
  [[ -n "$window" ]] && break
  kill -0 "$app" 2>/dev/null || break
  sleep 0.1
done
if [[ -z "$window" ]]; then
  cat "$work/launcher.log" >&2
  fail "no window named \"Quillmoor launcher\" appeared"
fi
[[ $(readlink "/proc/$app/exe") == /usr/bin/quillmoor-launcher ]] ||
  fail "the window's process is not /usr/bin/quillmoor-launcher"
geometry=$(xwininfo -id "$window" | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w "x" h}')
[[ "$geometry" == 768x480 ]] || fail "the window is $geometry, not 768x480"
ok "window \"Quillmoor launcher\" ($window, $geometry) of /usr/bin/quillmoor-launcher"

# Docks match a window to its menu entry through the window's class.
wm_class=$(xprop -id "$window" WM_CLASS | sed -n 's/.*, "\(.*\)"$/\1/p')
startup_class=$(sed -n 's/^StartupWMClass=//p' "$entry")
[[ "$wm_class" == "$startup_class" ]] ||
  fail "window class '$wm_class' differs from StartupWMClass '$startup_class'"
ok "window class $wm_class matches the entry's StartupWMClass"

sleep 0.5
shot="$(dirname "$deb")/installed-launcher.png"
import -window "$window" "$shot" && echo "screenshot: $shot"
kill "$app"
wait "$app" 2>/dev/null || true
app=''

echo "== removing"
apt-get remove -y -q quillmoor-launcher >"$work/apt.log" 2>&1 ||
  { cat "$work/apt.log" >&2; fail "apt-get remove quillmoor-launcher"; }
grep -E '^Removing ' "$work/apt.log"
if installed; then fail "quillmoor-launcher is still installed"; fi
for f in "${files[@]}"; do
  [[ ! -e "$f" ]] || fail "$f is left after removal"
done
ok "removed, none of the ${#files[@]} files is left"

echo "check-package: all checks passed"
