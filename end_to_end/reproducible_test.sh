#!/usr/bin/env bash
# reproducible_test.sh DIST: unpacks the source tarball that tools/release
# left in DIST into a scratch directory outside any git checkout, makes the
# whole release again there with its own tools/release, in fresh build
# directories, and wants the same SHA256SUMS: every artefact the same bytes,
# from the tarball alone, as from the clone.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
dist=$(realpath "$1")
version=$(dpkg-parsechangelog -l "$top/debian/changelog" -S Version)
tarball=tovrel-${version%-*}.tar.gz
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/a b"
tar -xzf "$dist/$tarball" -C "$work/a b"
tree="$work/a b/${tarball%.tar.gz}"
[ ! -e "$tree/.git" ] || { echo "$tarball carries .git" >&2; exit 1; }
# The Debian build runs the unit and end-to-end tests again: they have
# just passed on this commit.
(cd "$tree" && env -u SOURCE_DATE_EPOCH DEB_BUILD_OPTIONS=nocheck \
  GIT_CEILING_DIRECTORIES="$work" tools/release) >"$work/release.log" 2>&1 || {
  echo "tools/release from the unpacked $tarball failed:" >&2
  tail -40 "$work/release.log" >&2
  exit 1
}
if ! cmp -s "$dist/SHA256SUMS" "$tree/dist/SHA256SUMS"; then
  echo "the release from $tarball differs (- clone, + tarball):" >&2
  diff "$dist/SHA256SUMS" "$tree/dist/SHA256SUMS" | grep '^[<>]' |
    tr '<>' '-+' >&2 || true
  exit 1
fi
echo "reproducible: the release from $tarball is the same, $(wc -l <"$dist/SHA256SUMS") artefacts"
