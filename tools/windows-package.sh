#!/usr/bin/env bash
# Packages the Windows build of the launcher, as `make windows-package` does:
#
#   tools/windows-package.sh <windows build folder>
#
# and writes into <build>/package:
#   quillmoor-launcher-<version>-windows-x64-setup.exe   the installer (NSIS)
#   quillmoor-launcher-<version>-windows-x64.zip         the portable program
# from <build>/quillmoor-launcher.exe (QLM_LAUNCHER_EXE names another file),
# with a README.txt drawn from README.md. The version is the project's, from
# the top-level CMakeLists.txt. tools/test-windows-package.sh tests the result.
set -euo pipefail

name=$(basename "$0")
fail() {
  echo "$name: $*" >&2
  exit 1
}

[[ $# -eq 1 ]] || {
  echo "usage: $name <windows build folder>" >&2
  exit 2
}
build=$1
source_dir=$(cd "$(dirname "$0")/.." && pwd)
packaging="$source_dir/packaging/windows"

[[ -d "$build" ]] || fail "no build folder $build (build it first: make windows)"
build=$(cd "$build" && pwd)
exe=${QLM_LAUNCHER_EXE:-$build/quillmoor-launcher.exe}
[[ -f "$exe" ]] || fail "no launcher to package: $exe is missing (build it first: make windows)"

for tool in makensis zip convert x86_64-w64-mingw32-objdump x86_64-w64-mingw32-strip; do
  command -v "$tool" >/dev/null ||
    fail "$tool is missing (tools/install-deps.sh windows-package installs it)"
done

# The installer goes into the 64-bit Program Files: a 32-bit or a Linux
# program by mistake must not get that far.
format=$(x86_64-w64-mingw32-objdump -f "$exe" 2>/dev/null | sed -n 's/.*file format //p' | head -n 1)
[[ "$format" == pei-x86-64 ]] ||
  fail "$exe is not a 64-bit Windows program (its format: ${format:-unknown})"

version=$(sed -n 's/^project([^)]*VERSION \([0-9]\+\.[0-9]\+\.[0-9]\+\).*/\1/p' \
  "$source_dir/CMakeLists.txt" | head -n 1)
[[ -n "$version" ]] ||
  fail "no project(... VERSION x.y.z) in $source_dir/CMakeLists.txt"

base="quillmoor-launcher-$version-windows-x64"
out="$build/package"
work="$out/work"
rm -rf "$work"
mkdir -p "$work"

# Players get the program without its debugging information, a fraction of
# the size; the build folder keeps the full one for debugging.
program="$work/quillmoor-launcher.exe"
x86_64-w64-mingw32-strip --strip-all -o "$program" "$exe" ||
  fail "could not strip $exe"

# README.md is the developers' guide; a player needs what the program is and
# where it finds the settings file: the opening paragraph and the first part
# of "Where the settings file is looked for" (up to its Linux details), in
# the Windows line endings Notepad has always shown.
readme="$work/README.txt"
awk '
  /^## / { opening_done = 1 }
  !opening_done { print; next }
  /^## Where the settings file is looked for/ { in_places = 1; print; next }
  in_places && (/^\*\*/ || /^## /) { exit }
  in_places { print }
' "$source_dir/README.md" | sed 's/$/\r/' >"$readme"
grep -q 'QLM\.ini' "$readme" ||
  fail "could not draw the README text from $source_dir/README.md (its headings changed?)"

# The installer's icon is the program's, made from the same images.
icon="$work/quillmoor-launcher.ico"
convert "$source_dir"/resources/icon-{16,32,48,64,128}.png "$icon" ||
  fail "could not make the installer's icon from resources/icon-*.png"

setup="$out/$base-setup.exe"
rm -f "$setup"
log="$work/makensis.log"
if ! makensis -V2 -NOCD -INPUTCHARSET UTF8 \
  "-DVERSION=$version" "-DEXE=$program" "-DREADME=$readme" "-DICON=$icon" \
  "-DOUTFILE=$setup" "$packaging/quillmoor-launcher.nsi" >"$log" 2>&1; then
  cat "$log" >&2
  fail "makensis failed; its output is above and in $log"
fi
[[ -s "$setup" ]] || fail "makensis reported success but wrote no $setup"

# The portable zip: one folder, so that unpacking it puts nothing loose.
zip_file="$out/$base.zip"
rm -rf "${work:?}/$base" "$zip_file"
mkdir "$work/$base"
cp "$program" "$work/$base/quillmoor-launcher.exe"
cp "$readme" "$work/$base/README.txt"
(cd "$work" && zip -q -X -r "$zip_file" "$base") || fail "zip failed writing $zip_file"

rm -rf "$work"
echo "$name: wrote $setup"
echo "$name: wrote $zip_file"
