#!/usr/bin/env python3
"""Kills the game with SIGKILL at random moments during scripted races, again and again, and after
each kill starts it again and checks the saved progress against the race reports: the wallet, the
race number, the cup progress and the kill count agree with the races reported, and a race that
was under way at the kill either counts with its pay or not at all. Nothing is counted without its
pay, nothing is paid twice, and the store always opens.

Usage: kill_soak.py FLOATRACE [--kills N] [--budget SECONDS] [--seed S] [--races-per-run R]
Prints the figures (kills, lost, doubled, corrupt) and exits 1 when any is not 0.
"""
import argparse
import json
import os
import random
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time

# A race pays at most its place, its kicks and its landings; far less than this.
MAX_RACE_PAY = 5000
MAX_RACE_KILLS = 25


def state(data):
    """The saved progress as the next start reads it, or None when the store cannot be read whole.

    A kill inside a write leaves the store with its journal, which the next start rolls back; the
    store is read from a copy of the two, so the look neither needs write access to the player's
    store nor changes it before the game sees it."""
    path = os.path.join(data, "prefs.sqlite3")
    look = tempfile.mkdtemp(prefix="floatrace-look-")
    try:
        for suffix in ("", "-journal"):
            if os.path.exists(path + suffix):
                shutil.copyfile(path + suffix, os.path.join(look, "prefs.sqlite3" + suffix))
        db = sqlite3.connect(os.path.join(look, "prefs.sqlite3"))
        if db.execute("PRAGMA integrity_check").fetchone()[0] != "ok":
            return None
        rows = dict(db.execute("SELECT key, value FROM prefs"))
        db.close()
    except (sqlite3.Error, OSError):
        return None
    finally:
        shutil.rmtree(look, ignore_errors=True)
    if any(".corrupt-" in name for name in os.listdir(data)):
        return None  # the store was moved aside
    record = json.loads(rows.get("RaceSettings", "{}"))
    return {
        "race": record.get("RaceNum", 0),
        "coins": int(rows.get("Currency_Balance_Coins", 0)),
        "owed": int(rows.get("LevelEndManager_CoinsOwed", 0)),
        "cups": sum(int(v) for k, v in rows.items() if k.startswith("CupData_") and k.endswith("_Progress")),
        "step_owed": int(rows.get("CupManager_StepOwed", 0)),
        "kills": int(rows.get("KillCount", 0)),
    }


def start_up(game, data):
    """A start of the game alone: it settles what the last run left owed."""
    subprocess.run([game, "--headless", "--frames", "120", "--data-dir", data],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    return state(data)


def reports(path):
    if not os.path.exists(path):
        return []
    out = []
    for line in open(path).read().splitlines():
        try:
            out.append(json.loads(line))
        except json.JSONDecodeError:
            pass  # a line cut by the kill says nothing
    return out


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("game")
    ap.add_argument("--kills", type=int, default=8)
    ap.add_argument("--budget", type=float, default=0, help="stop after this many seconds (0: no limit)")
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--races-per-run", type=int, default=3)
    args = ap.parse_args()
    draw = random.Random(args.seed)
    top = tempfile.mkdtemp(prefix="floatrace-soak-")
    data = os.path.join(top, "data")
    os.mkdir(data)
    figures = {"kills": 0, "lost": 0, "doubled": 0, "corrupt": 0, "races": 0, "on_results": 0}
    problems = []
    began = time.monotonic()
    try:
        before = start_up(args.game, data)
        # One race played whole tells how long a race takes on this machine.
        report = os.path.join(top, "calibrate.jsonl")
        t = time.monotonic()
        subprocess.run([args.game, "--headless", "--autoplay", "--races", "1", "--data-dir", data,
                        "--report", report], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
        per_race = time.monotonic() - t
        before = start_up(args.game, data)
        run = 0
        while figures["kills"] < args.kills and (not args.budget or time.monotonic() - began < args.budget):
            run += 1
            report = os.path.join(top, f"run{run}.jsonl")
            seed = draw.randrange(1, 1 << 30)
            game = subprocess.Popen([args.game, "--headless", "--autoplay", "--races", str(args.races_per_run),
                                     "--seed", str(seed), "--data-dir", data, "--report", report],
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            # A random moment of a random race of the run: after k reports, somewhere in the next
            # race's time (its start-up, menu, race, results or the way to the next one).
            k = draw.randrange(args.races_per_run)
            t = time.monotonic()
            while game.poll() is None and len(reports(report)) < k:
                time.sleep(0.005)
            seen = reports(report)
            if seen:
                per_race = max(per_race * 0.5, seen[-1]["wall_ms"] / 1000.0 * 1.2)
            try:
                game.wait(timeout=draw.uniform(0.0, per_race * 1.3))
                killed = False
            except subprocess.TimeoutExpired:
                game.send_signal(signal.SIGKILL)
                game.wait()
                killed = True
                figures["kills"] += 1
            if not killed and game.returncode != 0:
                problems.append(f"run {run}: exit {game.returncode} without a kill")
            done = reports(report)
            figures["races"] += len(done)
            at_kill = state(data)
            after = start_up(args.game, data) if at_kill else None
            if at_kill is None or after is None:
                figures["corrupt"] += 1
                problems.append(f"run {run}: the store does not open whole")
                break
            again = start_up(args.game, data)
            wins = sum(1 for r in done if r["finish_position"] is not None and r["finish_position"] <= 2)
            paid = sum(r["coins_paid"] for r in done)
            kills = sum(r.get("player_kills", 0) for r in done)
            # What the kill left of the race under way: counted (the race number moved on, or coins
            # owed or paid beyond the reports) or not at all.
            counted = at_kill["race"] - before["race"] - wins
            extra = after["coins"] - before["coins"] - paid
            said = f"run {run} (seed {seed}): before {before}, {len(done)} reports, at the kill {at_kill}, after {after}"
            if at_kill["owed"] > 0:
                figures["on_results"] += 1
            if counted not in (0, 1) or extra < 0:
                figures["lost"] += 1
                problems.append("lost: " + said)
            elif counted == 1 and extra == 0:
                figures["lost"] += 1
                problems.append("counted without pay: " + said)
            elif at_kill["owed"] > 0 and extra != at_kill["owed"]:
                figures["doubled" if extra > at_kill["owed"] else "lost"] += 1
                problems.append("the owed coins were not paid once: " + said)
            elif extra > MAX_RACE_PAY:
                figures["doubled"] += 1
                problems.append("paid more than a race pays: " + said)
            if after["coins"] != at_kill["coins"] + at_kill["owed"] or after["owed"] != 0:
                figures["doubled" if after["coins"] > at_kill["coins"] + at_kill["owed"] else "lost"] += 1
                problems.append("the start did not pay what was owed once: " + said)
            if again != after:
                figures["doubled"] += 1
                problems.append(f"a second start changed the save: {after} then {again}")
            won_in_all = wins + counted
            if not (won_in_all <= after["cups"] - before["cups"] <= 2 * won_in_all) or after["step_owed"] != 0:
                figures["lost"] += 1
                problems.append("cup steps do not follow the wins: " + said)
            extra_kills = after["kills"] - before["kills"] - kills
            in_flight = counted == 1 or extra > 0
            if extra_kills < 0 or extra_kills > (MAX_RACE_KILLS if in_flight else 0):
                figures["lost"] += 1
                problems.append(f"kill count {extra_kills} off the reports: " + said)
            before = again
    finally:
        shutil.rmtree(top, ignore_errors=True)
    print(" ".join(f"{k}={v}" for k, v in figures.items()))
    for p in problems[:20]:
        print(p, file=sys.stderr)
    sys.exit(1 if problems else 0)


if __name__ == "__main__":
    main()
