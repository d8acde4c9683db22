#!/usr/bin/env python3
# levelgen: writes the shipped level content, content/Parts/<g>/__<i> and content/Levels/_0,
# from the hand-drawn patterns below. Run by hand after changing a pattern, then run
# contentcheck; the generated files are committed.
import os
import sys

# One token per cell. Fields: index | beat | colour role | scale | rotate | position | move | velocity.
PALETTE = {
    ".": "",
    "f": "0",                       # friend, the level's random decoration
    "f1": "0,1",                    # friend, decoration 1
    "g": "1",                       # friend of group 1
    "h": "2,1",                     # friend of group 2
    "e": "0||1",                    # enemy
    "E": "1||1",                    # enemy of group 1
    "r": "0||2",                    # friend or enemy, drawn per object
    "R": "1,2||2",
    "by": "0,1|1|0",                # friend pulsing up
    "bx": "0,2|2|0",                # friend pulsing across
    "bxy": "1,0|3|0",               # friend pulsing both ways
    "By": "0,1|1|1",                # enemy pulsing up
    "Bxy": "1,1|3|1",               # enemy pulsing both ways
    "big": "0|0|0|2,1,2",           # large friend
    "tall": "1,2|0|1|1,2.5,1",      # tall enemy
    "wr": "1||1|2,1,1||0.5,0,0",    # two-cell enemy, this cell and the next
    "wl": "1||1|2,1,1||-0.5,0,0",   # two-cell enemy, this cell and the one before
    "rot": "1,1||1||0,45,0",        # turned enemy
    "grp": "2,1,0,1||1||0,30,0",    # turned enemy group
    "grpf": "2,2,0,0|4|0",          # friend group, not turned as a whole
    "mv": "1,3|1|1||||1,0,0|1.5,0,0",           # enemy patrolling one cell each side
    "mvs": "1,3|2|1||0,1,0||0.8,0,0|1.2,0,0",   # spinning patroller
    "mz": "1,3||1||||0,0,1|0,0,1.2",            # enemy patrolling along the track
    "S3": "3,1||1",                 # bar of three
    "S4": "4,2|1|1",                # column of three, pulsing up
    "S5": "5,-1,-1",                # square of friends from the fixed pool
    "S6": "6||2",                   # diagonal, drawn roles
    "S7": "7,1|3|1|0.8,0.8,0.8",    # small chevron, pulsing
    "S3f": "3,0,2|2|0",             # bar of friends, variant 2
}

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


def part_text(rows):
    return "\n".join(";".join(PALETTE[t] for t in row) for row in rows)


def parts_of(patterns):
    # Each pattern, then its mirror image: easy to hard in pattern order.
    for pattern in patterns:
        rows = [tokens(r) for r in pattern]
        yield rows
        yield [mirrored(r) for r in rows]


def draw(count, lo, hi):
    return f"{count},{lo},{max(lo, hi)}"


def level_description(j, counts):
    # Ranges slide up the groups as the level number grows; every fifth level picks from a
    # hand-chosen list, and the last levels also draw from a whole group.
    g0lo = min(counts[0] - 6, j // 2)
    first = [draw(2 + j // 20, g0lo, g0lo + 6)]
    if j >= 3:
        g1lo = min(counts[1] - 6, (j - 3) * (counts[1] - 6) // 46)
        first.append(draw(1 + j // 12, g1lo, g1lo + 6))
    sections = ["|".join(first)]
    if j >= 10:
        second = [draw(1, g0lo, counts[0])]
        if j % 5 == 0:
            picks = "-".join(str(min(counts[1], (j - 10) * counts[1] // 40 + k)) for k in (0, 2, 4))
            second.append(f"{1 + j // 25},{picks}")
        elif j >= 45:
            second.append("1")
        else:
            g1lo = min(counts[1] - 4, (j - 10) * (counts[1] - 4) // 40)
            second.append(draw(1 + j // 20, g1lo, g1lo + 4))
        if j >= 20:
            g2lo = min(counts[2] - 2, (j - 20) * (counts[2] - 2) // 29)
            second.append(draw(1 + (j - 20) // 15, g2lo, g2lo + 2))
        sections.append("|".join(second))
    return ";".join(sections)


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
                f.write(part_text(rows))
        counts.append(len(generated) - 1)
    os.makedirs(os.path.join(root, "Levels"), exist_ok=True)
    with open(os.path.join(root, "Levels", "_0"), "w", newline="\n") as f:
        f.write("#\n".join(level_description(j, counts) for j in range(50)))
    print(f"levelgen: parts 0..{counts[0]}, 0..{counts[1]}, 0..{counts[2]}; 50 levels", file=sys.stderr)


if __name__ == "__main__":
    main()
