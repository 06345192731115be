#!/usr/bin/env bash
# ran_test.sh TOOLS_RAN: tools/ran on made-up ctest logs: it passes a run
# that ran each group's tests, and fails one that registered none of a
# group (a cache that lost the path of tovrel.exe) or lost its emulator's
# runner.
set -euo pipefail
ran=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir -p "$dir/Testing/Temporary"
# log TEST...: a LastTest.log of a run of these tests.
log() {
  {
    echo "Start testing: Jan 04 18:04 UTC"
    local i=0
    for test in "$@"; do
      i=$((i + 1))
      echo "$i/$# Test: $test"
      echo "Test Passed."
    done
    echo "End testing: Jan 04 18:05 UTC"
  } >"$dir/Testing/Temporary/LastTest.log"
}
fails() {
  if "$ran" "$dir" "$@" 2>"$dir/err"; then
    echo "ran_test: passed $*, should fail" >&2
    exit 1
  fi
  grep -q "no test of" "$dir/err"
}

log "DosNameTest.Parse" "posix.Posix/E2eTest.Screen/copy  # GetParam() = copy" \
  "posix.PosixFaultTest.Kill" "posix.PosixStartTest.Scripts" \
  "dos.scenarios" "dos.size" "dos.package" "layering.dos_runtime.x" \
  "freedos.scenarios"
"$ran" "$dir" unit posix dos freedos
fails wine
# DOSBox's table, without the FreeDOS runner.
log "DosNameTest.Parse" "dos.scenarios" "dos.size" "dos.package" \
  "layering.dos_runtime.x"
"$ran" "$dir" unit dos
fails freedos
# A run that found no tests at all.
log
fails unit
if "$ran" "$dir" nothing-such 2>/dev/null; then exit 1; fi
echo "ran_test: ok"
