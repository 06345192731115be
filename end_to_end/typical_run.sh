#!/usr/bin/env bash
# typical_run.sh TOVREL: runs TOVREL (a path, or a name looked up along
# PATH) on the typical run, a scratch inbox with two nodelists and a node
# directory holding the older one, and checks the whole screen, the
# errorlevel and the node directory afterwards.
set -euo pipefail
tovrel=$1
[[ $tovrel == */* ]] && tovrel=$(realpath "$tovrel")
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/mail/in" "$tree/node"
echo "nodelist of day 275" >"$tree/mail/in/NODELIST.275"
echo "nodelist of day 282" >"$tree/mail/in/NODELIST.282"
touch -d '2024-10-01 10:00' "$tree/mail/in/NODELIST.275"
touch -d '2024-10-08 10:00' "$tree/mail/in/NODELIST.282"
cp -p "$tree/mail/in/NODELIST.275" "$tree/node/"

status=0
(cd "$tree" && env -u COMSPEC DOSDRIVE_D="$tree" \
  "$tovrel" 'd:\mail\in\nodelist.*' 'd:\node\' -r) >"$tree/screen" || status=$?
expected='
Tovrel v1.00 [DOS] - Compiled Oct 01 1995 at 19:58:56

Scanning D:\MAIL\IN for newest file matching NODELIST.* ...
Checking D:\NODE\ for newer version of D:\MAIL\IN\NODELIST.282 ...
Deleted: D:\NODE\NODELIST.275
Calling system:
copy D:\MAIL\IN\NODELIST.282 D:\NODE
        1 file(s) copied'
fail=0
if [[ $(<"$tree/screen") != "$expected" ]]; then
  echo "typical run: unexpected screen:" >&2
  diff <(echo "$expected") "$tree/screen" >&2 || true
  fail=1
fi
if ((status != 0)); then
  echo "typical run: errorlevel $status, not 0" >&2
  fail=1
fi
node=$(cd "$tree/node" && ls -A)
if [[ $node != NODELIST.282 ]] ||
  ! cmp -s "$tree/mail/in/NODELIST.282" "$tree/node/NODELIST.282" ||
  [[ $(stat -c %Y "$tree/node/NODELIST.282") != \
  $(stat -c %Y "$tree/mail/in/NODELIST.282") ]]; then
  echo "typical run: node directory afterwards:" >&2
  ls -l --full-time "$tree/node" >&2
  fail=1
fi
exit $fail
