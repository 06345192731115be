#!/usr/bin/env bash
# task_batch_test.sh WINE EXE: the scheduled task's batch file of the
# Windows zips (doc/tovrel-task.bat, CR LF as it ships) run by Wine's
# cmd.exe beside tovrel.exe EXE, with the mask and destination as its
# arguments: each result is the batch's exit status, the copy happens and
# the purge only where the task's line gives -r, and the log beside it gets
# tovrel's screen and the result's line, and is set aside once it is 1 MB;
# paths with a blank and an & in them go through.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
wine=$1
exe=$2
work=$(mktemp -d /tmp/tvtXXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin" "$work/in" "$work/node" "$work/a&b node" "$work/keep"
cp "$exe" "$work/bin/tovrel.exe"
sed 's/\r*$/\r/' "$here/../doc/tovrel-task.bat" >"$work/bin/tovrel-task.bat"
touch -d '2026-01-01 10:00:00 UTC' "$work/in/nodelist.001" "$work/node/nodelist.001"
echo new >"$work/in/nodelist.002"
touch -d '2026-01-08 10:00:00 UTC' "$work/in/nodelist.002"
echo readme >"$work/keep/README.TXT"
echo setup >"$work/keep/SETUP.CFG"
touch -d '2025-06-01 10:00:00 UTC' "$work/keep/README.TXT" "$work/keep/SETUP.CFG"
log=$work/bin/tovrel-task.log
win=Z:${work//\//\\}
fail=0

# run STATUS LINE MASK DEST [PURGE]: the batch file given MASK, DEST and
# PURGE ends with STATUS, and LINE is the last line of the log.
run() {
  local status=0 last
  : >"$log"
  "$wine" cmd /c "$win\\bin\\tovrel-task.bat" "$3" "$4" ${5:+"$5"} >/dev/null 2>&1 ||
    status=$?
  last=$(tr -d '\r' <"$log" | tail -1)
  if [[ $status != "$1" || $last != "$2" ]]; then
    echo "tovrel-task.bat $3 $4 ${5-}: status $status, last line \"$last\";" \
      "expected $1, \"$2\". The log:" >&2
    tr -d '\r' <"$log" >&2
    fail=1
  fi
}

run 0 "New nodelist in place." "$win\\in\\nodelist.*" "$win\\node" -r
[[ -f $work/node/nodelist.002 && ! -e $work/node/nodelist.001 ]] ||
  { echo "the task did not purge and copy: $(ls "$work/node")" >&2; fail=1; }
grep -q '^Calling system:' <(tr -d '\r' <"$log") ||
  { echo "the log holds no screen of tovrel" >&2; fail=1; }
run 2 "Nodelist already current." "$win\\in\\nodelist.*" "$win\\node" -r
run 3 "No nodelist in the inbox." "$win\\in\\nodelist.9*" "$win\\node" -r
run 4 "Nodelist not copied! Errorlevel 4." "$win\\in\\nodelist.*" "$win\\nodes" -r
# A blank and an & in a path, and a destination that ends in a backslash,
# which reaches tovrel with a double quote and is refused.
run 0 "New nodelist in place." "$win\\in\\nodelist.*" "$win\\a&b node" -R
[ -f "$work/a&b node/nodelist.002" ] ||
  { echo "the task did not copy into \"a&b node\"" >&2; fail=1; }
run 4 "Nodelist not copied! Errorlevel 4." "$win\\in\\nodelist.*" "$win\\node\\" -r
[ -f "$work/node/nodelist.002" ] ||
  { echo "the refused task deleted what it should not" >&2; fail=1; }

# Without -r in the task's line nothing is deleted, whatever the mask; a
# third argument that is not -r runs nothing, rather than copy without the
# purge that it may have meant.
keep() {
  [[ $(cd "$work/keep" && LC_ALL=C ls | tr '\n' ' ') == "$1" ]] ||
    { echo "after $2, keep/ holds: $(ls "$work/keep")" >&2; fail=1; }
}
run 1 "The third argument may only be -r, to purge: nothing was run." \
  "$win\\in\\*.*" "$win\\keep" /r
keep "README.TXT SETUP.CFG " "a third argument /r"
run 0 "New nodelist in place." "$win\\in\\*.*" "$win\\keep"
keep "README.TXT SETUP.CFG nodelist.002 " "a run without -r"

# A log of 1 MB is set aside as tovrel-task.old before the run writes its
# own; a smaller one is added to.
{ echo "the old runs"; head -c 1048576 /dev/zero | tr '\0' x; } >"$log"
"$wine" cmd /c "$win\\bin\\tovrel-task.bat" "$win\\in\\nodelist.*" "$win\\node" \
  >/dev/null 2>&1 || true
old=$work/bin/tovrel-task.old
[[ -f $old && $(head -1 "$old") == "the old runs" ]] ||
  { echo "a log of 1 MB was not set aside" >&2; fail=1; }
[[ $(tr -d '\r' <"$log" | head -1) == "---- "* &&
  $(tr -d '\r' <"$log" | tail -1) == "Nodelist already current." ]] ||
  { echo "the log after the log was set aside:"$'\n'"$(<"$log")" >&2; fail=1; }
rm "$old"
"$wine" cmd /c "$win\\bin\\tovrel-task.bat" "$win\\in\\nodelist.*" "$win\\node" \
  >/dev/null 2>&1 || true
[[ ! -e $old && $(grep -c '^---- ' "$log") == 2 ]] ||
  { echo "a small log was not added to:"$'\n'"$(<"$log")" >&2; fail=1; }
exit $fail
