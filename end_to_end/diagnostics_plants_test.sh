#!/usr/bin/env bash
# diagnostics_plants_test.sh TOP: the check that every message has its line
# under DIAGNOSTICS (diagnostics_test.pl) fails for each message planted in
# a copy of the source that no page shows, whatever its look: capitals
# alone, a single word, one shaped like tovrel-cmd's count of copies, that
# very count changed by one word, a word that the page holds only inside a
# longer one, and the text that the DOS start-up's assembly prints. The
# copy as it is passes.
set -euo pipefail
top=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# What the check reads (the code, the pages, tools/source-files) outside
# git, so that tools/source-files lists what is on disk, a planted file
# included.
mkdir "$work/clean"
(cd "$top" && tools/source-files |
  grep -E '\.(cc|h)$|^man/|^tools/source-files$' |
  tar -c --verbatim-files-from -T - -f -) | tar -x -C "$work/clean"
fail=0

out=$(perl "$top/end_to_end/diagnostics_test.pl" "$work/clean" 2>&1) || {
  echo "the unplanted source fails the check:"$'\n'"$out" >&2
  exit 1
}

# PLANT|FILE|TEXT: PLANT "new" writes a file FILE that holds the literal
# TEXT; any other PLANT is a sed expression applied to FILE, whose result
# must hold TEXT.
while IFS='|' read -r plant file text; do
  tree=$work/planted
  rm -rf "$tree"
  cp -a "$work/clean" "$tree"
  if [[ $plant == new ]]; then
    printf 'const char* Planted() { return "%s"; }\n' "$text" >"$tree/$file"
  else
    sed -i "$plant" "$tree/$file"
    grep -qF "$text" "$tree/$file" || {
      echo "$file: the plant \"$plant\" took no hold" >&2
      fail=1
      continue
    }
  fi
  status=0
  out=$(perl "$top/end_to_end/diagnostics_test.pl" "$tree" 2>&1) || status=$?
  if ((status == 0)) || [[ $out != *"$file:"*"\"${text#"${text%%[! ]*}"}\""* ]]; then
    echo "the check let \"$text\" in $file pass (status $status):"$'\n'"$out" >&2
    fail=1
  fi
done <<'PLANTS'
new|driver/planted.cc|COPY FAILED
new|driver/planted.cc|interrupted
new|command/planted.cc|        2 file(s) skipped
s/1 file(s) copied/1 file(s) moved/|command/copy_file.cc|1 file(s) moved
new|driver/planted.cc|Delete
s/COM needs a 386 or later/COM needs a 486/|dos_runtime/start.cc|TOVREL.COM needs a 486
PLANTS
exit $fail
