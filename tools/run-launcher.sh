#!/usr/bin/env bash
# Starts the launcher. Without a display it runs the launcher on a virtual X
# server instead, saves a screenshot once the window is up, and stops both.
set -euo pipefail
launcher=${1:?usage: run-launcher.sh <launcher executable>}

if [[ -n "${DISPLAY:-}" ]] && xset q >/dev/null 2>&1; then
  exec "$launcher"
fi

shot="$(dirname "$launcher")/launcher.png"
display=":$((90 + RANDOM % 400))"
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$app" "$xvfb" 2>/dev/null || true' EXIT
export DISPLAY=$display
for _ in $(seq 50); do xset q >/dev/null 2>&1 && break; sleep 0.1; done

"$launcher" &
app=$!
# Wait until a window of the launcher (the main window, or the warning that
# no settings file exists) is mapped, then give it a moment to paint.
for _ in $(seq 100); do
  if xwininfo -root -tree 2>/dev/null | grep -q '"Quillmoor launcher"'; then
    break
  fi
  sleep 0.1
done
sleep 0.5
import -window root -crop 1280x1024+0+0 "$shot"
echo "No display here: the launcher ran on a virtual X server; its screenshot is $shot"
