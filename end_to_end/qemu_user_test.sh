#!/usr/bin/env bash
# qemu_user_test.sh TARBALL E2E_TESTS: runs the scenario table (E2E_TESTS,
# the host's e2e_tests) against the programs of a Linux tarball built for
# another processor (aarch64), under qemu-user, on a host where binfmt_misc
# may not know them.
#
# qemu-user runs one program; when the emulated tovrel starts tovrel-cmd,
# the host kernel would be asked to run an aarch64 file. So each program
# is started by a small script that hands it to qemu, and the tovrel-cmd
# beside the emulated tovrel (where it looks, through /proc/self/exe,
# which qemu-user points at the emulated program) is such a script too.
set -euo pipefail
tarball=$(realpath "$1")
e2e=$(realpath "$2")
name=$(basename "$tarball" .tar.gz)
case $name in
*-aarch64) qemu="qemu-aarch64" ;;
*) echo "qemu_user_test: no emulator for $name" >&2; exit 1 ;;
esac
command -v "$qemu" >/dev/null || { echo "qemu_user_test: no $qemu" >&2; exit 1; }

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
tar -xzf "$tarball" -C "$dir"
real=$dir/$name
mkdir -p "$dir/run/emulated"
# wrap PROGRAM SCRIPT: SCRIPT starts PROGRAM under qemu.
wrap() {
  printf '#!/bin/sh\nexec %s %q "$@"\n' "$qemu" "$1" >"$2"
  chmod +x "$2"
}
cp "$real/tovrel" "$dir/run/emulated/tovrel"
wrap "$real/tovrel-cmd" "$dir/run/emulated/tovrel-cmd"
wrap "$dir/run/emulated/tovrel" "$dir/run/tovrel"
cp "$dir/run/emulated/tovrel-cmd" "$dir/run/tovrel-cmd"

# The programs are what they say they are before the table runs.
version=$(cut -d- -f2 <<<"$name")
for program in tovrel tovrel-cmd; do
  kind=$(file -b "$real/$program")
  [[ $kind == *"ARM aarch64"*"statically linked"* ]] ||
    { echo "$name/$program: $kind" >&2; exit 1; }
done
said=$("$dir/run/tovrel-cmd" /c ver)
[[ $said == "Tovrel $version" ]] ||
  { echo "$name/tovrel-cmd: ver says $said" >&2; exit 1; }

TOVREL_EXE=$dir/run/tovrel "$e2e" --gtest_filter='Posix/E2eTest.*' \
  --gtest_brief=1
