#!/usr/bin/env bash
# release_test.sh DIST: checks what tools/release left in DIST: every
# artefact and nothing else, the checksums, and what the Debian package and
# the archives unpack to.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
dist=$1
version=$(dpkg-parsechangelog -l "$top/debian/changelog" -S Version)
upstream=${version%-*}
deb=tovrel_${version}_$(dpkg --print-architecture).deb
tarball=tovrel-$upstream.tar.gz
fail=0
# same WHAT EXPECTED ACTUAL: the two lists are equal, else says how not.
same() {
  [[ $2 == "$3" ]] && return 0
  echo "$1 differs (- expected, + found):" >&2
  diff <(echo "$2") <(echo "$3") | grep '^[<>]' | tr '<>' '-+' >&2 || true
  fail=1
}

artefacts=(SHA256SUMS "$deb" "$tarball" "tovrel-$upstream-win32.zip"
  "tovrel-$upstream-win64.zip" TOVREL.ZIP)
same "dist/" "$(printf '%s\n' "${artefacts[@]}" | LC_ALL=C sort)" \
  "$(ls -A "$dist" | LC_ALL=C sort)"
same "SHA256SUMS" "$(printf '%s\n' "${artefacts[@]:1}" | LC_ALL=C sort)" \
  "$(awk '{print $2}' "$dist/SHA256SUMS" | LC_ALL=C sort)"
(cd "$dist" && sha256sum --quiet -c SHA256SUMS) || fail=1

same "$deb" "./usr/bin/tovrel
./usr/bin/tovrel-cmd
./usr/share/doc/tovrel/README.md.gz
./usr/share/doc/tovrel/changelog.Debian.gz
./usr/share/doc/tovrel/copyright
./usr/share/lintian/overrides/tovrel
./usr/share/man/man1/tovrel-cmd.1.gz
./usr/share/man/man1/tovrel.1.gz" \
  "$(dpkg-deb -c "$dist/$deb" | awk '$1 !~ /^d/ {print $6}' | LC_ALL=C sort)"
same "$deb version" "$version" "$(dpkg-deb -f "$dist/$deb" Version)"

# The archives carry the README and the licence of the released source.
src=$(mktemp -d)
trap 'rm -rf "$src"' EXIT
tar -xzf "$dist/$tarball" -C "$src"
[ -f "$src/tovrel-$upstream/CMakeLists.txt" ] &&
  [ -f "$src/tovrel-$upstream/debian/changelog" ] ||
  { echo "$tarball: no tovrel-$upstream/ tree" >&2; fail=1; }
for bits in win64:PE32+ win32:PE32; do
  zip=$dist/tovrel-$upstream-${bits%%:*}.zip
  same "${zip##*/}" "LICENSE.txt
README.txt
tovrel.exe" "$(unzip -Z1 "$zip" | LC_ALL=C sort)"
  for text in README:README.md LICENSE:LICENSE; do
    file=${text%%:*}.txt
    lines=$(unzip -p "$zip" "$file" | grep -c '' || true)
    crlf=$(unzip -p "$zip" "$file" | grep -c $'\r$' || true)
    ((lines == crlf)) || { echo "${zip##*/}: $file is not CR LF" >&2; fail=1; }
    cmp -s <(unzip -p "$zip" "$file" | tr -d '\r') \
      "$src/tovrel-$upstream/${text#*:}" ||
      { echo "${zip##*/}: $file is not the released one" >&2; fail=1; }
  done
  kind=$(unzip -p "$zip" tovrel.exe | file -b -)
  [[ $kind == "${bits#*:} executable (console)"* ]] ||
    { echo "${zip##*/}: tovrel.exe is $kind" >&2; fail=1; }
done

same "TOVREL.ZIP" "$(printf '%s\n' APPINFO/TOVREL.LSM BIN/TOVREL.COM \
  DOC/TOVREL/TOVREL.TXT SOURCE/TOVREL/SOURCES.ZIP)" \
  "$(unzip -Z1 "$dist/TOVREL.ZIP" | grep -v '/$' | LC_ALL=C sort)"
exit $fail
