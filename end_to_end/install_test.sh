#!/usr/bin/env bash
# install_test.sh BUILD_DIR: installs the build into a scratch prefix,
# checks what lands where, and runs the typical run with the installed
# tovrel, which must copy with the tovrel-cmd installed beside it.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

expected='bin/tovrel
bin/tovrel-cmd
share/doc/tovrel/NEWS
share/doc/tovrel/README.md
share/doc/tovrel/reference.md
share/man/man1/tovrel-cmd.1
share/man/man1/tovrel.1'
installed=$(cd "$prefix" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
if [[ $installed != "$expected" ]]; then
  echo "installed files differ:" >&2
  diff <(echo "$expected") <(echo "$installed") >&2 || true
  exit 1
fi
[[ $(MANPATH="$prefix/share/man" man -w tovrel) == \
  "$prefix/share/man/man1/tovrel.1" ]]

"$here/typical_run.sh" "$prefix/bin/tovrel"

# Both programs carry the release that project() sets; tovrel-cmd says it.
version=$(sed -n 's/^project(tovrel VERSION \([^ )]*\).*/\1/p' \
  "$here/../CMakeLists.txt")
for program in tovrel tovrel-cmd; do
  strings "$prefix/bin/$program" | grep -x "@(#)Tovrel $version" >/dev/null ||
    { echo "$program carries no version $version" >&2; exit 1; }
done
for ver in "/c ver" "/C VER" "/c  ver"; do
  said=$("$prefix/bin/tovrel-cmd" $ver)
  [[ $said == "Tovrel $version" ]] ||
    { echo "tovrel-cmd $ver: $said" >&2; exit 1; }
done
said=$("$prefix/bin/tovrel-cmd" '/?')
[[ $said == "Tovrel $version command processor"$'\n'"Usage: "* ]] ||
  { echo "tovrel-cmd /?: $said" >&2; exit 1; }

# Without the installed command processor the copy cannot happen: tovrel
# looks for none anywhere else.
rm "$prefix/bin/tovrel-cmd"
status=0
out=$(cd "$prefix" && env -u COMSPEC "$prefix/bin/tovrel" \
  "$prefix/share/doc/tovrel/README.md" "$prefix") || status=$?
if ((status != 4)) || [[ $out != *"Couldn't load command processor"* ]]; then
  echo "without tovrel-cmd: errorlevel $status:" >&2
  echo "$out" >&2
  exit 1
fi
