#!/usr/bin/env bash
# Start-up, timed: the processor time a headless game takes from its launch (the dynamic loader
# included) to the first frame of an interactive main menu, as the game logs it ("Game
# interactive after N frames, T ms of processor time"), for a first start (an empty data
# folder each run), and the peak resident memory of those runs. Prints every run, then the
# median and the least. -l MS makes the figure a check: the script fails when the median is
# above MS.
# Usage: bench/startup.sh [-b build/release/src/app/floatrace] [-n runs] [-l MS]
set -euo pipefail
bin=build/release/src/app/floatrace
runs=7
limit=""
while getopts "b:n:l:" opt; do
    case "$opt" in
        b) bin="$OPTARG" ;;
        n) runs="$OPTARG" ;;
        l) limit="$OPTARG" ;;
        *) echo "usage: $0 [-b floatrace] [-n runs] [-l ms]" >&2; exit 2 ;;
    esac
done
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
python3 - "$bin" "$runs" "$dir" "$limit" <<'PY'
import os, re, resource, statistics, subprocess, sys

bin_, runs, top, limit = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]
said = re.compile(r"Game interactive after (\d+) frames, ([0-9.]+) ms of processor time")
cpu, frames, peaks = [], None, []
for i in range(runs):
    data = os.path.join(top, f"data{i}")
    os.mkdir(data)
    game = subprocess.Popen([bin_, "--headless", "--frames", "60", "--data-dir", data],
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    log = game.stderr.read()
    _, status, usage = os.wait4(game.pid, 0)
    code = os.waitstatus_to_exitcode(status)
    m = said.search(log)
    if code != 0 or not m:
        sys.exit(f"run {i + 1}: floatrace exited {code}" + ("" if m else " without an interactive menu"))
    frames = int(m.group(1))
    cpu.append(float(m.group(2)))
    peaks.append(usage.ru_maxrss / 1024)
    print(f"run {i + 1}: interactive at frame {frames}, {cpu[-1]:.1f} ms of processor time", flush=True)
median = statistics.median(cpu)
print(f"start-up to the interactive menu over {runs} runs: median {median:.1f} ms, least {min(cpu):.1f} ms "
      f"of processor time (load {os.getloadavg()[0]:.1f}); peak RSS {statistics.median(peaks):.1f} MiB")
if limit and median > float(limit):
    sys.exit(f"start-up is over its limit: {median:.1f} ms, above {limit} ms")
PY
