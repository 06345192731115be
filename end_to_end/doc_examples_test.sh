#!/usr/bin/env bash
# doc_examples_test.sh TARBALL: runs the examples that a POSIX user would
# type from the README, its reference (doc/reference.md), NEWS and both
# manual pages, as the texts give them,
# with the programs of TARBALL (the x86_64 Linux tarball) installed the way
# the README says. Each example is read out of its text, so that an
# example that changes is run as it now stands, and one that can no longer
# be found fails. Only these stand-ins are made: /srv/fido is a scratch
# tree (an inbox with NODELIST.275 and the newer NODELIST.282, a node
# directory with NODELIST.275, host names in capitals as the pages show
# them), /usr/local a scratch prefix, sudo nothing.
#
# Examples run elsewhere: the .deb's install (end_to_end/deb_test.sh), the
# rebuild from the .dsc (end_to_end/release_test.sh), cmake --install
# (end_to_end/install_test.sh); the batch files are for Windows and DOS.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
tarball=$(realpath "$1")
version=$(dpkg-parsechangelog -l "$top/debian/changelog" -S Version)
upstream=${version%-*}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/usr/local
fido=$work/srv/fido
fail=0
bad() {
  echo "$*" >&2
  fail=1
}

# A fresh /srv/fido.
fixture() {
  rm -rf "$fido"
  mkdir -p "$fido/mail/in" "$fido/node"
  echo 275 >"$fido/mail/in/NODELIST.275"
  echo 282 >"$fido/mail/in/NODELIST.282"
  cp "$fido/mail/in/NODELIST.275" "$fido/node/"
  touch -d '2026-12-01 06:00 UTC' "$fido/mail/in/NODELIST.275" "$fido/node/NODELIST.275"
  touch -d '2026-12-08 06:00 UTC' "$fido/mail/in/NODELIST.282"
}
# The stand-ins, in an example's text.
stand_in() {
  sed -e "s|/srv/fido|$fido|g" -e "s|/usr/local|$prefix|g" -e 's|sudo ||g' \
    -e 's|/usr/bin/tovrel|tovrel|g'
}
# A manual page's text with mdoc's escapes read.
page() { sed -e 's/\\e/\\/g' -e 's/\\&//g' "$top/man/$1"; }
# README block FIRST: the README's indented block that begins with the line
# FIRST, without its indent.
readme_block() {
  awk -v first="    $1" '$0 == first {on = 1} on && !/^    / {exit}
    on {print substr($0, 5)}' "$top/README.md"
}
# page_blocks PAGE: each literal display of PAGE, ended by a line "%%".
page_blocks() {
  page "$1" | awk '/^\.Bd .*-literal/ {on = 1; next}
    on && /^\.Ed/ {on = 0; print "%%"; next} on'
}
# want WHAT TEXT: TEXT, read out of the docs, is not empty.
want() { [ -n "$2" ] || bad "the docs hold no $1 any more"; }

# The install from the tarball, as the README gives it for aarch64, here
# with the x86_64 tarball, whose programs this machine runs.
install=$(readme_block "tar -xzf tovrel-$upstream-linux-aarch64.tar.gz")
want "tarball install" "$install"
cp "$tarball" "$work/"
(cd "$work" && sed "s/linux-aarch64/linux-x86_64/g" <<<"$install" | stand_in |
  bash -e) || bad "the README's tarball install failed"
for f in bin/tovrel bin/tovrel-cmd share/man/man1/tovrel.1 \
  share/man/man1/tovrel-cmd.1; do
  [ -f "$prefix/$f" ] || bad "the README's tarball install made no $f"
done
export PATH=$prefix/bin:$PATH
unset DOSDRIVE_D COMSPEC

# The sessions of the manual pages: after each "$ " line, what it prints,
# where the page shows that; each display is one shell.
for name in tovrel.1 tovrel-cmd.1; do
  # One directory per display, with cmd.K and want.K for its command K.
  page "$name" | awk -v dir="$work/$name" '
    /^\.Bd .*-literal/ {on = 1; n++; k = 0; next}
    on && /^\.Ed/ {on = 0; next}
    on && /^\$ / {k++; d = dir "." n; if (k == 1) system("mkdir " d)
      print substr($0, 3) > (d "/cmd." k); printf "" > (d "/want." k); next}
    on && k {print > (dir "." n "/want." k)}'
  sessions=0
  for dir in "$work/$name".*; do
    [ -d "$dir" ] || continue
    script=$dir/script
    : >"$script"
    for k in $(cd "$dir" && ls cmd.* | sed 's/cmd\.//' | sort -n); do
      printf '{ %s\n} >%q 2>&1 || true\n' "$(stand_in <"$dir/cmd.$k")" \
        "$dir/out.$k" >>"$script"
    done
    fixture
    (cd "$work" && bash "$script")
    for k in $(cd "$dir" && ls cmd.* | sed 's/cmd\.//'); do
      [ -s "$dir/want.$k" ] || continue
      diff -u "$dir/want.$k" "$dir/out.$k" >"$dir/diff" ||
        bad "$name: \"\$ $(<"$dir/cmd.$k")\" prints otherwise:"$'\n'"$(<"$dir/diff")"
    done
    sessions=$((sessions + 1))
  done
  ((sessions)) || bad "$name shows no session"
done

# The shell scripts that act on the outcome: the copy, then, run again,
# the nodelist already current, each as the last line.
run_script() {
  local what=$1 script=$2 out
  want "$what" "$script"
  stand_in <<<"$script" >"$work/script.sh"
  fixture
  for line in "new nodelist in place" "nodelist already current"; do
    out=$(cd "$work" && sh "$work/script.sh" 2>&1) && [[ ${out##*$'\n'} == "$line" ]] ||
      bad "$what: \"$out\" where \"$line\" was due"
  done
}
run_script "README's shell script" "$(readme_block '#!/bin/sh')"
run_script "tovrel(1)'s shell script" "$(page_blocks tovrel.1 |
  awk '/^#!\/bin\/sh/ {on = 1} on && /^%%/ {exit} on')"

# The crontab line and the systemd service of tovrel(1), as cron and
# systemd run them: the first copies, the second also ends on errorlevel 2.
cron=$(page tovrel.1 | sed -n 's/^[0-9]* [0-9]* \* \* \*  *//p')
want "crontab line" "$cron"
fixture
(cd "$work" && sh -c "$(stand_in <<<"$cron")" >/dev/null) ||
  bad "tovrel(1)'s crontab line failed"
cmp -s "$fido/mail/in/NODELIST.282" "$fido/node/NODELIST.282" ||
  bad "tovrel(1)'s crontab line did not copy"
service=$(page_blocks tovrel.1 | awk '/^\[Service\]/ {on = 1} on && /^%%/ {exit} on')
want "systemd service" "$service"
environment=$(sed -n 's/^Environment=//p' <<<"$service" | stand_in)
exec_start=$(sed -n 's/^ExecStart=//p' <<<"$service" | stand_in)
success=$(sed -n 's/^SuccessExitStatus=//p' <<<"$service")
fixture
for status in 0 "$success"; do
  set -f
  # shellcheck disable=SC2086 # systemd splits at blanks and expands nothing
  (cd "$work" && env $environment $exec_start >/dev/null) && got=0 || got=$?
  set +f
  [[ $got == "$status" ]] ||
    bad "tovrel(1)'s systemd service: status $got where $status was due"
done

# The command lines for a POSIX shell in the README, each on a fresh tree:
# the one of its first screen, which maps its own drive, the one under
# flock(1), and the bare one.
lines=$(grep -E -x "    (DOSDRIVE_D=/srv/fido )?(flock [^ ]+ )?tovrel 'd:.*" \
  "$top/README.md" | sed 's/^    //' | sort -u)
want "README's shell command line" "$lines"
grep -q '^DOSDRIVE_D=/srv/fido tovrel ' <<<"$lines" ||
  bad "the README shows no command line with its drive mapping"
grep -q '^DOSDRIVE_D=/srv/fido flock ' <<<"$lines" ||
  bad "the README shows no command line under flock"
while IFS= read -r line; do
  fixture
  mapped=$(stand_in <<<"$line")
  [[ $line == DOSDRIVE_D=* ]] || mapped="DOSDRIVE_D=$fido $mapped"
  (cd "$work" && env -u DOSDRIVE_D bash -c "$mapped" >/dev/null) ||
    bad "the README's \"$line\" failed"
  cmp -s "$fido/mail/in/NODELIST.282" "$fido/node/NODELIST.282" &&
    [ ! -e "$fido/node/NODELIST.275" ] ||
    bad "the README's \"$line\" did not purge and copy"
done <<<"$lines"

# The commands in the running text of the README, its reference and NEWS: the version where
# they say it shows, and no usage text or unknown command from any. A
# synopsis (`tovrel-cmd /c copy SRC [DST]`, its words in capitals) is none.
for text in README.md doc/reference.md NEWS; do
  commands=$(grep -o -E '[`"](tovrel-cmd|strings) [^`"]*[`"]' "$top/$text" |
    sed 's/^.//; s/.$//' | grep -v -E ' \[?[A-Z]{3,}' | sort -u) || true
  # The reference shows screens and synopses, and may hold no command.
  [[ $text == doc/* ]] || want "$text's commands" "$commands"
  while IFS= read -r cmd; do
    [ -n "$cmd" ] || continue
    out=$(cd "$prefix/bin" && bash -c "$cmd" 2>&1) || true
    if [[ $cmd == *" ver" || $cmd == strings* ]]; then
      [[ $out == *"Tovrel $upstream"* ]] ||
        bad "$text: \"$cmd\" shows \"$out\", no \"Tovrel $upstream\""
    fi
    [[ $cmd != tovrel-cmd* || ($out != *Usage:* && $out != *"Bad command"*) ]] ||
      bad "$text: \"$cmd\" is no command: \"$out\""
  done <<<"$commands"
done
# Every release that the texts name, in a version or a file name, is this
# one: NEWS alone tells of the ones before.
for text in README.md doc/reference.md DEVELOPING.md man/tovrel.1 \
  man/tovrel-cmd.1 doc/windows.txt doc/dos.txt; do
  others=$(grep -o -E '(Tovrel |tovrel[-_])[0-9]+\.[0-9]+\.[0-9]+(-[0-9]+)?' \
    "$top/$text" | grep -v -x -E "(Tovrel |tovrel[-_])$upstream(-${version##*-})?" |
    sort -u) || true
  [ -z "$others" ] || bad "$text names another release: "$others
done
exit $fail
