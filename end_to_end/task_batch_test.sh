#!/usr/bin/env bash
# task_batch_test.sh WINE EXE: the scheduled task's batch file of the
# Windows zips (doc/tovrel-task.bat, CR LF as it ships) run by Wine's
# cmd.exe beside tovrel.exe EXE, with the mask and destination as its
# arguments: each result is the batch's exit status, the copy and the purge
# happen, and the log beside it gets tovrel's screen and the result's line;
# paths with a blank and an & in them go through.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
wine=$1
exe=$2
work=$(mktemp -d /tmp/tvtXXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin" "$work/in" "$work/node" "$work/a&b node"
cp "$exe" "$work/bin/tovrel.exe"
sed 's/\r*$/\r/' "$here/../doc/tovrel-task.bat" >"$work/bin/tovrel-task.bat"
touch -d '2026-01-01 10:00:00 UTC' "$work/in/nodelist.001" "$work/node/nodelist.001"
echo new >"$work/in/nodelist.002"
touch -d '2026-01-08 10:00:00 UTC' "$work/in/nodelist.002"
log=$work/bin/tovrel-task.log
win=Z:${work//\//\\}
fail=0

# run STATUS LINE MASK DEST: the batch file ends with STATUS, and LINE is
# the last line of the log.
run() {
  local status=0 last
  : >"$log"
  "$wine" cmd /c "$win\\bin\\tovrel-task.bat" "$3" "$4" >/dev/null 2>&1 ||
    status=$?
  last=$(tr -d '\r' <"$log" | tail -1)
  if [[ $status != "$1" || $last != "$2" ]]; then
    echo "tovrel-task.bat $3 $4: status $status, last line \"$last\";" \
      "expected $1, \"$2\". The log:" >&2
    tr -d '\r' <"$log" >&2
    fail=1
  fi
}

run 0 "New nodelist in place." "$win\\in\\nodelist.*" "$win\\node"
[[ -f $work/node/nodelist.002 && ! -e $work/node/nodelist.001 ]] ||
  { echo "the task did not purge and copy: $(ls "$work/node")" >&2; fail=1; }
grep -q '^Calling system:' <(tr -d '\r' <"$log") ||
  { echo "the log holds no screen of tovrel" >&2; fail=1; }
run 2 "Nodelist already current." "$win\\in\\nodelist.*" "$win\\node"
run 3 "No nodelist in the inbox." "$win\\in\\nodelist.9*" "$win\\node"
run 4 "Nodelist not copied! Errorlevel 4." "$win\\in\\nodelist.*" "$win\\nodes"
# A blank and an & in a path, and a destination that ends in a backslash,
# which reaches tovrel with a double quote and is refused.
run 0 "New nodelist in place." "$win\\in\\nodelist.*" "$win\\a&b node"
[ -f "$work/a&b node/nodelist.002" ] ||
  { echo "the task did not copy into \"a&b node\"" >&2; fail=1; }
run 4 "Nodelist not copied! Errorlevel 4." "$win\\in\\nodelist.*" "$win\\node\\"
[ -f "$work/node/nodelist.002" ] ||
  { echo "the refused task deleted what it should not" >&2; fail=1; }
exit $fail
