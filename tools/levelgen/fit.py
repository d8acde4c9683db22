#!/usr/bin/env python3
# fit: measures how often each part stops the player-like bot inside surveyed levels, where parts
# play harder than alone. Give it each map a survey played and the survey's run lines
# (tools/survey/play.sh); it writes, per part, the losses it caused and how many times the bot
# met it (an expected count: the map draws parts at random), weighted by how much harder a part
# plays in a longer level (the slope that best explains the surveys' outcomes); levelgen reads
# them from part_in_level.txt. Not part of the tests.
#
#   python3 tools/levelgen/fit.py MAP RUNS [MAP RUNS ...] > tools/levelgen/part_in_level.txt
import json
import math
import re
import sys

import levelgen


def read_runs(path):
    """The player-like bot's runs as (level, completed, share of the level reached, cause)."""
    runs = []
    with open(path) as f:
        for line in f:
            fields = line.split(maxsplit=3)
            if len(fields) < 4 or fields[0] != "player" or not fields[1].isdigit():
                continue
            try:
                run = json.loads(fields[3])
            except json.JSONDecodeError:
                print(f"fit: left out a line that does not read: {line.strip()}", file=sys.stderr)
                continue
            done = run.get("result") == "complete"
            reached = 1.0 if done else min(1.0, max(0.0, run.get("progress", 0) / 100))
            runs.append((int(fields[1]), done, reached, run.get("cause")))
    return runs


def part_of(cause):
    """The (group, index) of the part a run's cause names ("g-i"); None for a cause that names no
    part (a ball lost out of view): such a loss counts in the outcome only."""
    match = re.fullmatch(r"(\d+)-(\d+)", cause or "")
    return (int(match[1]), int(match[2])) if match else None


def tally(texts, runs, slope, losses, met):
    """Adds each run's losses and (weighted) meetings of parts to the tallies."""
    for level, done, reached, cause in runs:
        if level >= len(texts):
            continue
        weight = levelgen.length_weight(texts[level], slope)
        for group, count, candidates in levelgen.read_description(texts[level]):
            for i in candidates:
                met[(group, i)] = met.get((group, i), 0.0) + weight * reached * count / len(candidates)
        part = part_of(cause) if not done else None
        if part:
            losses[part] = losses.get(part, 0) + 1


def fitted(surveys, measures, slope):
    """The tallies at this slope and the log-likelihood of the surveyed outcomes under them."""
    losses, met = {}, {}
    for texts, runs in surveys:
        tally(texts, runs, slope, losses, met)
    hazard = levelgen.hazards(measures, losses, met, slope)
    score = 0.0
    for texts, runs in surveys:
        for level, done, _reached, _cause in runs:
            if level < len(texts):
                p = min(max(levelgen.expected_rate(texts[level], hazard), 1e-4), 1 - 1e-4)
                score += math.log(p if done else 1 - p)
    return score, losses, met, hazard


# The levels at which the correction of the parts' hazard is fitted (linear between them) and
# the values tried there: knots ten levels apart, each pooling about 300 runs of a 30-seed
# survey (knots twenty apart left bands 10 points off; a knot per band of five wobbled).
BIAS_KNOTS = (0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 99)
BIAS_VALUES = [0.5 + 0.1 * k for k in range(21)]


def fitted_bias(surveys, hazard):
    """The correction at BIAS_KNOTS that best explains the surveyed outcomes, a coarse grid then
    a fine one around its best."""
    # Runs of one level of one map share their expected rate: tally them once.
    tallies = {}
    for texts, runs in surveys:
        for level, done, _reached, _cause in runs:
            if level < len(texts):
                key = (level, levelgen.expected_rate(texts[level], hazard))
                tally = tallies.setdefault(key, [0, 0])
                tally[0 if done else 1] += 1

    def score(values):
        bias = dict(zip(BIAS_KNOTS, values))
        total = 0.0
        for (level, raw), (done, lost) in tallies.items():
            p = min(max(raw ** levelgen.level_bias(bias, level), 1e-4), 1 - 1e-4)
            total += done * math.log(p) + lost * math.log(1 - p)
        return total

    # One knot at a time over the grid, then finer steps around the best, until nothing moves.
    best = [1.0] * len(BIAS_KNOTS)
    for values in (BIAS_VALUES, [0.025 * k for k in range(-4, 5)]):
        for _sweep in range(6):
            moved = False
            for knot in range(len(BIAS_KNOTS)):
                base = best[knot] if values is not BIAS_VALUES else 0.0
                tries = [min(max(base + v, BIAS_VALUES[0]), BIAS_VALUES[-1]) for v in values]
                pick = max(tries, key=lambda v: score(best[:knot] + [v] + best[knot + 1:]))
                moved = moved or pick != best[knot]
                best[knot] = pick
            if not moved:
                break
    return dict(zip(BIAS_KNOTS, best))


def main():
    if len(sys.argv) < 3 or len(sys.argv) % 2 == 0:
        sys.exit("usage: fit.py MAP RUNS [MAP RUNS ...]")
    surveys = []
    for map_path, runs_path in zip(sys.argv[1::2], sys.argv[2::2]):
        surveys.append((levelgen.read_map(map_path), read_runs(runs_path)))
    enemy_counts, mover_counts = levelgen.part_counts()
    measures = levelgen.read_measures(levelgen.MEASURES, enemy_counts, mover_counts)
    score, losses, met, hazard, slope = max(
        (fitted(surveys, measures, slope) + (slope,) for slope in [0.005 * k for k in range(41)]),
        key=lambda f: f[0])
    print("# Measured by tools/levelgen/fit.py on surveyed levels: group, index, runs the part ended,")
    print("# times the player-like bot met it (expected from the map's draws, weighted by the level's length).")
    print(f"slope {slope:.3f}")
    for part in sorted(set(met) | set(losses)):
        print(f"{part[0]} {part[1]} {losses.get(part, 0)} {met.get(part, 0.0):.1f}")
    bias = fitted_bias(surveys, hazard)
    print("# Per level (linear between): the power the parts' expected rate is raised to, so that")
    print("# it explains the surveyed outcomes.")
    for level, k in bias.items():
        print(f"bias {level} {k:.3f}")
    hazard = (hazard[0], hazard[1], bias)
    # How well the tallies explain the surveys they came from, band by band.
    print(f"fit: slope {slope:.3f}, log-likelihood {score:.1f}", file=sys.stderr)
    for texts, runs in surveys:
        for first in range(0, max(r[0] for r in runs) + 1, 5):
            band = [r for r in runs if first <= r[0] < first + 5 and r[0] < len(texts)]
            if band:
                seen = sum(r[1] for r in band) / len(band)
                model = sum(levelgen.expected_rate(texts[r[0]], hazard) for r in band) / len(band)
                corrected = sum(levelgen.expected_rate(texts[r[0]], hazard, r[0]) for r in band) / len(band)
                print(f"fit: levels {first:2d}-{first + 4:2d}: seen {100 * seen:3.0f}%, "
                      f"expected {100 * model:3.0f}%, corrected {100 * corrected:3.0f}%", file=sys.stderr)


if __name__ == "__main__":
    main()
