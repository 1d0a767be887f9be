#!/usr/bin/env bash
# Starts the Windows launcher under Wine, on the session's display or a
# virtual one (tools/with-display.sh), in a Wine prefix of its own in the
# build folder.
#   tools/run-windows-launcher.sh [BUILD] [--settings-file FILE]
# BUILD is the Windows build folder (default build-windows, as make windows
# builds it).
set -euo pipefail
build=${1:-build-windows}
[[ $# -gt 0 ]] && shift
program=$build/quillmoor-launcher.exe
if [[ ! -f $program ]]; then
  echo "run-windows-launcher: no $program; run make windows first" >&2
  exit 1
fi
export WINEPREFIX=$(realpath "$build")/wine-launcher-prefix
export WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml='
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
exec "$(dirname "$0")/with-display.sh" "$wine" "$program" "$@"
