#!/usr/bin/env bash
# release_version_test.sh TOP: tools/release refuses, before it installs or
# builds anything, to release while debian/changelog or NEWS's top section
# names another version than CMake's project(), and goes on when all three
# agree. It runs on a scratch copy of the three files and tools/release,
# where a tools/need of its own tells that the checks were passed.
set -euo pipefail
top=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
version=$(sed -n 's/^project(tovrel VERSION \([^ )]*\).*/\1/p' "$top/CMakeLists.txt")
deb_version=$(sed -n '1s/^tovrel (\([^)]*\)).*/\1/p' "$top/debian/changelog")
fail=0

# CASE|EDIT|STATUS|SAYS: tools/release, on the files after the sed script
# EDIT (FILE:SCRIPT, or nothing), ends with STATUS and says SAYS.
while IFS='|' read -r name edit status says; do
  tree=$work/$name
  mkdir -p "$tree/tools" "$tree/debian"
  cp "$top/tools/release" "$tree/tools/"
  cp "$top/CMakeLists.txt" "$top/NEWS" "$tree/"
  cp "$top/debian/changelog" "$tree/debian/"
  printf '#!/bin/sh\necho "past the version checks"\nexit 7\n' >"$tree/tools/need"
  chmod +x "$tree/tools/need"
  [ -z "$edit" ] || sed -i "${edit#*:}" "$tree/${edit%%:*}"
  got=0
  out=$("$tree/tools/release" 2>&1) || got=$?
  if [[ $got != "$status" || $out != *"$says"* ]]; then
    echo "$name: status $got, \"$out\"; expected $status, \"$says\"" >&2
    fail=1
  fi
  [ ! -e "$tree/dist" ] || { echo "$name: tools/release made dist/" >&2; fail=1; }
done <<CASES
agreed||7|past the version checks
NEWS still to come|NEWS:0,/^[0-9.]* (.*)\$/s//Since $version/|1|NEWS's top section is "Since $version"
NEWS of the release before|NEWS:0,/^[0-9.]* (.*)\$/s//1.0.0 (2026-12-22)/|1|NEWS's top section is "1.0.0 (2026-12-22)"
NEWS without a date|NEWS:0,/^[0-9.]* (.*)\$/s//$version/|1|NEWS's top section is "$version"
changelog of the release before|debian/changelog:1s/([^)]*)/(1.0.0-1)/|1|debian/changelog is at 1.0.0-1, CMake's project() at $version
CMake moved on alone|CMakeLists.txt:s/^project(tovrel VERSION [^ )]*/project(tovrel VERSION 9.9.9/|1|debian/changelog is at $deb_version, CMake's project() at 9.9.9
CASES
exit $fail
