#!/usr/bin/env bash
# A whole scripted race, timed: simulated seconds per wall second and the run's peak resident
# memory. Usage: bench/race.sh [build/release/src/app/floatrace] [races]
set -euo pipefail
bin="${1:-build/release/src/app/floatrace}"
races="${2:-1}"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
/usr/bin/time -f '%M' -o "$dir/rss" "$bin" --headless --autoplay --races "$races" --seed 1 \
    --data-dir "$dir" --report "$dir/report.jsonl" 2>/dev/null
python3 - "$dir/report.jsonl" "$dir/rss" <<'PY'
import json, sys
rows = [json.loads(l) for l in open(sys.argv[1])]
rss = int(open(sys.argv[2]).read().split()[-1])
for r in rows:
    rate = r["sim_seconds"] / max(r["wall_ms"] / 1000.0, 1e-6)
    print(f"race {r['race']}: {r['track_length']:.0f} m, {r['sim_seconds']:.1f} s simulated in "
          f"{r['wall_ms']} ms wall: {rate:.1f} simulated s per wall s")
print(f"peak RSS {rss / 1024:.1f} MiB")
PY
