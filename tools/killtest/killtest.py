#!/usr/bin/env python3
"""Kill test: SIGKILLs headless autoplay at random moments, again and again, on one data folder.

After every kill the save must still be a sound SQLite file and must hold 10 more gems for every
level completed since the first start, plus the rewards of the missions it has moved past
(autoplay earns gems only by completing levels and missions). Not part of the tests: run it by hand, see the README.

    tools/killtest/killtest.py --kills 200
"""
import argparse
import os
import random
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time

GEMS_PER_LEVEL = 10


MISSION_COMPLETE = 2


def read_save(path):
    """(integrity, level, gems) as a second process sees the file; missing keys read 0. The gems
    are those levels paid: the mission rewards the save records as paid are taken off."""
    if not os.path.exists(path):
        return "ok", 0, 0
    db = sqlite3.connect(f"file:{path}?mode=ro", uri=True, timeout=5)
    try:
        integrity = db.execute("PRAGMA integrity_check").fetchone()[0]
        values = dict(db.execute("SELECT key, value FROM prefs WHERE key IN "
                                 "('values.level', 'values.currency', 'missions.index')").fetchall())
        # Missions 1..missions.index were moved past; each complete one paid its reward then.
        rewards = 0
        for index in range(1, int(values.get("missions.index", 0)) + 1):
            mission = dict(db.execute("SELECT key, value FROM prefs WHERE key IN (?, ?)",
                                      (f"missions.{index}.state", f"missions.{index}.values.currency")).fetchall())
            if int(mission.get(f"missions.{index}.state", 0)) == MISSION_COMPLETE:
                rewards += max(int(mission.get(f"missions.{index}.values.currency", 0)), 0)
    finally:
        db.close()
    return integrity, int(values.get("values.level", 0)), int(values.get("values.currency", 0)) - rewards


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--kills", type=int, default=200)
    parser.add_argument("--quiffle", default=os.path.join(here, "..", "..", "build", "quiffle"))
    parser.add_argument("--data", help="data folder (default: a fresh temporary one)")
    parser.add_argument("--content", help="content folder, for a quiffle that cannot find its own")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--longest", type=float, default=4.0, help="longest life of one start, seconds")
    args = parser.parse_args()

    data = args.data or tempfile.mkdtemp(prefix="quiffle-killtest-")
    save = os.path.join(data, "prefs.sqlite3")
    draw = random.Random(args.seed)
    faults = 0
    _, first_level, first_gems = read_save(save)
    started = time.monotonic()
    for kill in range(1, args.kills + 1):
        command = [args.quiffle, "--headless", "--autoplay", "--runs", "100000", "--network", "none",
                   "--data-dir", data, "--seed", str(args.seed * 100003 + kill)]
        if args.content:
            command += ["--content", args.content]
        game = subprocess.Popen(command,
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(draw.uniform(0.05, args.longest))
        if game.poll() is not None:
            print(f"kill {kill}: the game ended by itself (exit {game.returncode})")
            faults += 1
            continue
        game.send_signal(signal.SIGKILL)
        game.wait()
        integrity, level, gems = read_save(save)
        if integrity != "ok":
            print(f"kill {kill}: the save is damaged: {integrity}")
            faults += 1
        elif gems - first_gems != GEMS_PER_LEVEL * (level - first_level):
            paid = first_gems + GEMS_PER_LEVEL * (level - first_level)
            print(f"kill {kill}: level {level} saved with {gems} gems, not {paid}")
            faults += 1
    _, level, gems = read_save(save)
    minutes = (time.monotonic() - started) / 60
    print(f"{args.kills} kills in {minutes:.1f} min on {data}: {faults} faults; "
          f"levels {first_level} -> {level}, {gems} gems paid by levels")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
