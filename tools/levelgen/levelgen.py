#!/usr/bin/env python3
# levelgen: writes the shipped level content, content/Parts/<g>/__<i> and content/Levels/_0,
# from the hand-drawn patterns below. Run by hand after changing a pattern, then run
# contentcheck; the generated files are committed.
import math
import os
import sys

# One token per cell. Fields: index | beat | colour role | scale | rotate | position | move | velocity.
# Every block reacts to the beat, so the song shows on the track. Enemies pulse upwards (SCALE_Y),
# which keeps the gaps a part leaves, except Bxy: the beat-moving enemy, whose pulse across
# narrows them on the beat. Friends pulse as their part's
# style says (STYLE below), since the ball may push them anyway. The blocks of group 1 answer the
# beat only by turning their patrol or spin round, so a still block never comes from there.
PALETTE = {
    ".": "",
    "f": "0|{s}",                   # friend, the level's random decoration
    "f1": "0,1|{s}",                # friend, decoration 1
    "g": "1|{s}",                   # friend of group 1
    "h": "2,1|{s}",                 # friend of group 2
    "e": "0|1|1",                   # enemy
    "r": "0|1|2",                   # friend or enemy, drawn per object
    "R": "0,2|1|2",
    "by": "0,1|1|0",                # friend pulsing up
    "bx": "0,2|2|0",                # friend pulsing across
    "bxy": "0,0|3|0",               # friend pulsing both ways
    "By": "0,1|1|1",                # enemy pulsing up
    "Bxy": "0,3|3|1",               # enemy pulsing both ways
    "big": "0|{s}|0|2,1,2",         # large friend
    "tall": "0,2|1|1|1,2.5,1",      # tall enemy
    "wr": "1|1|1|2,1,1||0.5,0,0",   # two-cell enemy, this cell and the next
    "wl": "1|1|1|2,1,1||-0.5,0,0",  # two-cell enemy, this cell and the one before
    "rot": "1,1|1|1||0,45,0",       # turned enemy
    "grp": "2,1,0,1|1|1||0,30,0",   # turned enemy group
    "grpf": "2,2,0,0|{s}|0",        # friend group, not turned as a whole
    "mv": "1,3|1|1||||1,0,0|1.5,0,0",           # enemy patrolling one cell each side
    "mvs": "1,3|2|1||0,1,0||0.8,0,0|1.2,0,0",   # spinning patroller
    "mz": "1,3|1|1||||0,0,1|0,0,1.2",           # enemy patrolling along the track
    "S3": "3,1|1|1",                # bar of three
    "S4": "4,2|1|1",                # column of three, pulsing up
    "S5": "5,-1,-1|{s}",            # square of friends from the fixed pool
    "S6": "6|1|2",                  # diagonal, drawn roles
    "S7": "7,1|3|1|0.8,0.8,0.8",    # small chevron, pulsing
    "S3f": "3,0,2|2|0",             # bar of friends, variant 2
}
# The friends' pulse of each part in turn: both ways, across, up.
STYLES = ["3", "2", "1"]

# How far a token reaches to the right of its cell (mirroring keeps it on the track).
REACH_RIGHT = {"S5": 1, "S6": 2}
MIRROR = {"wr": "wl", "wl": "wr", "f": "f1", "f1": "f"}

GROUP0 = [
    ["f . . . . . . f", ". . . . . . . .", ". . . f f . . .", ". f . . . . f .", ". . . . . . . .", ". . f . . f . ."],
    ["f f f f f f f f", ". . . . . . . .", ". . . . . . . .", "by by by . . by by by"],
    [". f . . . . f .", ". . . . . . . .", ". . . e e . . .", ". . . . . . . ."],
    ["e . . . . . . e", ". . . . . . . .", "e . . f f . . e", ". . . . . . . .", "e . . . . . . e"],
    [". . . . r . . .", ". r . . . . . .", ". . . . . r . .", ". . r . . . . ."],
    [". by . . . . by .", ". by . e e . by .", ". by . . . . by .", ". by . . . . by ."],
    ["e e e . . . . .", ". . . . . . . .", ". . . . . e e e", ". . . . . . . .", "e e e . . . . ."],
    [". g . h h . g .", ". . . . . . . .", "g . h . . h . g"],
    ["e e e e . . . .", ". . . . . . . .", ". . . . e e e e", ". . . . . . . .", "e e e e . . . ."],
    ["bx . . . . . . bx", ". . . e . . . .", ". bx . . . . bx ."],
    [". . . . . . . .", ". . . . big . . .", ". . . . . . . .", ". big . . . . . ."],
    [". e . . . . e .", ". . . f f . . .", ". . . . . . . .", ". . e . . e . .", ". . . . . . . ."],
    [". . . . . . e .", ". . . . . . . .", ". . S5 . . . . .", ". . . . . . . .", "bxy . . . . . . ."],
    # Past the 26 parts a random level draws, for the first level: friends to push, then one
    # enemy in the ball's way.
    [". f . . . . f .", ". . . . . . . .", ". . f . . f . .", ". . . . . . . .", ". f . . . . f ."],
    [". . . . . . . .", ". f . . . . f .", ". . . . . . . .", ". . . e . . . .", ". . . . . . . ."],
]

GROUP1 = [
    ["e e . . . . e e", ". . . . . . . .", ". . . . . . . .", "e e e . . e e e"],
    [". By . . . . By .", ". . . . . . . .", "By . By . . By . By"],
    ["e e e e e . . .", ". . . . . . . .", ". . . e e e e e", ". . . . . . . .", "e e e e e . . ."],
    ["f . . . . . . f", ". . . . . . . .", ". . . mv . . . .", ". . . . . . . .", ". . . . . . . ."],
    [". . . . . . . .", ". . . rot . . . .", ". . . . . . . .", ". . . . . . . .", ". . . . . . . .", ". rot . . . . rot .", ". . . . . . . ."],
    ["R R . . . . R R", ". . . . . . . .", "r r r . . r r r"],
    [". . . wr . . . .", ". . . . . . . .", "wr . . . . . wr ."],
    [". . . . . S3 . .", ". . . . . . . .", ". S3 . . . . . ."],
    [". . . . . . . .", ". . . . . . . .", ". . . . . . . .", ". S4 . . . . S4 .", ". . . . . . . ."],
    [". . . . . . . .", ". . mz . . mz . .", ". . . . . . . ."],
    [". . . Bxy . . . .", ". . . . . . . .", "Bxy . . . . . . Bxy"],
    [". . . . . . . .", ". . . . . grp . .", ". . . . . . . .", ". . . . . . . .", ". . . . . . . .", ". . grp . . . . .", ". . . . . . . ."],
    [". . . . . . . .", ". . . . . . . .", ". . . . . . . .", "S6 . . . . S6 . .", ". . . . . . . ."],
    ["f e . . . . e f", ". . . . . . . .", "f f e . . e f f"],
    [". . . tall tall . . .", ". . . . . . . .", ". tall . . . . tall ."],
    [". . . . . . . .", ". . . . . . . .", ". . . . . . S7 .", ". . . . . . . ."],
    [". . . . . . . .", ". . . . . . mvs .", ". . . . . . . .", ". . . . . . . .", ". . . . . . . .", ". mvs . . . . . .", ". . . . . . . ."],
    [". . . . . . . .", ". . . e e . . .", ". . . . . . . .", "e e By . . By e e"],
]

GROUP2 = [
    ["e . . . . . . e", "e e . . . . e e", ". . . . . . . .", "e e e . . e e e", "e e e . . e e e"],
    [". mv . . . . . .", ". . . . . . . .", ". . . . mv . . .", ". . . . . . . .", ". mv . . . . mv ."],
    ["e e e e e e . .", ". . . . . . . .", ". . e e e e e e", ". . . . . . . .", "e e e e e e . ."],
    [". . . Bxy . . . .", ". . . . . . . .", ". . . . . . . .", ". . . . . . . .", "S3 . . . . . S4 .", ". . . . . . . ."],
    [". R R . . R R .", ". . . . . . . .", "R . . R R . . R", ". . . . . . . .", "R R R . . R R R"],
    [". . . . . . . .", "grp . . . . . . grp", ". . . . . . . .", ". . . . . . . .", ". mvs . . . . . .", ". . . . . . . .", ". . . . . . . .", ". . grp . . . grpf .", ". . . . . . . ."],
]


def tokens(row):
    cells = row.split()
    if len(cells) != 8:
        sys.exit(f"levelgen: row \"{row}\" has {len(cells)} cells, not 8")
    for cell in cells:
        if cell not in PALETTE:
            sys.exit(f"levelgen: unknown token {cell}")
    return cells


def mirrored(row):
    out = ["."] * 8
    for x, token in enumerate(row):
        if token == ".":
            continue
        out[7 - x - REACH_RIGHT.get(token, 0)] = MIRROR.get(token, token)
    return out


def part_text(rows, style):
    return "\n".join(";".join(PALETTE[t].format(s=style) for t in row) for row in rows)


def parts_of(patterns):
    # Each pattern, then its mirror image: easy to hard in pattern order.
    for pattern in patterns:
        rows = [tokens(r) for r in pattern]
        yield rows
        yield [mirrored(r) for r in rows]


# The map: levels 0 to 99 are described, so the step into the levels composed at random (100 on)
# is no cliff. Each level draws from a pool of parts that grows, easiest first, as the level
# number rises; the pool and the number of parts are chosen so that the player-like bot's
# expected completion follows target(), from the parts' pass rates measured alone
# (part_measures.txt) and in surveyed levels (part_in_level.txt).
LEVELS = 100
FIRST_PARTS = 3            # parts of level 1
POOL_RATE = 1.6            # at most this many parts per level join the pool
LONGEST = 14               # parts of the longest described level, from level LONGEST_FROM on
LONGEST_FROM = 40
RANDOM_GROUP_COUNTS = (25, 35, 11)  # "part_count": what a random level draws from
TEACH_FRIENDS = (26, 27)   # group 0: friends to push
TEACH_ENEMY = 29           # group 0: one enemy in the ball's lane
# Parts that end a run that never steers (an enemy in the ball's starting lane) and that a
# player passes: every level from 2 on starts with one, so the idle bot loses from level 2.
GATES = {0: (4, 5)}
# A part plays harder in a level than alone (the next part follows two rows after its last, and
# a long level tires the bot's luck). Surveyed levels tell how often each part ends a run there
# (part_in_level.txt, from tools/levelgen/fit.py); until a part has been met often, its rate
# alone stands in, to the power CALIBRATION, less a little for each enemy and each patrol: one
# more chance to slip that three copies of a part alone show too rarely. CALIBRATION and
# PER_ENEMY were fitted by likelihood on the first survey; PER_MOVER also orders the parts with
# patrols after the still ones. PRIOR_WEIGHT is how many meetings the stand-in counts for.
CALIBRATION = 1.5
PER_ENEMY = 0.006
PER_MOVER = 0.03
PRIOR_WEIGHT = 4.0
# Parts the map leaves out: with enemies that a shoved block can move, the good bot sometimes
# pushes one of these drawn-role rows into its own way at the end of a long level. Random levels
# still draw them.
LEFT_OUT = {(1, 10), (1, 11)}
# Patrolling and beat-moving parts: from MOVERS_FROM on, a share of a level's parts rising to
# MOVERS_LAST at the last described level is drawn from the pool's moving parts alone. Drawn
# only among the pool, they would thin out as the still parts that follow them join it.
MOVERS_FROM = 25
MOVERS_LAST = 0.4
MOVING_TOKENS = {"mv", "mvs", "mz", "Bxy"}
# Likewise for the crowded parts (at least DENSE_ENEMIES enemies, or a row two cells wide): the
# pool stops growing for a while in the middle levels (their length makes them harder), and
# these keep its enemies and narrow rows rising there.
DENSE_FROM = 20
DENSE_LAST = 0.25
DENSE_ENEMIES = 6
# The last described level's aim. A random level's rate for the player-like bot is near zero;
# ending the map at this leaves a step below the 15 points a level may fall.
LAST_AIM = 0.10
ENEMY_TOKENS = {"e": 1, "r": 0.5, "R": 0.5, "By": 1, "Bxy": 1, "tall": 1, "wr": 2, "wl": 2,
                "rot": 1, "grp": 3, "mv": 1, "mvs": 1, "mz": 1, "S3": 3, "S4": 3, "S6": 1.5, "S7": 3}


def read_measures(path, enemy_counts, mover_counts, per_enemy=PER_ENEMY, per_mover=PER_MOVER):
    """Each part's pass rate alone, per copy, for the player-like bot."""
    measures = {}
    with open(path) as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            g, i, done, runs, _idle_done, _idle_runs = (int(v) for v in line.split())
            # Each run played the part three times; a small prior keeps an unbeaten part short
            # of certain.
            per_run = (done + 0.25) / (runs + 0.5)
            measures[(g, i)] = (per_run ** (1 / 3) * max(0.0, 1 - per_enemy * enemy_counts.get((g, i), 0))
                                * max(0.0, 1 - per_mover * mover_counts.get((g, i), 0)))
    return measures


def read_map(path):
    """A map file's level texts, level 0 first, as main() writes them."""
    with open(path) as f:
        return [t.strip() for t in f.read().split("#")]


def read_description(text):
    """A level's draws as (group, count, candidates), as the game reads them."""
    draws = []
    for section in text.split(";"):
        for group, draw in enumerate(section.split("|")):
            if draw.strip():
                count, candidates = draw.split(",")
                draws.append((group, int(count), [int(i) for i in candidates.split("-")]))
    return draws


def read_in_level(path):
    """Per part, the runs it ended in surveyed levels and how often it was met there (weighted
    by the level's length, see length_weight()), the slope of that weight, and per level the
    surveys' correction of the expected hazard (see level_bias())."""
    losses, met, slope, bias = {}, {}, 0.0, {}
    if os.path.exists(path):
        with open(path) as f:
            for line in f:
                fields = line.split()
                if line.startswith("#") or not fields:
                    continue
                if fields[0] == "slope":
                    slope = float(fields[1])
                    continue
                if fields[0] == "bias":
                    bias[int(fields[1])] = float(fields[2])
                    continue
                losses[(int(fields[0]), int(fields[1]))] = int(fields[2])
                met[(int(fields[0]), int(fields[1]))] = float(fields[3])
    return losses, met, slope, bias


def length_weight(text, slope):
    # The same part ends more runs in a longer level: a ball steered long has drifted further
    # and met more of the friends it shoved about.
    return math.exp(slope * (sum(count for _g, count, _c in read_description(text)) - 15))


def hazards(measures, losses, met, slope, bias=None):
    """Each part's chance to end a run in a level of 15 parts, from the surveyed losses per
    (weighted) meeting, the rate alone standing in for PRIOR_WEIGHT meetings; the slope; and
    the per-level correction."""
    rates = {}
    for part, alone in measures.items():
        prior = -CALIBRATION * math.log(max(alone, 1e-6))
        rates[part] = (losses.get(part, 0) + PRIOR_WEIGHT * prior) / (met.get(part, 0.0) + PRIOR_WEIGHT)
    return rates, slope, bias or {}


def level_bias(bias, level):
    # The parts' own hazards miss part of how a whole level plays (a part met right after
    # another, a long run's drift), by a different amount at each stage of the map; the surveys
    # measure it per level as the power the expected rate is raised to (fit.py).
    if not bias:
        return 1.0
    levels = sorted(bias)
    if level <= levels[0]:
        return bias[levels[0]]
    if level >= levels[-1]:
        return bias[levels[-1]]
    below = max(l for l in levels if l <= level)
    above = min(l for l in levels if l >= level)
    if above == below:
        return bias[below]
    t = (level - below) / (above - below)
    return bias[below] + t * (bias[above] - bias[below])


def expected_rate(text, hazard, level=None):
    """The player-like bot's expected completion of a described level: each drawn part is one of
    its candidates at random, each passed on its own; with the level, corrected as the surveys
    say (without it, the parts' own account, which fit.py measures the correction against)."""
    rates, slope, bias = hazard
    weight = length_weight(text, slope)
    rate = 1.0
    for group, count, candidates in read_description(text):
        rate *= (sum(math.exp(-rates[(group, i)] * weight) for i in candidates) / len(candidates)) ** count
    if level is None:
        return rate
    return rate ** level_bias(bias, level)


def enemies_of(rows):
    return sum(ENEMY_TOKENS.get(t, 0) for row in rows for t in row)


# Cells an enemy token covers beside its own, left and right.
ENEMY_REACH = {"wr": (0, 1), "wl": (1, 0), "S3": (0, 2), "S6": (0, 2), "S7": (0, 2)}


def has_narrow_row(rows):
    """Whether a row with enemies leaves no run of more than two free cells: a ball's width."""
    for row in rows:
        taken = [False] * 8
        for x, token in enumerate(row):
            if token in ENEMY_TOKENS:
                left, right = ENEMY_REACH.get(token, (0, 0))
                for c in range(max(0, x - left), min(7, x + right) + 1):
                    taken[c] = True
        if any(taken) and max(len(run) for run in "".join(".x"[t] for t in taken).split("x")) <= 2:
            return True
    return False


def target(level):
    # About 95% at levels 0-4, 50% at 45-49, then on down towards what a random level gives.
    if level <= 4:
        return 0.95
    if level <= 47:
        return 0.95 - 0.45 * (level - 4) / 43
    return 0.50 + (LAST_AIM - 0.50) * (level - 47) / (LEVELS - 1 - 47)


def random_level_rate(hazard, trials=4000):
    import random
    rng = random.Random(7)
    total = 0.0
    for _ in range(trials):
        rate = 1.0
        counts = (1, rng.randint(4, 6), rng.randint(0, 2))
        for _segment in range(5):
            for g, n in enumerate(counts):
                for _ in range(n):
                    rates, slope, _bias = hazard
                    part = (g, rng.randint(0, RANDOM_GROUP_COUNTS[g]))
                    rate *= math.exp(-rates.get(part, 10) * math.exp(slope * (35 - 15)))
        total += rate
    return total / trials


def part_count(level):
    # Length grows with the level up to about twenty seconds a run; past that, harder parts make
    # a level harder, not more of them (a long level tires more than it teaches).
    return round(FIRST_PARTS + min(1, (level - 1) / (LONGEST_FROM - 1)) * (LONGEST - FIRST_PARTS))


def candidates(order, size):
    by_group = {}
    for g, i in order[:size]:
        by_group.setdefault(g, []).append(i)
    return by_group


def pool_size(level, total):
    # The pool of parts grows steadily from the easiest few to every part by level 99, so the
    # parts' density and tricks only grow.
    return min(total, 4 + round((level - 1) * (total - 4) / (LEVELS - 2)))


def mover_share(level):
    return MOVERS_LAST * min(1.0, max(0.0, (level - MOVERS_FROM) / (LEVELS - 1 - MOVERS_FROM)))


def sections_of(pool, count, section_count):
    """`count` parts from `pool` (indexes by group) over `section_count` sections, each group's
    share by its number of candidates; each section a list of per-group draws ("take,i-j-k")."""
    groups = sorted(g for g in pool if pool[g])
    size = sum(len(pool[g]) for g in groups)
    sections = [["", "", ""] for _ in range(section_count)]
    if not size or count <= 0:
        return sections
    share = {g: len(pool[g]) / size for g in groups}
    counts = {g: round(count * share[g]) for g in groups}
    while sum(counts.values()) < count:
        counts[max(groups, key=lambda g: share[g] * count - counts[g])] += 1
    while sum(counts.values()) > count:
        counts[max(groups, key=lambda g: counts[g] - share[g] * count)] -= 1
    for k in range(section_count):
        for g in groups:
            take = counts[g] // section_count + (1 if k < counts[g] % section_count else 0)
            if take:
                sections[k][g] = f"{take}," + "-".join(str(i) for i in pool[g])
    return sections


def dense_share(level):
    return DENSE_LAST * min(1.0, max(0.0, (level - DENSE_FROM) / (LEVELS - 1 - DENSE_FROM)))


def description(level, pool, count, moving=frozenset(), dense=frozenset()):
    """Level text: the gate (from level 2), then `count` parts from the pool in up to five
    sections, like a random level, each drawing from every group of the pool in turn; of them,
    mover_share() from the pool's moving parts and dense_share() from its dense ones, each such
    draw in a section of its own after one of the pool's."""
    movers = {g: [i for i in pool[g] if (g, i) in moving] for g in pool}
    crowded = {g: [i for i in pool[g] if (g, i) in dense] for g in pool}
    mover_count = round(count * mover_share(level)) if any(movers.values()) else 0
    dense_count = round(count * dense_share(level)) if any(crowded.values()) else 0
    section_count = min(5, max(1, count // 3))
    texts = []
    if level >= 2:
        texts.append("1," + "-".join(str(i) for i in GATES[0]))
    still = sections_of(pool, count - mover_count - dense_count, section_count)
    moved = sections_of(movers, mover_count, section_count)
    packed = sections_of(crowded, dense_count, section_count)
    for draws in (section for trio in zip(still, moved, packed) for section in trio):
        text = "|".join(draws).rstrip("|")
        if text:
            texts.append(text)
    return ";".join(texts)


def describe(level, order, hazard, goal, last_size, kept):
    """The level's description, its expected completion, its part count and its pool size."""
    if level == 0:
        friends = "-".join(str(i) for i in TEACH_FRIENDS)
        text = f"1,{friends};1,{TEACH_ENEMY}"
        return text, expected_rate(text, hazard, level), 2, 0
    size = max(pool_size(level, len(order)), last_size)
    widest = min(len(order), max(size, round(4 + POOL_RATE * level)))
    longest = part_count(level)
    # As many parts as bring the expected rate nearest the goal, up to the level's length: past
    # that the pool reaches further into harder parts instead, a few at a time, so that a run of
    # parts that hardly ever stop the bot is no reason to bring in the hard ones at once.
    while True:
        pool = candidates(order, size)
        options = [(description(level, pool, n, *kept), n) for n in range(2, longest + 1)]
        hardest = min(expected_rate(text, hazard, level) for text, _n in options)
        if hardest <= goal or size >= widest:
            text, count = min(options, key=lambda o: abs(expected_rate(o[0], hazard, level) - goal))
            return text, expected_rate(text, hazard, level), count + (1 if level >= 2 else 0), size
        size += 1


MEASURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "part_measures.txt")
IN_LEVEL = os.path.join(os.path.dirname(os.path.abspath(__file__)), "part_in_level.txt")


def part_counts():
    """Each part's enemies and patrols, by (group, index)."""
    enemy_counts, mover_counts = {}, {}
    for group, patterns in enumerate([GROUP0, GROUP1, GROUP2]):
        for index, rows in enumerate(parts_of(patterns)):
            enemy_counts[(group, index)] = enemies_of(rows)
            mover_counts[(group, index)] = sum(t in ("mv", "mvs", "mz") for row in rows for t in row)
    return enemy_counts, mover_counts


def moving_parts():
    """The parts with a patrolling or beat-moving enemy."""
    return {(group, index)
            for group, patterns in enumerate([GROUP0, GROUP1, GROUP2])
            for index, rows in enumerate(parts_of(patterns))
            if any(t in MOVING_TOKENS for row in rows for t in row)}


def crowded_parts():
    """The parts with at least DENSE_ENEMIES enemies or a row two cells wide."""
    return {(group, index)
            for group, patterns in enumerate([GROUP0, GROUP1, GROUP2])
            for index, rows in enumerate(parts_of(patterns))
            if enemies_of(rows) >= DENSE_ENEMIES or has_narrow_row(rows)}


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content")
    counts = []
    for group, patterns in enumerate([GROUP0, GROUP1, GROUP2]):
        folder = os.path.join(root, "Parts", str(group))
        os.makedirs(folder, exist_ok=True)
        generated = list(parts_of(patterns))
        for index, rows in enumerate(generated):
            # No final line break: it would add an empty row to the part.
            with open(os.path.join(folder, f"__{index}"), "w", newline="\n") as f:
                f.write(part_text(rows, STYLES[(index // 2) % len(STYLES)]))
        counts.append(len(generated) - 1)
    enemy_counts, mover_counts = part_counts()
    alone = read_measures(MEASURES, enemy_counts, mover_counts)
    hazard = hazards(alone, *read_in_level(IN_LEVEL))
    # Easiest alone first; among parts as easy, the emptier first, so density only grows. (The
    # losses in levels are too few per part to order by: an unlucky sparse part would go last.)
    usable = [p for p in alone
              if (p[1] not in (TEACH_FRIENDS + (TEACH_ENEMY,)) or p[0] != 0) and p not in LEFT_OUT]
    order = sorted(usable, key=lambda p: (-round(alone[p], 3), enemy_counts[p], p))
    random_rate = random_level_rate(hazard)
    kept = (moving_parts(), crowded_parts())
    lines = []
    size = 0
    for level in range(LEVELS):
        goal = target(level)
        text, rate, parts, size = describe(level, order, hazard, goal, size, kept)
        lines.append(text)
        print(f"level {level:3d}: {parts:2d} parts from {size:2d}, aim {goal:.2f}, expected {rate:.2f}", file=sys.stderr)
    os.makedirs(os.path.join(root, "Levels"), exist_ok=True)
    with open(os.path.join(root, "Levels", "_0"), "w", newline="\n") as f:
        f.write("#\n".join(lines))
    print(f"levelgen: parts 0..{counts[0]}, 0..{counts[1]}, 0..{counts[2]}; {LEVELS} levels; "
          f"a random level's expected rate {random_rate:.3f}", file=sys.stderr)


if __name__ == "__main__":
    main()
