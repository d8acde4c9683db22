#!/usr/bin/env python3
# levelgen: writes the shipped level content, content/Parts/<g>/__<i> and content/Levels/_0,
# from the hand-drawn patterns below. Run by hand after changing a pattern, then run
# contentcheck; the generated files are committed.
import math
import os
import sys

# One token per cell. Fields: index | beat | colour role | scale | rotate | position | move | velocity.
# Most blocks react to the beat, so the song shows on the track. Enemies only ever pulse upwards
# (SCALE_Y): a pulse across would narrow the gaps a part leaves. Friends pulse as their part's
# style says (STYLE below), since the ball may push them anyway.
PALETTE = {
    ".": "",
    "f": "0|{s}",                   # friend, the level's random decoration
    "f1": "0,1|{s}",                # friend, decoration 1
    "g": "1|{s}",                   # friend of group 1
    "h": "2,1|{s}",                 # friend of group 2
    "e": "0|1|1",                   # enemy
    "E": "1|1|1",                   # enemy of group 1
    "r": "0|1|2",                   # friend or enemy, drawn per object
    "R": "1,2|1|2",
    "by": "0,1|1|0",                # friend pulsing up
    "bx": "0,2|2|0",                # friend pulsing across
    "bxy": "1,0|3|0",               # friend pulsing both ways
    "By": "0,1|1|1",                # enemy pulsing up
    "Bxy": "1,1|3|1",               # enemy pulsing both ways
    "big": "0|{s}|0|2,1,2",         # large friend
    "tall": "1,2|1|1|1,2.5,1",      # tall enemy
    "wr": "1|1|1|2,1,1||0.5,0,0",   # two-cell enemy, this cell and the next
    "wl": "1|1|1|2,1,1||-0.5,0,0",  # two-cell enemy, this cell and the one before
    "rot": "1,1|1|1||0,45,0",       # turned enemy
    "grp": "2,1,0,1||1||0,30,0",    # turned enemy group
    "grpf": "2,2,0,0|4|0",          # friend group, not turned as a whole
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
    ["E E E E E . . .", ". . . . . . . .", ". . . E E E E E", ". . . . . . . .", "E E E E E . . ."],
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
    ["E . . . . . . E", "E E . . . . E E", ". . . . . . . .", "E E E . . E E E", "E E E . . E E E"],
    [". mv . . . . . .", ". . . . . . . .", ". . . . mv . . .", ". . . . . . . .", ". mv . . . . mv ."],
    ["E E E E E E . .", ". . . . . . . .", ". . E E E E E E", ". . . . . . . .", "E E E E E E . ."],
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
# expected completion follows TARGET, from the parts' measured pass rates (part_measures.txt).
LEVELS = 100
FIRST_PARTS = 3            # parts of level 1
RANDOM_GROUP_COUNTS = (25, 35, 11)  # "part_count": what a random level draws from
TEACH_FRIENDS = (26, 27)   # group 0: friends to push
TEACH_ENEMY = 29           # group 0: one enemy in the ball's lane
# Parts that end a run that never steers (an enemy in the ball's starting lane) and that a
# player passes: every level from 2 on starts with one, so the idle bot loses from level 2.
GATES = {0: (4, 5)}
# Parts play harder in a level than alone: the next part's first row follows two rows after a
# part's last, and a long level tires the bot's luck. Measured on surveyed levels, a part's
# failure in a level counts about this many times its failure alone.
CALIBRATION = 3.0
# Parts the map leaves out: with enemies that a shoved block can move, the good bot sometimes
# pushes one of these drawn-role rows into its own way at the end of a long level. Random levels
# still draw them.
LEFT_OUT = {(1, 10), (1, 11)}
ENEMY_TOKENS = {"e": 1, "E": 1, "r": 0.5, "R": 0.5, "By": 1, "Bxy": 1, "tall": 1, "wr": 2, "wl": 2,
                "rot": 1, "grp": 3, "mv": 1, "mvs": 1, "mz": 1, "S3": 3, "S4": 3, "S6": 1.5, "S7": 3}


def read_measures(path, enemy_counts, mover_counts):
    measures = {}
    with open(path) as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            g, i, done, runs, idle_done, idle_runs = (int(v) for v in line.split())
            # Each run played the part three times; a small prior keeps an unbeaten part short
            # of certain (levels of unbeaten parts lose about one run in a hundred per part).
            per_run = (done + 0.25) / (runs + 0.5)
            # Unbeaten parts are not all alike: each enemy is one more chance to slip.
            # A patrol meets the ball at any point of its way in a level; three copies in a row
            # met it at few: alone, a part with patrols looked easier than it plays.
            measures[(g, i)] = (per_run ** (1 / 3) * (1 - 0.002 * enemy_counts.get((g, i), 0))
                                * (1 - 0.03 * mover_counts.get((g, i), 0)))
    return measures


def enemies_of(rows):
    return sum(ENEMY_TOKENS.get(t, 0) for row in rows for t in row)


def target(level):
    # About 95% at levels 0-4, 50% at 45-49, then on down to what a random level gives.
    if level <= 4:
        return 0.95
    if level <= 47:
        return 0.95 - 0.45 * (level - 4) / 43
    return None  # filled in by main() once the random levels' rate is known


def random_level_rate(measures, trials=4000):
    import random
    rng = random.Random(7)
    total = 0.0
    for _ in range(trials):
        rate = 1.0
        counts = (1, rng.randint(4, 6), rng.randint(0, 2))
        for _segment in range(5):
            for g, n in enumerate(counts):
                for _ in range(n):
                    rate *= measures.get((g, rng.randint(0, RANDOM_GROUP_COUNTS[g])), 0.0)
        total += rate
    return total / trials


def part_count(level):
    # From FIRST_PARTS to a random level's 35 by level 99: length grows with the level.
    return round(FIRST_PARTS + (level - 1) * (35 - FIRST_PARTS) / (LEVELS - 2))


def candidates(order, size):
    by_group = {}
    for g, i in order[:size]:
        by_group.setdefault(g, []).append(i)
    return by_group


def expected(pool, measures, n):
    mean = sum(measures[p] for p in pool) / len(pool)
    return mean ** (n * CALIBRATION)


def pool_size(level, total):
    # The pool of parts grows steadily from the easiest few to every part by level 99, so the
    # parts' density and tricks only grow.
    return min(total, 4 + round((level - 1) * (total - 4) / (LEVELS - 2)))


def describe(level, order, measures, goal):
    """The level's description and its expected completion for the player-like bot."""
    if level == 0:
        describe.last_size = 0
    if level == 0:
        friends = "-".join(str(i) for i in TEACH_FRIENDS)
        return f"1,{friends};1,{TEACH_ENEMY}", 1.0, 2
    gate_rate = min(measures[(0, i)] for i in GATES[0]) if level >= 2 else 1.0
    size = max(pool_size(level, len(order)), describe.last_size)
    longest = part_count(level)
    # As many parts as the goal allows, up to the level's length: past that the pool reaches
    # further into harder parts instead.
    while True:
        mean = sum(measures[p] for p in order[:size]) / size
        rest = round(math.log(goal / gate_rate) / math.log(mean) / CALIBRATION) if mean < 1 else longest
        if rest <= longest or size >= len(order):
            break
        size += 1
    rest = max(2, min(rest, longest))
    describe.last_size = size
    pool = candidates(order, size)
    sections = []
    if level >= 2:
        sections.append("1," + "-".join(str(i) for i in GATES[0]))
    groups = sorted(pool)
    share = {g: len(pool[g]) / size for g in groups}
    counts = {g: round(rest * share[g]) for g in groups}
    while sum(counts.values()) < rest:
        counts[max(groups, key=lambda g: share[g] * rest - counts[g])] += 1
    while sum(counts.values()) > rest:
        counts[max(groups, key=lambda g: counts[g] - share[g] * rest)] -= 1
    # Up to five sections, like a random level, each drawing from every group of the pool in turn.
    section_count = min(5, max(1, rest // 3))
    for k in range(section_count):
        specs = ["", "", ""]
        for g in groups:
            take = counts[g] // section_count + (1 if k < counts[g] % section_count else 0)
            if take:
                specs[g] = f"{take}," + "-".join(str(i) for i in pool[g])
        sections.append("|".join(specs).rstrip("|"))
    return ";".join(sections), gate_rate * mean ** (rest * CALIBRATION), rest + (1 if level >= 2 else 0)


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
    enemy_counts, mover_counts = {}, {}
    for group, patterns in enumerate([GROUP0, GROUP1, GROUP2]):
        for index, rows in enumerate(parts_of(patterns)):
            enemy_counts[(group, index)] = enemies_of(rows)
            mover_counts[(group, index)] = sum(t in ("mv", "mvs", "mz") for row in rows for t in row)
    measures = read_measures(os.path.join(os.path.dirname(os.path.abspath(__file__)), "part_measures.txt"),
                             enemy_counts, mover_counts)
    # Easiest first; among parts as easy, the emptier first, so density only grows.
    usable = [p for p in measures
              if (p[1] not in (TEACH_FRIENDS + (TEACH_ENEMY,)) or p[0] != 0) and p not in LEFT_OUT]
    order = sorted(usable, key=lambda p: (-round(measures[p], 3), enemy_counts[p], p))
    random_rate = random_level_rate(measures)
    lines = []
    for level in range(LEVELS):
        goal = target(level)
        if goal is None:
            goal = 0.50 + (random_rate - 0.50) * (level - 47) / (LEVELS - 47)
        text, rate, parts = describe(level, order, measures, goal)
        lines.append(text)
        print(f"level {level:3d}: {parts:2d} parts, aim {goal:.2f}, expected {rate:.2f}", file=sys.stderr)
    os.makedirs(os.path.join(root, "Levels"), exist_ok=True)
    with open(os.path.join(root, "Levels", "_0"), "w", newline="\n") as f:
        f.write("#\n".join(lines))
    print(f"levelgen: parts 0..{counts[0]}, 0..{counts[1]}, 0..{counts[2]}; {LEVELS} levels; "
          f"a random level's expected rate {random_rate:.3f}", file=sys.stderr)


if __name__ == "__main__":
    main()
