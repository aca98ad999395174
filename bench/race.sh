#!/usr/bin/env bash
# Whole scripted races, timed: for each race from the start button to the results, simulated
# seconds per wall second and per processor second, and the game's resident memory when the
# race ended (all of it, and the anonymous part: what the game itself allocated, which a busy
# machine does not page out as it does the program's files); then the run's peak resident memory,
# how far the memory moved after the tenth race, and its trend per race from there. The save is
# prepared with the race number to start at (default 3, the first race on the full 2,000 m track
# with 20 bots), so the game is run exactly as a player's would be.
# The game counts its heap allocations in each race's frames of racing, from its first second to
# the player's finish (--count-allocations; the frame that finishes saves and reports the race, and
# the results after it are not racing): those frames must allocate nothing, and the run fails when
# one did. -m KIB makes the memory rule a check: the run fails when the anonymous memory's trend after the
# tenth race is above KIB per race (a long run, such as -n 1000 -m 1, shows it is flat).
# -c FILE serves a remote configuration (as --remote-config does), e.g. one turning on the
# second-generation bots: {"FeatureConfiguration": {"RealisticAI": true}}.
# Usage: bench/race.sh [-b build/release/src/app/floatrace] [-n races] [-r race number] [-s seed] [-m KIB] [-c FILE]
set -euo pipefail
bin=build/release/src/app/floatrace
races=1
race=3
seed=1
limit=""
config=""
while getopts "b:n:r:s:m:c:" opt; do
    case "$opt" in
        b) bin="$OPTARG" ;;
        n) races="$OPTARG" ;;
        r) race="$OPTARG" ;;
        s) seed="$OPTARG" ;;
        m) limit="$OPTARG" ;;
        c) config="$(realpath "$OPTARG")" ;;
        *) echo "usage: $0 [-b floatrace] [-n races] [-r race number] [-s seed] [-m KiB per race] [-c remote config]" >&2; exit 2 ;;
    esac
done
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
python3 - "$bin" "$races" "$race" "$seed" "$dir" "$limit" "$config" <<'PY'
import json, os, sqlite3, subprocess, sys, time

bin_, races, race, seed, top = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4], sys.argv[5]
limit = float(sys.argv[6]) if sys.argv[6] else None
served = ["--remote-config", sys.argv[7]] if sys.argv[7] else []
d = os.path.join(top, "data")  # the report goes beside the data folder, never inside it
os.mkdir(d)
# The saved race record, as the game keeps it: members it does not name take their defaults.
db = sqlite3.connect(os.path.join(d, "prefs.sqlite3"))
db.execute("CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value NOT NULL)")
db.execute("INSERT INTO prefs VALUES('RaceSettings', 'string', ?)", (json.dumps({"RaceNum": race}),))
db.commit()
db.close()

report = os.path.join(top, "report.jsonl")
game = subprocess.Popen([bin_, "--headless", "--autoplay", "--races", str(races), "--seed", seed,
                         "--data-dir", d, "--report", report, "--count-allocations", *served], stdout=subprocess.DEVNULL,
                        stderr=subprocess.DEVNULL)

def rss_kib(key="VmRSS"):
    for line in open(f"/proc/{game.pid}/status"):
        if line.startswith(key + ":"):
            return int(line.split()[1])
    return 0

def say(r):
    """One race's line as it ends, so a long run shows its curve while it goes."""
    wall = max(r["wall_ms"] / 1000.0, 1e-6)
    print(f"race {r['race']}: {r['track_length']:.0f} m, {r['bots']} bots, {r['sim_seconds']:.1f} s "
          f"simulated in {r['wall_ms']} ms wall: {r['sim_seconds'] / wall:.0f}x real time, "
          f"RSS {r['rss_kib'] / 1024:.1f} MiB (anonymous {r['anon_kib'] / 1024:.1f} MiB), "
          f"{r.get('allocations_after_first_second', 'uncounted')} heap allocations after its first second",
          flush=True)


rows, seen, peak, rss, anon = [], 0, 0, 0, 0
usage = None
while True:
    pid, status, usage = os.wait4(game.pid, os.WNOHANG)
    if pid:
        break
    try:
        now, peak, own = rss_kib(), max(peak, rss_kib("VmHWM")), rss_kib("RssAnon")
        rss = now or rss  # an exiting game has no resident set to report any more
        anon = own or anon
    except (FileNotFoundError, ProcessLookupError, IndexError):
        break
    lines = open(report).read().splitlines() if os.path.exists(report) else []
    for line in lines[seen:]:
        if not line.endswith("}"):
            break  # still being written
        r = json.loads(line)
        r["rss_kib"], r["anon_kib"] = rss, anon
        rows.append(r)
        seen += 1
        say(r)
    time.sleep(0.02)
returncode = os.waitstatus_to_exitcode(status)
# The game's own account of its processor time and peak memory, taken as it ended.
cpu = usage.ru_utime + usage.ru_stime
peak = max(peak, usage.ru_maxrss)
# The last race's line may land as the game exits: it gets the last sample.
for line in (open(report).read().splitlines() if os.path.exists(report) else [])[seen:]:
    r = json.loads(line)
    r["rss_kib"], r["anon_kib"] = rss, anon
    rows.append(r)
    say(r)

if not rows:
    sys.exit(f"floatrace exited {returncode} with no race played")
sim = sum(r["sim_seconds"] for r in rows)
wall = sum(r["wall_ms"] for r in rows) / 1000.0
print(f"{len(rows)} races: {sim:.0f} s simulated in {wall:.1f} s wall: {sim / wall:.0f}x real time")
print(f"whole run (start-up and race builds too): {cpu:.1f} processor s, {sim / max(cpu, 1e-6):.0f} "
      f"simulated s per processor s")
print(f"peak RSS {peak / 1024:.1f} MiB")
trend = None
if len(rows) > 10:
    base = rows[9]["rss_kib"]
    growth = max(r["rss_kib"] for r in rows[10:]) - base
    print(f"RSS after race 10: {base / 1024:.1f} MiB; most above it later: {growth / 1024:.2f} MiB")
    own = rows[9]["anon_kib"]
    print(f"anonymous after race 10: {own / 1024:.1f} MiB; most above it later: "
          f"{(max(r['anon_kib'] for r in rows[10:]) - own) / 1024:.2f} MiB")
if len(rows) > 20:
    # Least squares over the races after the tenth: the memory's trend per race.
    pts = [(i, r["anon_kib"]) for i, r in enumerate(rows) if i >= 10]
    mx = sum(x for x, _ in pts) / len(pts)
    my = sum(y for _, y in pts) / len(pts)
    trend = sum((x - mx) * (y - my) for x, y in pts) / sum((x - mx) ** 2 for x, _ in pts)
    print(f"anonymous memory trend after race 10: {trend:+.2f} KiB per race over {len(pts)} races")
if returncode != 0:
    sys.exit(f"floatrace exited {returncode} after {len(rows)} races")
counted = [r["allocations_after_first_second"] for r in rows if "allocations_after_first_second" in r]
if len(counted) < len(rows):
    sys.exit("the game did not count its heap allocations (a sanitized build cannot)")
if sum(counted):
    sys.exit(f"{sum(counted)} heap allocations after the first second of the races "
             f"({', '.join(str(n) for n in counted)}): a race's frames must allocate nothing then")
if limit is not None:
    if trend is None:
        sys.exit("the memory rule needs more than 20 races")
    if trend > limit:
        sys.exit(f"memory is not flat: {trend:+.2f} KiB per race, above {limit} KiB per race")
PY
