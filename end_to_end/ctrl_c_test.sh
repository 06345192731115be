#!/usr/bin/env bash
# ctrl_c_test.sh WINE EXE: a Ctrl-C while the command processor copies under
# -r. Wine turns the terminal's SIGINT into the console's Ctrl-C event; the
# command processor (failing_copy.exe, built beside EXE, in its "wait" mode)
# has half-written the target and is stopped by it, and the run lives on to
# give every file back: the old list in place, the purged match kept, the
# set-aside place gone.
set -euo pipefail
wine=$1
exe=$2
work=$(mktemp -d /tmp/tvcXXXXXX)
trap 'rm -rf "$work"; rm -f "$WINEPREFIX/dosdevices/d:"' EXIT
mkdir "$work/in" "$work/node"
printf 'new list' >"$work/in/NODELIST.282"
printf old >"$work/node/NODELIST.282"
printf 275 >"$work/node/NODELIST.275"
touch -d '2024-02-01 UTC' "$work/in/NODELIST.282"
touch -d '2024-01-02 UTC' "$work/node/NODELIST.282"
touch -d '2024-01-01 UTC' "$work/node/NODELIST.275"
rm -f "$WINEPREFIX/dosdevices/d:"
ln -s "$work" "$WINEPREFIX/dosdevices/d:"
win() { printf 'Z:%s' "${1//\//\\}"; }
# Wine sets COMSPEC from its registry: a batch file sets it for the run.
printf '@set "COMSPEC=%s"\r\n@"%s" d:\\in\\nodelist.* d:\\node -r\r\n' \
  "$(win "$(dirname "$exe")/failing_copy.exe")" "$(win "$exe")" \
  >"$work/run.bat"
# Its own process group, as a terminal's foreground job.
TOVREL_FAULT=wait setsid "$wine" cmd /d /c "$(win "$work/run.bat")" \
  >"$work/out" 2>&1 &
group=$!
for _ in $(seq 1200); do
  [ "$(cat "$work/node/NODELIST.282" 2>/dev/null)" = "new " ] && break
  sleep 0.1
done
[ -e "$work/node/~~~~~~~~.~~~/0/NODELIST.282" ] || {
  echo "the copy never started"; cat "$work/out"; exit 1; }
kill -INT -- -"$group"
sleep 2
touch "$work/node/GO"
wait "$group" || true
# Wine's cmd.exe may or may not outlive the event; the run's own lines say
# what it did.
out=$(tr -d '\r' <"$work/out")
rm -f "$work/node/GO"
fail=0
check() { [ "$2" = "$3" ] || { echo "$1: got [$2], want [$3]"; fail=1; }; }
check restored "$(grep -c '^Restored: ' <<<"$out")" 2
check list "$(cat "$work/node/NODELIST.282")" old
check match "$(cat "$work/node/NODELIST.275")" 275
check place "$(ls -A "$work/node" | tr '\n' ' ')" "NODELIST.275 NODELIST.282 "
[ "$fail" = 0 ] || printf '%s\n' "$out"
exit "$fail"
