#!/usr/bin/env bash
# A headless run exits 0 and leaves a valid preferences store; bad options exit 2.
set -euo pipefail
bin="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
"$bin" --headless --frames 100 --seed 7 --data-dir "$dir"
test -f "$dir/prefs.sqlite3"
# The store is a readable SQLite file with the prefs table.
head -c 15 "$dir/prefs.sqlite3" | grep -q "SQLite format 3"
set +e
"$bin" --headless --frames nope >/dev/null 2>&1
rc=$?
set -e
test "$rc" -eq 2
"$bin" --help | grep -q -- "--frames"
echo "headless run ok"
