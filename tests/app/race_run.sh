#!/usr/bin/env bash
# Three scripted races from start-up: the race number advances with each win, the coins reach
# the wallet, and one seed gives the same reports apart from the wall time.
set -euo pipefail
bin="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
for run in a b; do
    mkdir "$dir/$run"
    "$bin" --headless --autoplay --races 3 --seed 5 --revive advert --data-dir "$dir/$run" \
        --report "$dir/$run.jsonl" 2>"$dir/$run.log"
done
test "$(wc -l <"$dir/a.jsonl")" -eq 3
grep -o '"race":[0-9]*' "$dir/a.jsonl" | tr '\n' ' ' | grep -q '"race":0 "race":1 "race":2 '
grep -q '"wallet_after":[1-9]' "$dir/a.jsonl"
test "$(grep -c '^race [0-9]*: ' "$dir/a.log")" -eq 3
strip() { sed 's/"wall_ms":[0-9]*//' "$1"; }
diff <(strip "$dir/a.jsonl") <(strip "$dir/b.jsonl")
# The wallet and the race number were saved: a later run goes on from race 3.
"$bin" --headless --autoplay --races 1 --seed 5 --data-dir "$dir/a" --report "$dir/c.jsonl" 2>/dev/null
grep -q '"race":3' "$dir/c.jsonl"
set +e
"$bin" --headless --autoplay --revive sometimes >/dev/null 2>&1
rc=$?
set -e
test "$rc" -eq 2
echo "race run ok"
