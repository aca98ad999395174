#!/usr/bin/env bash
# Three scripted races from start-up: the race number advances exactly after a first or second
# place, the coins reach the wallet, and one seed gives the same reports apart from the wall time.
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
python3 - "$dir/a.jsonl" <<'PY'
import json, sys
rows = [json.loads(l) for l in open(sys.argv[1])]
assert rows[0]["race"] == 0, rows[0]
for a, b in zip(rows, rows[1:]):
    won = a["finish_position"] is not None and a["finish_position"] <= 2
    assert b["race"] == a["race"] + (1 if won else 0), (a, b)
    assert b["wallet_after"] == a["wallet_after"] + b["coins_paid"], (a, b)
PY
grep -q '"wallet_after":[1-9]' "$dir/a.jsonl"
test "$(grep -c '^race [0-9]*: ' "$dir/a.log")" -eq 3
strip() { sed 's/"wall_ms":[0-9]*//' "$1"; }
diff <(strip "$dir/a.jsonl") <(strip "$dir/b.jsonl")
# The wallet was saved: a later run starts from the balance the last race left.
"$bin" --headless --autoplay --races 1 --seed 5 --data-dir "$dir/a" --report "$dir/c.jsonl" 2>/dev/null
last="$(tail -1 "$dir/a.jsonl" | grep -o '"wallet_after":[0-9]*' | cut -d: -f2)"
python3 -c "import json,sys; r=json.loads(open('$dir/c.jsonl').readline()); assert r['wallet_after']==$last+r['coins_paid'], r"
set +e
"$bin" --headless --autoplay --revive sometimes >/dev/null 2>&1
rc=$?
set -e
test "$rc" -eq 2
echo "race run ok"
