#!/usr/bin/env bash
# forwarding_roots_test.sh SOURCE_DIR: the include roots without symbolic
# links (TOVREL_INCLUDE_LINKS off, as where none can be made) hold the
# layers as the links do: tovrel builds through them, a header of a layer
# below is found, and one of a layer above is not.
set -euo pipefail
source=$(realpath "$1")
build=$(mktemp -d)
trap 'rm -rf "$build"' EXIT
cmake -S "$source" -B "$build" -G Ninja -DTOVREL_INCLUDE_LINKS=OFF >/dev/null
if find "$build/include" -type l | grep -q .; then
  echo "forwarding_roots_test: a link in the include roots" >&2
  exit 1
fi
cmake --build "$build" --target tovrel layer_probe_hosts_hosts_dos_view_h \
  layer_probe_driver_dos_rules_stamp_key_h >/dev/null
if cmake --build "$build" --target layer_probe_hosts_driver_run_h \
  >"$build/up.log" 2>&1; then
  echo "forwarding_roots_test: hosts included driver/run.h" >&2
  exit 1
fi
grep -q "driver/run.h: No such file or directory" "$build/up.log"
echo "forwarding_roots_test: ok"
