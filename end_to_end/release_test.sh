#!/usr/bin/env bash
# release_test.sh DIST: checks what tools/release left in DIST: every
# artefact and nothing else, the checksums, and what each package and
# archive unpacks to: the files, the texts, the kind of each program and
# the version it carries; the x86_64 tarball's programs on the typical run.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
dist=$(realpath "$1")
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
bad() {
  echo "$*" >&2
  fail=1
}
# crlf_text WHAT FILE ORIGINAL: FILE is ORIGINAL with CR LF line ends.
crlf_text() {
  local lines crlf
  lines=$(grep -c '' "$2" || true)
  crlf=$(grep -c $'\r$' "$2" || true)
  ((lines > 0 && lines == crlf)) || bad "$1 is not CR LF"
  cmp -s <(tr -d '\r' <"$2") "$3" || bad "$1 is not ${3#"$src"/}"
}
# has_version WHAT FILE: FILE carries the release's version string.
has_version() {
  # Not grep -q: strings would die of SIGPIPE, and pipefail fail the test.
  strings "$2" | grep -x "@(#)Tovrel $upstream" >/dev/null ||
    bad "$1 carries no \"@(#)Tovrel $upstream\""
}

buildinfo=${deb%.deb}.buildinfo
dbgsym=tovrel-dbgsym_${deb#tovrel_}
artefacts=(SHA256SUMS "$deb" "$dbgsym" "$buildinfo" "tovrel_$version.dsc"
  "tovrel_$upstream.orig.tar.gz" "tovrel_$version.debian.tar.xz" "$tarball"
  "tovrel-$upstream-linux-x86_64.tar.gz" "tovrel-$upstream-linux-aarch64.tar.gz"
  "tovrel-$upstream-win32.zip" "tovrel-$upstream-win64.zip" TOVREL.ZIP)
same "dist/" "$(printf '%s\n' "${artefacts[@]}" | LC_ALL=C sort)" \
  "$(ls -A "$dist" | LC_ALL=C sort)"
same "SHA256SUMS" "$(printf '%s\n' "${artefacts[@]:1}" | grep -vx "$buildinfo" |
  LC_ALL=C sort)" \
  "$(awk '{print $2}' "$dist/SHA256SUMS" | LC_ALL=C sort)"
(cd "$dist" && sha256sum --quiet -c SHA256SUMS) || fail=1

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The source tarball: one tree, the commit's date and hash filled in, and
# no FreeDOS test material.
mkdir "$work/src"
tar -xzf "$dist/$tarball" -C "$work/src"
src=$work/src/tovrel-$upstream
same "$tarball" "tovrel-$upstream" "$(ls -A "$work/src")"
[ -f "$src/CMakeLists.txt" ] && [ -f "$src/debian/changelog" ] ||
  bad "$tarball: no whole tovrel-$upstream/ tree"
[[ $(<"$src/tools/release-stamp") =~ ^[0-9]+\ [0-9a-f]{40}$ ]] ||
  bad "$tarball: tools/release-stamp is $(<"$src/tools/release-stamp")"
[[ $(tar -tzf "$dist/$tarball") != */end_to_end/freedos/* ]] ||
  bad "$tarball carries end_to_end/freedos/"
[ -s "$src/NEWS" ] || bad "$tarball has no NEWS"

# The Debian source package: the orig tarball is the same tree without
# debian/, which the debian tarball brings, with the autopkgtest.
mkdir "$work/orig"
tar -xzf "$dist/tovrel_$upstream.orig.tar.gz" -C "$work/orig"
diff -r -x debian "$src" "$work/orig/tovrel-$upstream" >/dev/null ||
  bad "the orig tarball is not the source tarball without debian/"
[ -e "$work/orig/tovrel-$upstream/debian" ] && bad "the orig tarball has debian/"
same "debian tarball" "$(cd "$src" && find debian -type f | LC_ALL=C sort)" \
  "$(tar -tJf "$dist/tovrel_$version.debian.tar.xz" | grep -v '/$' |
    LC_ALL=C sort)"
grep -q '^Testsuite: autopkgtest' "$dist/tovrel_$version.dsc" ||
  bad "the .dsc names no autopkgtest"
for f in "tovrel_$upstream.orig.tar.gz" "tovrel_$version.debian.tar.xz"; do
  grep -q " $(sha256sum <"$dist/$f" | cut -d' ' -f1) [0-9]* $f\$" \
    "$dist/tovrel_$version.dsc" || bad "the .dsc has no checksum of $f"
done

# The binary package and its debug symbols again, as a rebuilder makes
# them from the published source package: the same bytes, and the
# .buildinfo names them. The rebuild leaves its tests out; the release's
# own build has run them, and end_to_end/reproducible_test.sh shows that
# they change no byte.
mkdir "$work/rebuild"
cp "$dist/tovrel_$version.dsc" "$dist/tovrel_$upstream.orig.tar.gz" \
  "$dist/tovrel_$version.debian.tar.xz" "$work/rebuild/"
if ! (cd "$work/rebuild" && dpkg-source -x "tovrel_$version.dsc" &&
  cd "tovrel-$upstream" && env -u SOURCE_DATE_EPOCH DEB_BUILD_OPTIONS=nocheck \
  dpkg-buildpackage -us -uc) >"$work/rebuild.log" 2>&1; then
  tail -40 "$work/rebuild.log" >&2
  bad "dpkg-source -x and dpkg-buildpackage from the .dsc failed"
else
  for f in "$deb" "$dbgsym"; do
    cmp -s "$dist/$f" "$work/rebuild/$f" && continue
    bad "$f rebuilt from the .dsc is not the published one:"
    if command -v diffoscope >/dev/null; then
      diffoscope --text - "$dist/$f" "$work/rebuild/$f" | head -100 >&2 || true
    else
      cmp -l "$dist/$f" "$work/rebuild/$f" | head >&2 || true
    fi
  done
fi
for f in "$deb" "$dbgsym" "tovrel_$version.dsc"; do
  grep -q "^ $(sha256sum <"$dist/$f" | cut -d' ' -f1) [0-9]* $f\$" \
    "$dist/$buildinfo" || bad "$buildinfo has no checksum of $f"
done
# Nor does it name a file that dist/ does not ship.
named=$(awk '/^Checksums-Sha256:/ {on = 1; next} on && /^ / {print $3; next}
  on {exit}' "$dist/$buildinfo")
[ -n "$named" ] || bad "$buildinfo names no file"
for f in $named; do
  [ -f "$dist/$f" ] || bad "$buildinfo names $f, which dist/ does not ship"
done
# The debug symbols are those of the package's programs.
for program in tovrel tovrel-cmd; do
  dpkg-deb --fsys-tarfile "$dist/$deb" | tar -xO "./usr/bin/$program" \
    >"$work/dbg-$program"
  id=$(readelf -n "$work/dbg-$program" | awk '/Build ID/ {print $3}')
  [[ -n $id ]] && dpkg-deb -c "$dist/$dbgsym" |
    grep "/usr/lib/debug/.build-id/${id:0:2}/${id:2}.debug\$" >/dev/null ||
    bad "$dbgsym holds no debug symbols for $program (build ID ${id:-none})"
done

# The binary package: the programs against the shared C++ runtime, the
# reference and the changes beside the README.
same "$deb" "./usr/bin/tovrel
./usr/bin/tovrel-cmd
./usr/share/doc/tovrel/NEWS.gz
./usr/share/doc/tovrel/README.md.gz
./usr/share/doc/tovrel/changelog.Debian.gz
./usr/share/doc/tovrel/copyright
./usr/share/doc/tovrel/reference.md.gz
./usr/share/lintian/overrides/tovrel
./usr/share/man/man1/tovrel-cmd.1.gz
./usr/share/man/man1/tovrel.1.gz" \
  "$(dpkg-deb -c "$dist/$deb" | awk '$1 !~ /^d/ {print $6}' | LC_ALL=C sort)"
same "$deb version" "$version" "$(dpkg-deb -f "$dist/$deb" Version)"
[[ $(dpkg-deb -f "$dist/$deb" Depends) == *libstdc++6* ]] ||
  bad "$deb does not depend on libstdc++6"
mkdir "$work/deb"
dpkg-deb -x "$dist/$deb" "$work/deb"
for program in tovrel tovrel-cmd; do
  [[ $(readelf -d "$work/deb/usr/bin/$program") == *"NEEDED"*"[libstdc++"* ]] ||
    bad "$deb: $program is not linked against libstdc++.so"
  has_version "$deb: $program" "$work/deb/usr/bin/$program"
done
for text in NEWS README.md doc/reference.md; do
  cmp -s <(gzip -dc "$work/deb/usr/share/doc/tovrel/${text#doc/}.gz") "$src/$text" ||
    bad "$deb: ${text#doc/} is not the released one"
done

# The static Linux tarballs: both programs, their pages, README, reference,
# NEWS and licence in one directory; the x86_64 programs on the typical run.
for arch in x86_64:x86-64 aarch64:"ARM aarch64"; do
  name=tovrel-$upstream-linux-${arch%%:*}
  same "$name.tar.gz" "$(printf "$name/%s\n" LICENSE NEWS README.md reference.md \
    tovrel tovrel-cmd tovrel-cmd.1 tovrel.1)" \
    "$(tar -tzf "$dist/$name.tar.gz" | grep -v '/$' | LC_ALL=C sort)"
  tar -xzf "$dist/$name.tar.gz" -C "$work"
  for program in tovrel tovrel-cmd; do
    kind=$(file -b "$work/$name/$program")
    [[ $kind == *"${arch#*:}"*"statically linked"*", stripped" ]] ||
      bad "$name/$program is $kind"
    has_version "$name/$program" "$work/$name/$program"
  done
  for text in README.md doc/reference.md NEWS LICENSE man/tovrel.1 \
    man/tovrel-cmd.1; do
    cmp -s "$work/$name/${text#*/}" "$src/$text" ||
      bad "$name/${text#*/} is not the released one"
  done
done
"$top/end_to_end/typical_run.sh" "$work/tovrel-$upstream-linux-x86_64/tovrel" ||
  fail=1

# The Windows archives: the program, stripped, with its version resource;
# the Windows user's page, the scheduled task's batch file, the licence and
# the changes in CR LF.
for bits in win64:PE32+ win32:PE32; do
  zip=tovrel-$upstream-${bits%%:*}.zip
  same "$zip" "LICENSE.txt
NEWS.txt
README.txt
tovrel-task.bat
tovrel.exe" "$(unzip -Z1 "$dist/$zip" | LC_ALL=C sort)"
  mkdir "$work/${bits%%:*}"
  unzip -q "$dist/$zip" -d "$work/${bits%%:*}"
  for text in README.txt:doc/windows.txt LICENSE.txt:LICENSE NEWS.txt:NEWS \
    tovrel-task.bat:doc/tovrel-task.bat; do
    crlf_text "$zip: ${text%%:*}" "$work/${bits%%:*}/${text%%:*}" \
      "$src/${text#*:}"
  done
  exe=$work/${bits%%:*}/tovrel.exe
  kind=$(file -b "$exe")
  [[ $kind == "${bits#*:} executable (console)"*"(stripped to external PDB)"* ]] ||
    bad "$zip: tovrel.exe is $kind"
  has_version "$zip: tovrel.exe" "$exe"
  resource=$(strings -el "$exe" | tr '\n' ' ')
  for pair in "ProductName Tovrel" "FileVersion $upstream" \
    "ProductVersion $upstream" "OriginalFilename tovrel.exe"; do
    [[ $resource == *"$pair "* ]] || bad "$zip: tovrel.exe has no $pair resource"
  done
done

# The DOS package: its layout, the program with its version, the licence
# and the changes beside the user's page. end_to_end/dos_package_test.sh looks
# closer.
same "TOVREL.ZIP" "$(printf '%s\n' APPINFO/TOVREL.LSM BIN/TOVREL.COM \
  DOC/TOVREL/LICENSE.TXT DOC/TOVREL/NEWS.TXT DOC/TOVREL/TOVREL.TXT \
  SOURCE/TOVREL/SOURCES.ZIP)" \
  "$(unzip -Z1 "$dist/TOVREL.ZIP" | grep -v '/$' | LC_ALL=C sort)"
mkdir "$work/dos"
unzip -q "$dist/TOVREL.ZIP" -d "$work/dos"
has_version "TOVREL.ZIP: BIN/TOVREL.COM" "$work/dos/BIN/TOVREL.COM"
crlf_text "TOVREL.ZIP: LICENSE.TXT" "$work/dos/DOC/TOVREL/LICENSE.TXT" \
  "$src/LICENSE"
crlf_text "TOVREL.ZIP: NEWS.TXT" "$work/dos/DOC/TOVREL/NEWS.TXT" "$src/NEWS"
crlf_text "TOVREL.ZIP: TOVREL.TXT" "$work/dos/DOC/TOVREL/TOVREL.TXT" \
  "$src/doc/dos.txt"
# tools/sizes reads every shipped program out of its package, and
# DEVELOPING.md shows its table with the same rows.
if sizes=$("$top/tools/sizes" "$dist"); then
  same "tools/sizes' rows in DEVELOPING.md" "$(cut -d'|' -f2 <<<"$sizes")" \
    "$(sed -n '/^    \$ tools\/sizes$/,/^$/s/^    |/|/p' "$top/DEVELOPING.md" |
      cut -d'|' -f2)"
else
  bad "tools/sizes failed on $dist"
fi
exit $fail
