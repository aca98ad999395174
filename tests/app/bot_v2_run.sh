#!/usr/bin/env bash
# Second-generation bots: with the realistic-AI switch served on, the fourth race (and later
# ones: the served BotV2Feature's first race is 4) is a whole scripted race against them, which
# the runner reports with the same fields as a race against the classic bots; the third race,
# and the fourth without the switch, keep the classic bots.
set -euo pipefail
bin="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
cat >"$dir/on.json" <<'JSON'
{"FeatureConfiguration": {"RealisticAI": true}, "BotV2Feature": {"IsEnabled": true, "FirstTimeAppearance": 4}}
JSON
race() {  # name, race number, remote configuration (or none)
    mkdir "$dir/$1"
    python3 - "$dir/$1" "$2" <<'PY'
import json, sqlite3, sys
db = sqlite3.connect(f"{sys.argv[1]}/prefs.sqlite3")
db.execute("CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value NOT NULL)")
db.execute("INSERT INTO prefs VALUES('RaceSettings', 'string', ?)", (json.dumps({"RaceNum": int(sys.argv[2])}),))
db.commit()
PY
    local config=()
    if [ "$3" != none ]; then config=(--remote-config "$3"); fi
    "$bin" --headless --autoplay --races 1 --seed 3 --data-dir "$dir/$1" --report "$dir/$1.jsonl" \
        "${config[@]}" 2>"$dir/$1.log"
}
race v2 3 "$dir/on.json"
race early 2 "$dir/on.json"
race off 3 none
grep -q 'Second-generation bots: 20' "$dir/v2.log"
if grep -q 'Second-generation bots' "$dir/early.log" "$dir/off.log"; then
    echo "second-generation bots before their first race or with the switch off" >&2
    exit 1
fi
python3 - "$dir/v2.jsonl" "$dir/off.jsonl" <<'PY'
import json, sys
v2, classic = (json.loads(open(p).readline()) for p in sys.argv[1:])
assert sorted(v2) == sorted(classic), set(v2) ^ set(classic)
assert v2["race"] == 3 and v2["bots"] == 20, v2
# The race ran to its end: the player finished or was knocked out, and the results were paid.
assert v2["finish_position"] is not None or v2["died"], v2
assert len(v2["standings"]) == 21, v2["standings"]
print("v2 race:", {k: v2[k] for k in ("finish_position", "sim_seconds", "coins_paid", "bot_falls") if k in v2})
PY
echo "second-generation bot run ok"
