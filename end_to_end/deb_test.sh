#!/usr/bin/env bash
# deb_test.sh DEB [DSC]: installs the Debian package (as root; skipped
# otherwise), runs the typical run with tovrel from PATH, checks that
# man(1) finds its page, and removes the package again. With the source
# package DSC, then runs its autopkgtest on this machine (the null
# runner) against DEB, and removes the package once more.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
deb=$(realpath "$1")
dsc=${2:+$(realpath "$2")}
if [ "$(id -u)" != 0 ]; then
  echo "deb_test: skipped, installing a package needs root"
  exit 0
fi
if dpkg-query -W -f='${Status}' tovrel 2>/dev/null | grep -q installed; then
  echo "deb_test: skipped, tovrel is installed already and stays as it is"
  exit 0
fi
# Another install on this machine holds dpkg's lock for a while: wait.
apt() {
  DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 "$@" \
    -y -q >/dev/null
}
apt install "$deb"
trap 'apt purge tovrel' EXIT

fail=0
[[ $(command -v tovrel) == /usr/bin/tovrel ]] ||
  { echo "tovrel on PATH: $(command -v tovrel)" >&2; fail=1; }
"$here/typical_run.sh" tovrel || fail=1
[[ $(man -w tovrel) == /usr/share/man/man1/tovrel.1.gz ]] ||
  { echo "man -w tovrel: $(man -w tovrel)" >&2; fail=1; }
MANWIDTH=80 man -P cat tovrel 2>/dev/null | grep -q '^EXIT STATUS' ||
  { echo "man tovrel shows no EXIT STATUS" >&2; fail=1; }

trap - EXIT
apt purge tovrel
if [ -e /usr/bin/tovrel ] || [ -e /usr/bin/tovrel-cmd ]; then
  echo "tovrel is still there after its removal" >&2
  fail=1
fi

if [ -n "$dsc" ]; then
  trap 'apt purge tovrel' EXIT
  out=$(mktemp -d)/autopkgtest
  autopkgtest -q -o "$out" "$deb" "$dsc" -- null >/dev/null 2>&1 || {
    echo "autopkgtest failed:" >&2
    cat "$out/summary" "$out/log" >&2 2>/dev/null || true
    fail=1
  }
  grep -q '^typical-run *PASS' "$out/summary" ||
    { echo "autopkgtest: typical-run did not pass" >&2; fail=1; }
  rm -rf "${out%/*}"
fi
exit $fail
