#!/usr/bin/env bash
# relative_includes_test.sh SOURCE_DIR: no include of the source runs past
# the include roots (relative_includes.sh), and the check does fail on one
# planted in a copy of a real file.
set -euo pipefail
source=$(realpath "$1")
check=$source/end_to_end/relative_includes.sh
"$check" "$source"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir "$dir/hosts"
{
  head -n 1 "$source/hosts/program_start-posix.cc"
  echo '#include "../driver/run.h"'
  tail -n +2 "$source/hosts/program_start-posix.cc"
} >"$dir/hosts/planted.cc"
if "$check" "$dir" hosts/planted.cc 2>"$dir/said"; then
  echo "relative_includes_test: a planted ../driver/run.h passed" >&2
  exit 1
fi
grep -qF 'hosts/planted.cc:2:#include "../driver/run.h"' "$dir/said"
echo "relative_includes_test: ok"
