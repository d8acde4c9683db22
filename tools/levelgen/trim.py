#!/usr/bin/env python3
# trim: the last step of tuning the map. A map surveyed with many seeds shows, level by level,
# where the player-like bot's rate strays from what levelgen expected; trim writes
# part_in_level.txt again with a correction for each level (the fitted one, times the power that
# makes the expected rate of the level's five-level neighbourhood match what was seen there),
# left as it was where the two agree within TOLERANCE, so that only those levels change when
# levelgen runs again. Not part of the tests.
#
#   python3 tools/levelgen/trim.py MAP RUNS [EARLIER_MAP EARLIER_RUNS ...] > part_in_level.txt.new
#
# An earlier map's runs count for the levels whose text MAP kept from it.
import math
import sys

import fit
import levelgen

TOLERANCE = 0.04
SPAN = 2            # levels either side pooled with the level itself
TRIM_LIMITS = (0.5, 2.0)
# A level's parts play harder together than the model says (more parts cost more than it
# expects), so a full correction overshoots: a trim goes this share of the way.
DAMPING = 0.3


def trims(texts, runs, hazard):
    """Per level, the power its expected rate is raised to on top of the fitted correction."""
    tally = {}
    for level, done, _reached, _cause in runs:
        if level < len(texts):
            t = tally.setdefault(level, [0, 0])
            t[0] += done
            t[1] += 1
    out = {}
    for level in range(len(texts)):
        near = [l for l in range(level - SPAN, level + SPAN + 1) if l in tally]
        runs_near = sum(tally[l][1] for l in near)
        if not runs_near:
            out[level] = 1.0
            continue
        seen = sum(tally[l][0] for l in near) / runs_near
        expected = sum(levelgen.expected_rate(texts[l], hazard, l) for l in near) / len(near)
        if abs(seen - expected) <= TOLERANCE or not (0.02 < seen < 0.98 and 0.02 < expected < 0.98):
            out[level] = 1.0
            continue
        full = math.log(seen) / math.log(expected)
        out[level] = min(max(full ** DAMPING, TRIM_LIMITS[0]), TRIM_LIMITS[1])
    return out


def main():
    if len(sys.argv) < 3 or len(sys.argv) % 2 == 0:
        sys.exit("usage: trim.py MAP RUNS [EARLIER_MAP EARLIER_RUNS ...]")
    texts = levelgen.read_map(sys.argv[1])
    runs = []
    for map_path, runs_path in zip(sys.argv[1::2], sys.argv[2::2]):
        earlier = levelgen.read_map(map_path)
        runs += [run for run in fit.read_runs(runs_path)
                 if run[0] < len(texts) and run[0] < len(earlier) and earlier[run[0]] == texts[run[0]]]
    enemy_counts, mover_counts = levelgen.part_counts()
    measures = levelgen.read_measures(levelgen.MEASURES, enemy_counts, mover_counts)
    losses, met, slope, bias = levelgen.read_in_level(levelgen.IN_LEVEL)
    hazard = levelgen.hazards(measures, losses, met, slope, bias)
    per_level = trims(texts, runs, hazard)
    # The parts' tallies as they are; the per-level lines come last and are written anew.
    with open(levelgen.IN_LEVEL) as f:
        for line in f:
            if line.startswith("# Per level") or line.startswith("bias "):
                break
            print(line, end="")
    print("# Per level: the power the parts' expected rate is raised to (fitted, then trimmed to a")
    print("# surveyed map by trim.py).")
    for level in range(len(texts)):
        print(f"bias {level} {levelgen.level_bias(bias, level) * per_level[level]:.3f}")
    changed = sum(1 for k in per_level.values() if k != 1.0)
    print(f"trim: {changed} of {len(texts)} levels trimmed, over {len(runs)} runs", file=sys.stderr)


if __name__ == "__main__":
    main()
