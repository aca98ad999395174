#!/usr/bin/env bash
# The window's frame rate at 540x960 during a twenty-bot race, two builds side by side: the game
# in a window under its own Xvfb on Mesa's software renderer, on the fixed clock, with the
# scripted player at the controls (bench_window: FRAMES racing frames timed after a second of the
# race). The two programs take turns, ROUNDS times each, so both meet the same load; every line
# gives the machine's load average as the run ended. Then the median of each: racing frames per
# wall second and per processor second (the whole process: game, GL and the rasteriser's
# threads).
#
# Usage: bench/window/window_race.sh [-a bench_window] [-b other bench_window] [-n rounds] [-f frames]
#   -a  the build measured (default build/release/bench/bench_window)
#   -b  the build it is compared with (default: none, -a alone)
# Each program is stopped once it has timed 540x960 (it would go on to the phone's larger size).
set -euo pipefail
after=build/release/bench/bench_window
before=""
rounds=3
frames=600
while getopts "a:b:n:f:" opt; do
    case "$opt" in
        a) after="$OPTARG" ;;
        b) before="$OPTARG" ;;
        n) rounds="$OPTARG" ;;
        f) frames="$OPTARG" ;;
        *) echo "usage: $0 [-a bench_window] [-b bench_window] [-n rounds] [-f frames]" >&2; exit 2 ;;
    esac
done
export LIBGL_ALWAYS_SOFTWARE=1
exec xvfb-run -a -s "-screen 0 1200x2000x24 -nolisten tcp" python3 - "$after" "$before" "$rounds" "$frames" <<'PY'
import os, re, statistics, subprocess, sys

after, before, rounds, frames = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
builds = [("after", after)] + ([("before", before)] if before else [])
line_re = re.compile(r"race of (\d+) bots: ([\d.]+) fps \(([\d.]+) ms a frame, ([\d.]+) ms of processor time\)"
                     r".*; (\d+) draw calls")
figures = {name: [] for name, _ in builds}


def run(binary):
    game = subprocess.Popen([binary, frames], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    try:
        for line in game.stdout:
            if line.startswith("window 540x960"):
                return line.strip()
        return None
    finally:
        game.kill()
        game.wait()


for i in range(rounds):
    # The order flips every round, so neither build always runs first.
    for name, binary in (builds if i % 2 == 0 else builds[::-1]):
        line = run(binary)
        load = os.getloadavg()[0]
        m = line_re.search(line or "")
        if not m:
            sys.exit(f"{name} ({binary}) gave no 540x960 figure: {line!r}")
        bots, fps, cpu_ms, calls = int(m.group(1)), float(m.group(2)), float(m.group(4)), int(m.group(5))
        per_cpu_s = 1000.0 / cpu_ms
        figures[name].append((fps, per_cpu_s))
        print(f"round {i + 1} {name}: {fps:.1f} frames per wall s, {per_cpu_s:.1f} per processor s, "
              f"{calls} draw calls, {bots} bots (load {load:.1f})", flush=True)

for name, _ in builds:
    wall = statistics.median(f for f, _ in figures[name])
    cpu = statistics.median(c for _, c in figures[name])
    print(f"{name}: median {wall:.1f} frames per wall s, {cpu:.1f} per processor s over {rounds} runs")
if before:
    a = [statistics.median(x[k] for x in figures["after"]) for k in (0, 1)]
    b = [statistics.median(x[k] for x in figures["before"]) for k in (0, 1)]
    print(f"after / before: {a[0] / b[0]:.2f}x per wall s, {a[1] / b[1]:.2f}x per processor s")
PY
