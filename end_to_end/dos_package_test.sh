#!/usr/bin/env bash
# end_to_end/dos_package_test.sh TOVREL.ZIP TOVREL.COM: unpacks the DOS package
# and checks its layout: FreeDOS's folders, 8.3 names in capitals, the
# program as built, text in CR LF, an LSM entry with its fields, the
# user's page, and the sources under names that a DOS unzip keeps apart;
# and the download site that a packager gives in the LSM.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
version=$(sed -n 's/^project(tovrel VERSION \([^ )]*\).*/\1/p' "$top/CMakeLists.txt")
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
DOC/TOVREL/LICENSE.TXT
DOC/TOVREL/NEWS.TXT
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
  Maintained-by Primary-site Original-site Platforms Copying-policy; do
  grep -q "^$field: *[^ ]" "$lsm" || fail "LSM has no $field"
done
grep -q '^Maintained-by: *[^ ]*@' "$lsm" || fail "LSM gives no contact"
grep -q '386' "$lsm" || fail "LSM does not say it needs a 386"
entered=$(date -u -d "@$("$top/tools/source-date")" +%Y-%m-%d)
grep -q $'^Entered-date: *'"$entered"$'\r$' "$lsm" ||
  fail "LSM is not entered on the commit's date, $entered"
grep -qxF "Version:        $version"$'\r' "$lsm" || fail "LSM version is not $version"
grep -q $'^Platforms: *DOS' "$lsm" || fail "LSM platforms are not DOS"
grep -q $'^Copying-policy: *MIT\r$' "$lsm" || fail "LSM policy is not MIT"

txt=$dir/DOC/TOVREL/TOVREL.TXT
crlf_only "$txt"
cmp -s <(tr -d '\r' <"$txt") "$top/doc/dos.txt" ||
  fail "TOVREL.TXT is not doc/dos.txt"
for said in "123 characters" "386" "IF ERRORLEVEL 4" "COMSPEC" "PATH" \
  "device name" "-R"; do
  grep -qF -- "$said" "$txt" || fail "TOVREL.TXT does not say $said"
done
cmp -s <(tr -d '\r' <"$dir/DOC/TOVREL/LICENSE.TXT") "$top/LICENSE" ||
  fail "LICENSE.TXT is not LICENSE"

# The sources: every name 8.3, no two the same when DOS reads them without
# regard to case, and FILES.TXT naming each file of the source tree once,
# with the same bytes.
sources=$dir/SOURCE/TOVREL/SOURCES.ZIP
unzip -tq "$sources" >/dev/null || fail "SOURCES.ZIP is broken"
listed=$(unzip -Z1 "$sources")
while IFS= read -r path; do
  IFS=/ read -ra parts <<<"${path%/}"
  for part in "${parts[@]}"; do
    [[ $part =~ $name83 ]] || fail "SOURCES.ZIP: $path: $part is no 8.3 name"
  done
done <<<"$listed"
twins=$(tr a-z A-Z <<<"$listed" | sort | uniq -d)
[ -z "$twins" ] || fail "SOURCES.ZIP: names that DOS takes for one:"$'\n'"$twins"
mkdir "$dir/src"
unzip -q "$sources" -d "$dir/src"
crlf_only "$dir/src/FILES.TXT"
mapped=$(tr -d '\r' <"$dir/src/FILES.TXT" | awk 'NR > 3 {print $2}')
[ "$mapped" = "$("$top/tools/source-files")" ] ||
  fail "FILES.TXT does not name the source's files"
while read -r short long; do
  [ "$long" = tools/release-stamp ] && continue
  cmp -s "$dir/src/${short//\\//}" "$top/$long" ||
    fail "SOURCES.ZIP: $short is not $long"
done < <(tr -d '\r' <"$dir/src/FILES.TXT" | awk 'NR > 3')
grep -qx 'HOSTS\\HOST_S~1.CC *hosts/host_search-posix.cc' \
  <(tr -d '\r' <"$dir/src/FILES.TXT") ||
  fail "FILES.TXT: host_search-posix.cc is not HOSTS\\HOST_S~1.CC"
grep -q 'end_to_end/freedos/' <<<"$mapped" && fail "SOURCES.ZIP carries end_to_end/freedos/"
# What a packager sets for the download site goes into both site fields.
site=https://example.org/tovrel/
TOVREL_PRIMARY_SITE=$site "$top/tools/dos-package" "$dir/site.zip" "$com" \
  "$top" "$version"
for field in Primary-site Original-site; do
  unzip -p "$dir/site.zip" APPINFO/TOVREL.LSM |
    grep -q $'^'"$field"$': *'"$site"$'\r$' ||
    fail "LSM's $field is not TOVREL_PRIMARY_SITE"
done
echo "TOVREL.ZIP: layout as FreeDOS packages have it"
