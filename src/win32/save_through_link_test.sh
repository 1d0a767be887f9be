#!/bin/sh
# A save through a symbolic link under Wine: QLM.ini is a Unix link to the
# file kept elsewhere, as players link the game's file to one they keep.
# Wine shows such a link to a Windows program as the plain file it leads
# to, so only a program that looks where the path leads writes through it;
# one that renames its new file over the path replaces the link, and the
# file it led to keeps the old settings.
#
#   save_through_link_test.sh WORK_FOLDER PROGRAM RUNNER...
#
# WORK_FOLDER is made anew; PROGRAM is quillmoor-launcher.exe, run with
# RUNNER (the build's wine-session.sh run).
set -eu

work=$1
program=$2
shift 2

fail() {
  echo "save_through_link_test: $*" >&2
  exit 1
}

# Under Wine a Windows program reaches the Unix root as drive Z:.
windows_path() {
  printf 'Z:%s' "$1" | tr / '\\'
}

# With the permissions of a new file the save renames a new file into
# place; with others, which Wine's rename would not keep, it writes the file
# in place: both must reach the file the link leads to.
umask 022
for mode in 644 600; do
  rm -rf "$work"
  mkdir -p "$work/kept"
  printf '[Mods]\r\nkeep=1\r\n[Video]\r\nFullscreen = 0\r\n' \
    >"$work/kept/settings.ini"
  chmod "$mode" "$work/kept/settings.ini"
  ln -s kept/settings.ini "$work/QLM.ini"

  output=$("$@" "$program" --settings-file "$(windows_path "$work/QLM.ini")" \
    set fullscreen on 2>&1) || fail "$mode: the save failed: $output"
  case $output in
    *Saved*) ;;
    *) fail "$mode: no \"Saved\" in: $output" ;;
  esac

  test -L "$work/QLM.ini" || fail "$mode: QLM.ini is no link any more"
  [ "$(readlink "$work/QLM.ini")" = kept/settings.ini ] ||
    fail "$mode: QLM.ini leads elsewhere: $(readlink "$work/QLM.ini")"
  grep -q '^Fullscreen = 1' "$work/kept/settings.ini" ||
    fail "$mode: the file the link leads to was not saved:" \
      "$(cat "$work/kept/settings.ini")"
  grep -q '^keep=1' "$work/kept/settings.ini" ||
    fail "$mode: the save lost a line of the file the link leads to"
  [ "$(stat -c %a "$work/kept/settings.ini")" = "$mode" ] ||
    fail "$mode: the permissions changed:" \
      "$(stat -c %a "$work/kept/settings.ini")"
  leftover=$(find "$work" -name '.*.tmp-*' -o -name '.*.in-place')
  [ -z "$leftover" ] || fail "$mode: files left behind: $leftover"
done
rm -rf "$work"
