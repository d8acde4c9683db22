#!/usr/bin/env bash
# parts: measures each part alone. Every part becomes a level of its own (three copies in a row,
# through a remote "map_data"), which BOT plays under SEEDS seeds; prints one line per part:
# "GROUP INDEX COMPLETED RUNS". tools/levelgen/part_measures.txt holds the player-like bot's
# and the idle bot's lines, which levelgen builds the map from. Not part of the tests.
#
#   tools/survey/parts.sh player 12 > player.txt
set -euo pipefail

[[ $# -eq 2 && $1 =~ ^(idle|player|good)$ && $2 =~ ^[0-9]+$ ]] || {
  echo "usage: $0 idle|player|good SEEDS" >&2
  exit 2
}
bot=$1
seeds=$2
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
quiffle=${QUIFFLE:-$root/build/quiffle}
[[ -x $quiffle ]] || { echo "parts: no quiffle binary at $quiffle (set QUIFFLE)" >&2; exit 2; }
command -v sqlite3 >/dev/null || { echo "parts: needs the sqlite3 command" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/parts.XXXXXX")
trap 'rm -rf "$work"' EXIT

# Levels 0 to 3 run slower; the parts start at level 4, where every level runs alike.
map="1,0#1,0#1,0#1,0"
level=4
: >"$work/levels"
for group in 0 1 2; do
  count=$(find "$root/content/Parts/$group" -name '__*' | wc -l)
  for ((i = 0; i < count; i++)); do
    case $group in
      0) draw="3,$i" ;;
      1) draw="|3,$i" ;;
      2) draw="||3,$i" ;;
    esac
    map+="#$draw"
    echo "$level $group $i" >>"$work/levels"
    level=$((level + 1))
  done
done
printf '{"map_data":"%s"}' "$map" >"$work/remote.json"

play() {
  local level=$1 seed=$2 data="$work/$1-$2" line
  mkdir -p "$data"
  "$quiffle" --content "$root/content" --headless --network none --frames 1 --data-dir "$data" >/dev/null 2>&1
  sqlite3 "$data/prefs.sqlite3" "insert or replace into prefs(key,value) values('values.level',$level)"
  line=$("$quiffle" --content "$root/content" --headless --autoplay --bot "$bot" --runs 1 --network none \
    --seed "$seed" --data-dir "$data" --remote "$work/remote.json" 2>/dev/null | grep -m1 '"event":"run"' || true)
  [[ $line == *'"result":"complete"'* ]] && echo "$level 1" || echo "$level 0"
  rm -rf "$data"
}
export -f play
export quiffle work root bot

while read -r level _ _; do
  for seed in $(seq "$seeds"); do echo "$level $seed"; done
done <"$work/levels" | xargs -P "${JOBS:-4}" -n 2 bash -c 'play "$0" "$1"' >"$work/results"

awk 'NR == FNR { part[$1] = $2 " " $3; next } { done[$1] += $2; runs[$1]++ }
     END { for (l in part) print part[l], done[l] + 0, runs[l] + 0 }' "$work/levels" "$work/results" | sort -n -k1,1 -k2,2
