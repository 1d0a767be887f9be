#!/usr/bin/env bash
# Builds the launcher and runs its test suite as the unprivileged user nobody.
# Root reads and writes any file whatever its permissions, so a test that
# passes only with root's rights would go unnoticed when `make test` runs as
# root; this pass catches it. As any other user it has nothing to add (the
# plain pass already ran without privileges) and only says so.
#
#   tools/test-unprivileged.sh [build folder [cmake options...]]
#                                              (default: build-unprivileged)
#   tools/test-unprivileged.sh --check [build folder]
#       only checks that the user can read the source and write the build
#       folder, so that make test can say so before it builds anything
#
# The build folder belongs to nobody: CTest writes its logs into it, and the
# profile peer's Wine prefix lies in it, which Wine refuses to use when
# another user owns it. It is kept between runs, so the next build is
# incremental.
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$PWD
check_only=false
if [[ "${1:-}" == --check ]]; then
  check_only=true
  shift
fi
build=$(realpath -m "${1:-build-unprivileged}")
shift || true
user=nobody

if [[ $(id -u) -ne 0 ]]; then
  $check_only ||
    echo "test-unprivileged: nothing to do, the plain pass already ran as $(id -un)"
  exit 0
fi

uid=$(id -u "$user")
gid=$(id -g "$user")
home=$(mktemp -d --tmpdir qlm-unprivileged-home.XXXXXX)
trap 'rm -rf "$home"' EXIT
chown "$uid:$gid" "$home"
mkdir -p "$build"
chown -R "$uid:$gid" "$build"

# A clean environment: nothing of root's (its X authority, XDG_RUNTIME_DIR,
# settings variables) may reach the tests, and with no DISPLAY the window
# tests get their own virtual X server. HOME is writable, as a player's is.
as_user() {
  env -i PATH="$PATH" HOME="$home" USER="$user" LOGNAME="$user" \
    LANG="${LANG:-C.UTF-8}" TERM="${TERM:-dumb}" \
    setpriv --reuid="$uid" --regid="$gid" --clear-groups -- "$@"
}

# Every folder above the clone must let the user through: a clone under
# /root, say, is closed to everyone else.
if ! as_user test -r "$source_dir/CMakeLists.txt" -a -x "$source_dir/tools" \
  -a -w "$build"; then
  echo "test-unprivileged: the user $user cannot read $source_dir or write" \
    "$build, and make test runs its third pass as that user (root reads" \
    "any file, so only another user shows a test that needs root's rights)." \
    "Clone the project where every user can read it (for example under" \
    "/tmp or /home), or run make test as a user other than root." >&2
  exit 1
fi
$check_only && exit 0

as_user cmake -S "$source_dir" -B "$build" -G Ninja -DQLM_WERROR=ON "$@" >/dev/null
as_user cmake --build "$build"
as_user tools/with-display.sh ctest --test-dir "$build" --output-on-failure -j4
