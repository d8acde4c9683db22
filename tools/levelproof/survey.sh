#!/usr/bin/env bash
# survey: plays each (level, seed) pair once with the good bot, headless and offline, and prints
# every run it loses with the part that stopped the ball, then one summary line. A long soak
# beyond the level proof's three seeds; not part of the tests.
#
#   tools/levelproof/survey.sh LEVELS SEEDS     e.g. tools/levelproof/survey.sh 0-49 4-30
#
# LEVELS and SEEDS are a number, a range A-B, or a comma list of either. The binary is
# $QUIFFLE (default: build/quiffle); $JOBS runs in parallel (default 4: the machine is shared);
# $ROUNDS plays every pair that many times (default 1; a headless run replays exactly, so more
# rounds only check that it still does). The games are played by tools/survey/play.sh.
set -euo pipefail

[[ $# -eq 2 ]] || { echo "usage: $0 LEVELS SEEDS   (each a number, A-B, or a comma list; e.g. 0-49 1-30)" >&2; exit 2; }
play=$(cd "$(dirname "${BASH_SOURCE[0]}")/../survey" && pwd)/play.sh

results=$(mktemp "${TMPDIR:-/tmp}/proof.XXXXXX")
trap 'rm -f "$results"' EXIT
for round in $(seq "${ROUNDS:-1}"); do
  "$play" good "$1" "$2" >>"$results"
done

sort -n -k2,2 -k3,3 "$results" | awk '
  {
    runs++
    level = $2; seed = $3; $1 = $2 = $3 = ""; line = $0
    if (line ~ /"result":"complete"/) next
    cause = "?"; progress = "?"
    if (match(line, /"cause":"[^"]*"/)) cause = substr(line, RSTART + 9, RLENGTH - 10)
    if (match(line, /"progress":[0-9]+/)) progress = substr(line, RSTART + 11, RLENGTH - 11)
    if (line ~ /"result":"lose"/) {
      printf "level %d seed %d: lost at %s%%, cause %s\n", level, seed, progress, cause
    } else {
      printf "level %d seed %d: no finished run\n", level, seed
    }
    losses++
  }
  END { printf "survey: %d runs, %d completed, %d lost\n", runs, runs - losses, losses; exit losses > 0 }'
