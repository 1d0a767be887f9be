#!/usr/bin/env bash
# Checks that every #include between the source folders goes in a direction
# the layering allows, and that the portable layers include no header of a
# toolkit or an operating system. Prints one line per offending include and
# exits with 1 when there is any.
#
#   tools/check-layering.sh [source folder]     (default: src beside tools)
#
# The layers, lowest first: keys, capture, settings, launcher. The platform
# folder implements the seams of settings and launcher; the two front ends
# (fltk and win32) sit on top and never include each other. A test file
# may also include test support (a `*test_support.h` or `fake_*.h` header) of
# any folder that is not a front end, since a test may set up the system
# beneath the layer it tests, and the Wine peers under tools/.
set -euo pipefail

root=${1:-"$(dirname "$0")/../src"}

# Which folders each folder may include, itself always allowed.
declare -A allowed=(
  [keys]=""
  [capture]="keys"
  [settings]="keys capture"
  [launcher]="keys capture settings"
  [platform]="keys capture settings launcher"
  [fltk]="keys capture settings launcher platform resources"
  [win32]="keys capture settings launcher platform resources"
)
front_ends="fltk win32"
portable="keys capture settings launcher"
# System headers a portable layer's production code must not include: the
# toolkit, X11, SDL, and the POSIX and Windows system headers.
forbidden_system='^(FL/|X11/|SDL|windows\.h|win[a-z0-9]*\.h|unistd\.h|sys/|fcntl\.h|dirent\.h|dlfcn\.h)'

is_test_file() {
  case "$1" in
    *_test.cc | *test_support.* | */fake_* | */testing/*) return 0 ;;
  esac
  return 1
}

contains() {
  local word=$1 list=$2 item
  for item in $list; do [[ "$item" == "$word" ]] && return 0; done
  return 1
}

problems=0
report() {
  echo "$*"
  problems=$((problems + 1))
}

while IFS= read -r -d '' file; do
  relative=${file#"$root"/}
  layer=${relative%%/*}
  [[ -v "allowed[$layer]" ]] || continue
  while IFS= read -r line; do
    if [[ "$line" =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([^/\"]+)/([^\"]*)\" ]]; then
      target=${BASH_REMATCH[1]}
      header=${BASH_REMATCH[1]}/${BASH_REMATCH[2]}
      [[ "$target" == "$layer" ]] && continue
      # A test may use the peers under tools/, which no program links.
      if ! [[ -v "allowed[$target]" || "$target" == resources ]] &&
        is_test_file "$relative"; then
        continue
      fi
      contains "$target" "${allowed[$layer]}" && continue
      if is_test_file "$relative" && ! contains "$target" "$front_ends" &&
        [[ "$header" =~ (test_support\.h|/fake_[^/]*\.h)$ ]]; then
        continue
      fi
      report "src/$relative includes $header: $layer may include" \
        "${allowed[$layer]:-no other folder}"
    elif [[ "$line" =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\<([^\>]*)\> ]]; then
      header=${BASH_REMATCH[1]}
      if contains "$layer" "$portable" && ! is_test_file "$relative" &&
        [[ "$header" =~ $forbidden_system ]]; then
        report "src/$relative includes <$header>: $layer is portable and" \
          "reaches the system only through its seams"
      fi
    fi
  done <"$file"
done < <(find "$root" -type f \( -name '*.cc' -o -name '*.h' \) -print0 | sort -z)

if ((problems > 0)); then
  echo "check-layering: $problems include(s) against the layering"
  exit 1
fi
