#!/usr/bin/env bash
# Runs a command with an X display: the session's own when there is one,
# otherwise a virtual X server that lives as long as the command.
set -euo pipefail
if [[ -n "${DISPLAY:-}" ]] && xset q >/dev/null 2>&1; then
  exec "$@"
fi
exec xvfb-run --auto-servernum --server-args="-screen 0 1280x1024x24 -nolisten tcp" "$@"
