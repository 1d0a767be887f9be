#!/usr/bin/env bash
# Tests the Windows installer that tools/windows-package.sh wrote, under Wine:
#
#   tools/test-windows-package.sh <windows build folder>
#
# In a fresh Wine prefix of its own (<build>/package-test/wine-prefix) and on
# a virtual X display of its own, it installs silently; checks the files, the
# Start-menu shortcut and the uninstall entry of Apps & features; starts the
# program through the shortcut and waits for its window "Quillmoor launcher"
# (packaging/windows/window-probe.c); checks that installing again or
# uninstalling while it runs is refused and changes nothing; closes it and
# waits for the program to end; uninstalls silently and checks that
# everything installed has gone while the player's settings files stay as
# they were. Any failure ends it with a message and a non-zero status,
# leaving the prefix behind to look at; success removes it.
set -euo pipefail

name=$(basename "$0")
fail() {
  echo "$name: FAILED: $*" >&2
  exit 1
}
step() { echo "$name: $*"; }

[[ $# -eq 1 ]] || {
  echo "usage: $name <windows build folder>" >&2
  exit 2
}
[[ -d "$1" ]] || fail "no build folder $1"
build=$(cd "$1" && pwd)
source_dir=$(cd "$(dirname "$0")/.." && pwd)
started=$SECONDS

wine=${QLM_WINE64:-/usr/lib/wine/wine64}
wineserver=${QLM_WINESERVER:-/usr/lib/wine/wineserver64}
for program in "$wine" "$wineserver"; do
  [[ -x "$program" ]] || fail "$program is missing (Debian: wine64)"
done
for tool in Xvfb x86_64-w64-mingw32-gcc unzip cmp; do
  command -v "$tool" >/dev/null || fail "$tool is missing (tools/install-deps.sh installs it)"
done

version=$(sed -n 's/^project([^)]*VERSION \([0-9]\+\.[0-9]\+\.[0-9]\+\).*/\1/p' \
  "$source_dir/CMakeLists.txt" | head -n 1)
[[ -n "$version" ]] || fail "no project(... VERSION x.y.z) in $source_dir/CMakeLists.txt"
base="quillmoor-launcher-$version-windows-x64"
setup="$build/package/$base-setup.exe"
zip_file="$build/package/$base.zip"
for file in "$setup" "$zip_file"; do
  [[ -f "$file" ]] || fail "$file is missing: run tools/windows-package.sh $build first"
done

# What the installer must ask for and what the program must not: writing to
# Program Files needs an administrator, playing does not.
grep -aq 'level="requireAdministrator"' "$setup" ||
  fail "the installer's manifest does not ask for administrator rights"

test_dir="$build/package-test"
rm -rf "$test_dir"
mkdir -p "$test_dir"
expected="$test_dir/expected"
(cd "$test_dir" && unzip -q "$zip_file" && mv "$base" expected) ||
  fail "could not unpack $zip_file"
grep -aq 'level="asInvoker"' "$expected/quillmoor-launcher.exe" ||
  fail "the packaged program's manifest does not say asInvoker"

probe="$test_dir/window-probe.exe"
x86_64-w64-mingw32-gcc -municode -O2 -static -Wall -Wextra -Werror \
  "$source_dir/packaging/windows/window-probe.c" -o "$probe" ||
  fail "could not build the window probe"

export WINEPREFIX="$test_dir/wine-prefix"
export WINESERVER="$wineserver"
export WINEDEBUG=-all
# No offers to download Mono or Gecko; and no winemenubuilder, which would
# copy the Start-menu shortcut into this machine's own menus and file
# associations.
export WINEDLLOVERRIDES='mscoree,mshtml=;winemenubuilder.exe=d'
export LC_ALL=C.UTF-8
unset WAYLAND_DISPLAY

xvfb_pid=''
cleanup() {
  # Whatever is still running in the prefix goes, then the display.
  "$wineserver" -k >/dev/null 2>&1 || true
  if [[ -n "$xvfb_pid" ]]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
}
trap cleanup EXIT

# A virtual display of our own, on a number Xvfb picks free itself and
# reports once it accepts connections: the program's window must never show
# on a developer's screen, nor two test runs share a display.
display_file="$test_dir/display"
Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x1024x24 \
  3>"$display_file" >"$test_dir/xvfb.log" 2>&1 &
xvfb_pid=$!
for ((i = 0; i < 100; i++)); do
  [[ -s "$display_file" ]] && break
  kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb did not start: $(cat "$test_dir/xvfb.log")"
  sleep 0.1
done
[[ -s "$display_file" ]] || fail "Xvfb reported no display within 10 s"
display=$(tr -d '[:space:]' <"$display_file")
export DISPLAY=":$display"

# One Wine server for the whole test, so that each program starts in a
# fraction of a second rather than seconds.
step "making a Wine prefix in $WINEPREFIX"
mkdir -p "$WINEPREFIX"
"$wineserver" -p ||
  fail "could not start a Wine server for $WINEPREFIX"
"$wine" wineboot --init >"$test_dir/wineboot.log" 2>&1 ||
  fail "Wine could not make its prefix: $(cat "$test_dir/wineboot.log")"

# Runs a Windows program; its output with Windows line endings made Unix's.
run() { "$wine" "$@" </dev/null | tr -d '\r'; }

install_dir_win='C:\Program Files\Quillmoor launcher'
install_dir="$WINEPREFIX/drive_c/Program Files/Quillmoor launcher"
shortcut_win='C:\ProgramData\Microsoft\Windows\Start Menu\Programs\Quillmoor launcher.lnk'
shortcut="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Quillmoor launcher.lnk"
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\QuillmoorLauncher'
key32='HKLM\Software\WOW6432Node\Microsoft\Windows\CurrentVersion\Uninstall\QuillmoorLauncher'

# The class of the launcher's main window, which its message boxes do not share.
window_class=QuillmoorLauncher

key_exists() { "$wine" reg query "$1" </dev/null >/dev/null 2>&1; }

step "installing silently"
"$wine" "$setup" /S </dev/null >"$test_dir/install.log" 2>&1 ||
  fail "the silent install exited with status $? ($(cat "$test_dir/install.log"))"

# The files, as packaged.
[[ -d "$install_dir" ]] || fail "no install folder $install_dir"
[[ ! -e "$WINEPREFIX/drive_c/Program Files (x86)/Quillmoor launcher" ]] ||
  fail "installed into Program Files (x86): the installer is not a 64-bit one"
for file in quillmoor-launcher.exe README.txt; do
  cmp -s "$expected/$file" "$install_dir/$file" ||
    fail "$install_dir/$file is missing or differs from the packaged one"
done
[[ -s "$install_dir/uninstall.exe" ]] || fail "no uninstaller in $install_dir"
for file in "$install_dir"/* "$install_dir"/.[!.]*; do
  [[ -e "$file" ]] || continue
  case "${file##*/}" in
    quillmoor-launcher.exe | README.txt | uninstall.exe) ;;
    *) fail "the install folder holds an unexpected file: ${file##*/}" ;;
  esac
done

# The shortcut, every user's, pointing at the program.
[[ -f "$shortcut" ]] || fail "no Start-menu shortcut $shortcut"
grep -aqi 'quillmoor-launcher\.exe' "$shortcut" ||
  fail "the shortcut does not name quillmoor-launcher.exe"

# The uninstall entry, in the 64-bit view of the registry only.
key_exists "$key" || fail "no uninstall entry $key"
! key_exists "$key32" || fail "the uninstall entry is in the 32-bit view of the registry"
entry=$(run reg query "$key")
value() {
  # "    Name    REG_TYPE    data": the data may hold spaces, never four.
  awk -v name="$1" -F '    ' '$2 == name { print $4; found = 1 } END { exit !found }' <<<"$entry" ||
    fail "the uninstall entry has no value $1"
}
check_value() {
  local actual
  actual=$(value "$1")
  [[ "$actual" == "$2" ]] || fail "uninstall entry $1 is '$actual', not '$2'"
}
check_value DisplayName 'Quillmoor launcher'
check_value DisplayVersion "$version"
check_value Publisher 'The Quillmoor launcher authors'
check_value DisplayIcon "\"$install_dir_win\\quillmoor-launcher.exe\",0"
check_value InstallLocation "$install_dir_win"
check_value UninstallString "\"$install_dir_win\\uninstall.exe\""
check_value QuietUninstallString "\"$install_dir_win\\uninstall.exe\" /S"
check_value NoModify 0x1
check_value NoRepair 0x1
# In KiB: what the folder holds, within the rounding of the sum.
size_kib=$(value EstimatedSize)
size_kib=$((size_kib))
bytes=$(du -sb --apparent-size "$install_dir" | cut -f1)
folder_bytes=$(stat -c %s "$install_dir")
bytes=$((bytes - folder_bytes))
((size_kib >= bytes / 1024 - 1 && size_kib <= bytes / 1024 + 1)) ||
  fail "EstimatedSize is $size_kib KiB; the install folder holds $((bytes / 1024)) KiB"
step "installed: files, shortcut and uninstall entry as they should be"

# The player's settings files, where the game keeps them: the launcher starts
# on them (with no file it would first show its missing-file warning), and
# uninstalling must leave them as they are.
local_app_data_win=$(run cmd /c echo '%LOCALAPPDATA%')
local_app_data=$(run winepath -u "$local_app_data_win")
[[ -d "$local_app_data" ]] || fail "could not find LocalAppData (Wine says '$local_app_data_win')"
settings=(
  "$WINEPREFIX/drive_c/ProgramData/Steam/RLD!/604829/storage/QLM.ini"
  "$local_app_data/QLM/QLM.ini"
)
for file in "${settings[@]}"; do
  mkdir -p "$(dirname "$file")"
  printf '[Settings]\r\n; a player'"'"'s file, kept through uninstalling\r\nFullscreen=1\r\n' >"$file"
  cp "$file" "$file.expected"
done

# Started as a player starts it, through the shortcut.
step "starting the launcher through its shortcut"
"$wine" start "$shortcut_win" </dev/null >"$test_dir/start.log" 2>&1 ||
  fail "starting the shortcut failed ($(cat "$test_dir/start.log"))"
owner=$(run "$probe" find "$window_class" 'Quillmoor launcher' 20) ||
  fail "no window \"Quillmoor launcher\" within 20 s of starting the shortcut"
[[ "${owner,,}" == "${install_dir_win,,}\\quillmoor-launcher.exe" ]] ||
  fail "the window \"Quillmoor launcher\" belongs to '$owner', not the installed program"
step "the installed launcher opened its window"

# While it runs, neither installing again nor uninstalling may do half a job:
# both must stop, say why, and leave the install as it was. (_?= runs the
# uninstaller in place, so that its exit status is the one of its work.)
still_installed() {
  for file in quillmoor-launcher.exe README.txt; do
    cmp -s "$expected/$file" "$install_dir/$file" || fail "$1 changed or removed $install_dir/$file"
  done
  [[ -s "$install_dir/uninstall.exe" ]] || fail "$1 removed $install_dir/uninstall.exe"
  [[ -f "$shortcut" ]] || fail "$1 removed the shortcut $shortcut"
  key_exists "$key" || fail "$1 removed the uninstall entry $key"
}
status=0
"$wine" "$setup" /S </dev/null >"$test_dir/reinstall.log" 2>&1 || status=$?
((status == 32)) ||
  fail "installing over the running launcher exited with status $status, not 32 (sharing violation)"
still_installed "installing over the running launcher"
status=0
# _?= takes the rest of the command line unquoted, and Wine quotes an argument
# that holds a blank: the folder goes in as words, which Wine joins with
# single blanks as they were.
read -r -a in_place <<<"_?=$install_dir_win"
"$wine" "$install_dir_win\\uninstall.exe" /S "${in_place[@]}" </dev/null \
  >"$test_dir/refused-uninstall.log" 2>&1 || status=$?
((status == 32)) ||
  fail "uninstalling the running launcher exited with status $status, not 32 (sharing violation)"
still_installed "uninstalling the running launcher"
step "installing and uninstalling while it runs were refused, nothing changed"

run "$probe" close "$window_class" 'Quillmoor launcher' 20 >/dev/null ||
  fail "the launcher did not close and end within 20 s of WM_CLOSE"
step "the launcher closed on request"

step "uninstalling silently"
"$wine" "$install_dir_win\\uninstall.exe" /S </dev/null >"$test_dir/uninstall.log" 2>&1 ||
  fail "the silent uninstall exited with status $? ($(cat "$test_dir/uninstall.log"))"
# The uninstaller copies itself to a temporary folder, starts the copy and
# exits at once (it could not delete itself otherwise): wait for the copy's
# work to show, the registry key going last.
left=()
for ((i = 0; i < 600; i++)); do
  left=()
  [[ -e "$install_dir" ]] && left+=("the install folder $install_dir")
  [[ -e "$shortcut" ]] && left+=("the shortcut $shortcut")
  if [[ ${#left[@]} -eq 0 ]]; then
    key_exists "$key" && left+=("the uninstall entry $key")
  fi
  [[ ${#left[@]} -eq 0 ]] && break
  sleep 0.1
done
if [[ ${#left[@]} -ne 0 ]]; then
  key_exists "$key" && left+=("the uninstall entry $key")
  fail "60 s after uninstalling, still there: ${left[*]}"
fi
for file in "${settings[@]}"; do
  cmp -s "$file.expected" "$file" || fail "uninstalling changed or removed $file"
done
step "uninstalled: folder, shortcut and entry gone, the settings files kept"

cleanup
trap - EXIT
rm -rf "$test_dir"
step "passed in $((SECONDS - started)) s"
