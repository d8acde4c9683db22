#!/usr/bin/env bash
# survey: plays each (level, seed) pair once with the good bot, headless and offline, and prints
# every run it loses with the part that stopped the ball, then one summary line. A long soak
# beyond the level proof's three seeds; not part of the tests.
#
#   tools/levelproof/survey.sh LEVELS SEEDS     e.g. tools/levelproof/survey.sh 0-49 4-30
#
# LEVELS and SEEDS are a number, a range A-B, or a comma list of either. The binary is
# $QUIFFLE (default: build/quiffle); $JOBS runs in parallel (default: every core); $ROUNDS
# plays every pair that many times (default 1; a headless run replays exactly, so more rounds
# only check that it still does).
set -euo pipefail

usage() {
  echo "usage: $0 LEVELS SEEDS   (each a number, A-B, or a comma list; e.g. 0-49 1-30)" >&2
  exit 2
}

expand() {
  local item
  IFS=',' read -ra items <<<"$1"
  for item in "${items[@]}"; do
    if [[ $item =~ ^([0-9]+)-([0-9]+)$ ]]; then
      seq "${BASH_REMATCH[1]}" "${BASH_REMATCH[2]}"
    elif [[ $item =~ ^[0-9]+$ ]]; then
      echo "$item"
    else
      usage
    fi
  done
}

[[ $# -eq 2 ]] || usage
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
quiffle=${QUIFFLE:-$root/build/quiffle}
[[ -x $quiffle ]] || { echo "survey: no quiffle binary at $quiffle (set QUIFFLE)" >&2; exit 2; }
command -v sqlite3 >/dev/null || { echo "survey: needs the sqlite3 command" >&2; exit 2; }
levels=$(expand "$1")
seeds=$(expand "$2")

work=$(mktemp -d "${TMPDIR:-/tmp}/survey.XXXXXX")
trap 'rm -rf "$work"' EXIT

# One run in a data folder of its own: a first start makes the preferences, the level is stored
# as an integer (as the counter stores it), and the single run never reaches the bot's slip.
play() {
  local level=$1 seed=$2 data="$work/$1-$2-$3" line
  mkdir -p "$data"
  "$quiffle" --headless --network none --frames 1 --data-dir "$data" >/dev/null 2>&1
  sqlite3 "$data/prefs.sqlite3" \
    "insert or replace into prefs(key,value) values('values.level',$level)"
  line=$("$quiffle" --headless --autoplay --runs 1 --network none --seed "$seed" --data-dir "$data" \
    2>/dev/null | grep -m1 '"event":"run"' || true)
  echo "$level $seed ${line:-none}"
  rm -rf "$data"
}
export -f play
export quiffle work

for round in $(seq "${ROUNDS:-1}"); do
  for level in $levels; do
    for seed in $seeds; do echo "$level $seed $round"; done
  done
done | xargs -P "${JOBS:-$(nproc)}" -n 3 bash -c 'play "$0" "$1" "$2"' >"$work/results"

sort -n -k1,1 -k2,2 "$work/results" | awk '
  {
    runs++
    level = $1; seed = $2; $1 = $2 = ""; line = $0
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
