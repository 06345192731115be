#!/usr/bin/env bash
# tests/dos_package_test.sh TOVREL.ZIP TOVREL.COM: unpacks the DOS package
# and checks its layout: FreeDOS's folders, 8.3 names in capitals, the
# program as built, text in CR LF, an LSM entry with its fields, and the
# sources.
set -euo pipefail
zip_file=$1
com=$2
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

want="APPINFO/
APPINFO/TOVREL.LSM
BIN/
BIN/TOVREL.COM
DOC/
DOC/TOVREL/
DOC/TOVREL/TOVREL.TXT
SOURCE/
SOURCE/TOVREL/
SOURCE/TOVREL/SOURCES.ZIP"
got=$(unzip -Z1 "$zip_file" | sort)
[ "$got" = "$want" ] || fail "layout is"$'\n'"$got"

name83='^[A-Z0-9_~!#$%&()@^{}-]{1,8}(\.[A-Z0-9_~!#$%&()@^{}-]{1,3})?$'
while IFS= read -r path; do
  IFS=/ read -ra parts <<<"${path%/}"
  for part in "${parts[@]}"; do
    [[ $part =~ $name83 ]] || fail "$path: $part is no 8.3 name in capitals"
  done
done <<<"$got"

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
unzip -q "$zip_file" -d "$dir"

cmp -s "$dir/BIN/TOVREL.COM" "$com" || fail "BIN/TOVREL.COM is not $com"

crlf_only() {
  # Every line ends in CR LF, the last one included.
  [ -s "$1" ] || fail "$1 is empty"
  [ "$(tail -c 2 "$1" | od -An -c | tr -d ' ')" = '\r\n' ] ||
    fail "$1 does not end in CR LF"
  ! grep -q $'[^\r]$' "$1" && ! grep -q '^$' "$1" ||
    fail "$1 has a line without CR LF"
}

lsm=$dir/APPINFO/TOVREL.LSM
crlf_only "$lsm"
[ "$(head -1 "$lsm")" = $'Begin3\r' ] || fail "LSM does not begin with Begin3"
[ "$(tail -1 "$lsm")" = $'End\r' ] || fail "LSM does not end with End"
for field in Title Version Entered-date Description Keywords Author \
  Maintained-by Primary-site Platforms Copying-policy; do
  grep -q "^$field: *[^ ]" "$lsm" || fail "LSM has no $field"
done
grep -q $'^Version: *1\\.0\\.0\r$' "$lsm" || fail "LSM version is not 1.0.0"
grep -q $'^Platforms: *DOS\r$' "$lsm" || fail "LSM platforms are not DOS"
grep -q $'^Copying-policy: *MIT\r$' "$lsm" || fail "LSM policy is not MIT"

txt=$dir/DOC/TOVREL/TOVREL.TXT
crlf_only "$txt"
[ "$(head -1 "$txt")" = $'## DOS\r' ] || fail "TOVREL.TXT is not the DOS section"
grep -q "123 characters" "$txt" || fail "TOVREL.TXT leaves out the limit"
! grep -q '^## Performance' "$txt" || fail "TOVREL.TXT runs past the section"

sources=$dir/SOURCE/TOVREL/SOURCES.ZIP
unzip -tq "$sources" >/dev/null || fail "SOURCES.ZIP is broken"
listed=$(unzip -Z1 "$sources")
for f in CMakeLists.txt main.cc cmake/dos-com.cmake dos_runtime/com.ld \
  dos_runtime/start.cc dos_services/host_services-dos.cc driver/driver.cc; do
  grep -qx "$f" <<<"$listed" || fail "SOURCES.ZIP lacks $f"
done
echo "TOVREL.ZIP: layout as FreeDOS packages have it"
