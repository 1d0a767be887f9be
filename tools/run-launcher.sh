#!/usr/bin/env bash
# Starts the launcher. With a display it is the player's own launcher, on the
# player's settings file.
#
# Without a display (a build machine, a container, a remote shell) it shows a
# first run instead, on a virtual X server and with a scratch settings folder
# of its own, so that no real settings file is read or written. There is no
# settings file yet, as on a new player's machine, so the first window is the
# warning that says so; the script saves a screenshot of it, presses Return
# on it as a player would, saves a screenshot of the main window that
# follows, and stops. The screenshots go beside the launcher:
# launcher-warning.png and launcher.png.
set -euo pipefail
launcher=${1:?usage: run-launcher.sh <launcher executable>}

if [[ -n "${DISPLAY:-}" ]] && xset q >/dev/null 2>&1; then
  exec "$launcher"
fi

launcher=$(realpath "$launcher")
out=$(dirname "$launcher")
tools=$(dirname "$(realpath "$0")")
title='Quillmoor launcher'

scratch=$(mktemp -d --tmpdir qlm-first-run.XXXXXX)
xvfb='' app=''
cleanup() {
  set +e # a program that has already ended is no reason to stop cleaning up
  [[ -n "$app" ]] && kill "$app" 2>/dev/null
  [[ -n "$xvfb" ]] && kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT
fail() {
  [[ -s "$scratch/launcher.log" ]] && cat "$scratch/launcher.log" >&2
  echo "run-launcher: $*" >&2
  exit 1
}

# The helper that presses the key, built beside the launcher the first time
# and again whenever its source changes.
helper=$out/press-key
if [[ ! "$helper" -nt "$tools/press-key.c" ]]; then
  cc -O2 -Wall -Wextra -o "$helper" "$tools/press-key.c" -lXtst -lX11
fi

# Xvfb picks a display number that no other X server holds and writes it to
# descriptor 3; a number picked here could be taken by the time Xvfb starts.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$scratch/display" \
  >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [[ -s "$scratch/display" ]] && break; sleep 0.1; done
[[ -s "$scratch/display" ]] || fail "Xvfb did not start"
display=":$(<"$scratch/display")"

# Every place the launcher may look for the settings file lies in the scratch
# folder: WINEPREFIX names a Wine prefix in which the game has never run (its
# ProgramData and LocalAppData folders exist, the file does not), and HOME,
# where game launchers keep their prefixes, is scratch too. The environment
# is built from nothing, so that no variable of the player's (ProgramData or
# LocalAppData in any letter case, say) points the launcher at a real file.
# The toolkit's preferences land in that HOME as well. The start-up sound
# goes to SDL's silent driver: a screenshot needs no sound.
prefix=$scratch/home/.wine
mkdir -p "$prefix/drive_c/ProgramData" \
  "$prefix/drive_c/users/player/AppData/Local"
env -i PATH="$PATH" DISPLAY="$display" HOME="$scratch/home" USER=player \
  LOGNAME=player LANG="${LANG:-C.UTF-8}" WINEPREFIX="$prefix" \
  SDL_AUDIODRIVER=dummy "$launcher" >"$scratch/launcher.log" 2>&1 &
app=$!

# The first viewable top-level window with the launcher's title, other than
# the window $1.
find_window() {
  local id
  for id in $(xwininfo -display "$display" -root -tree 2>/dev/null |
    awk -v title="\"$title\":" '$2 " " $3 == title {print $1}'); do
    [[ "$id" == "${1:-}" ]] && continue
    if xwininfo -display "$display" -id "$id" 2>/dev/null |
      grep -q 'Map State: IsViewable'; then
      echo "$id"
      return 0
    fi
  done
  return 1
}
wait_for_window() {
  for _ in $(seq 100); do
    find_window "$@" && return 0
    kill -0 "$app" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

warning=$(wait_for_window) ||
  fail "no window titled \"$title\" appeared (the warning that no settings file exists)"
sleep 0.5 # time to paint
import -display "$display" -window "$warning" "$out/launcher-warning.png"
DISPLAY=$display "$helper" "$warning"
main=$(wait_for_window "$warning") ||
  fail "the main window did not appear once the warning was closed"
sleep 0.5
import -display "$display" -window "$main" "$out/launcher.png"
echo "No display here: the launcher ran on a virtual X server with a scratch" \
  "settings folder, as on a first run. Screenshots: $out/launcher-warning.png" \
  "(the warning that no settings file exists) and $out/launcher.png (the" \
  "main window)."
