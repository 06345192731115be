#!/usr/bin/env bash
# relative_includes.sh SOURCE_DIR [FILE...]: fails on an include that the
# include roots cannot hold to the layers: one with a ".." in its path or
# a path from "/", which a compiler finds beside the file or in the source
# tree whatever the roots say (#include "../driver/run.h" from hosts/).
# Without FILEs, every C++ file of the source (tools/source-files).
set -euo pipefail
cd "$1"
shift
if [ $# -eq 0 ]; then
  mapfile -t files < <(tools/source-files | grep -E '\.(cc|h)$')
  [ ${#files[@]} -gt 0 ] || { echo "relative_includes: no files" >&2; exit 1; }
else
  files=("$@")
fi
# An include's path, between its quotes or brackets, that starts with "/"
# or holds ".." as a name.
found=$(grep -nHE '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<](/|([^">]*/)?\.\.(/|[">]))' \
  "${files[@]}" || true)
if [ -n "$found" ]; then
  echo "An include that runs past the include roots:" >&2
  echo "$found" >&2
  exit 1
fi
