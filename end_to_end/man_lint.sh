#!/usr/bin/env bash
# man_lint.sh PAGE...: the manual pages pass mandoc's lint at every level
# and render through man(1) without a warning. References to manuals that
# this machine does not hold say nothing about the pages, so they are left
# out.
set -euo pipefail
command -v mandoc >/dev/null || { echo "mandoc is not installed" >&2; exit 1; }
found=$(mandoc -Tlint -Wstyle "$@" 2>&1 |
  grep -v -e 'referenced manual not found' -e 'mandoc\.db' || true)
for page in "$@"; do
  found+=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null || true)
  [[ -z $found ]] || found+=$'\n'

done
if [[ -n $found ]]; then
  echo "$found" >&2
  exit 1
fi
