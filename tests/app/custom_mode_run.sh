#!/usr/bin/env bash
# Custom game modes: with the switch served on, the scripted runner plays "Dodge Wall" races to
# their finish (each one laid anew from the design: the same length every time, its five bots)
# and reports them with the same fields as a normal race; without the switch the game never
# leaves the normal race.
set -euo pipefail
bin="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
echo '{"FeatureConfiguration": {"CustomGameModes": true}}' >"$dir/on.json"
mkdir "$dir/custom" "$dir/normal"
"$bin" --headless --autoplay --races 2 --seed 3 --data-dir "$dir/custom" --report "$dir/custom.jsonl" \
    --remote-config "$dir/on.json" 2>"$dir/custom.log"
"$bin" --headless --autoplay --races 1 --seed 3 --data-dir "$dir/normal" --report "$dir/normal.jsonl" \
    2>"$dir/normal.log"
grep -q 'Custom mode "Dodge Wall"' "$dir/custom.log"
if grep -q 'Custom mode' "$dir/normal.log"; then
    echo "a custom mode without the switch" >&2
    exit 1
fi
python3 - "$dir/custom.jsonl" "$dir/normal.jsonl" <<'PY'
import json, sys
custom = [json.loads(line) for line in open(sys.argv[1])]
normal = json.loads(open(sys.argv[2]).readline())
assert len(custom) == 2, custom
for race in custom:
    assert sorted(race) == sorted(normal), set(race) ^ set(normal)
    assert race["bots"] == 5 and len(race["standings"]) == 6, race
    # Run to its end: finished or knocked out, and settled.
    assert race["finish_position"] is not None or race["died"], race
assert custom[0]["track_length"] == custom[1]["track_length"], [r["track_length"] for r in custom]
assert custom[0]["track_length"] != normal["track_length"], (custom[0]["track_length"], normal["track_length"])
print("custom races:", [{k: r[k] for k in ("finish_position", "track_length", "sim_seconds")} for r in custom])
PY
echo "custom mode run ok"
