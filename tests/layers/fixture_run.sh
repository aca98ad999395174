#!/usr/bin/env bash
# The layer check over a small tree (fixture/) with two includes that point up, one of them
# written from beside the file, and a file no area holds: it fails and names each fault, file and
# line and the two areas, and nothing else.
set -euo pipefail
check="$1" fixture="$2"
set +e
out="$("$check" "$fixture/areas.txt" "$fixture/src")"
rc=$?
set -e
if [ "$rc" -ne 1 ]; then
  echo "layer_check ended with $rc on a tree with upward includes, not 1"; echo "$out"; exit 1
fi
expected='low/Up.cpp:3: includes "low/top/Top.hpp": area low may not use area low_top
mid/Across.cpp:4: includes "low/top/Top.hpp": area mid may not use area low_top
stray/Stray.hpp: no area of the table holds this file'
faults="$(printf '%s\n' "$out" | grep -v '^layer_check: ')"
if [ "$faults" != "$expected" ]; then
  printf 'expected:\n%s\ngot:\n%s\n' "$expected" "$out"; exit 1
fi
echo "layer_check found the upward includes of the fixture"
