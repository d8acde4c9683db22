#!/usr/bin/env bash
# parts: measures each part alone. Every part becomes a level of its own (three copies in a row,
# through a remote "map_data"), which BOT plays under SEEDS seeds with play.sh; prints one line
# per part: "GROUP INDEX COMPLETED RUNS". tools/levelgen/part_measures.txt holds the player-like
# bot's and the idle bot's lines, which levelgen builds the map from. Not part of the tests.
#
#   tools/survey/parts.sh player 12 > player.txt
set -euo pipefail

[[ $# -eq 2 && $1 =~ ^(idle|player|good)$ && $2 =~ ^[0-9]+$ ]] || {
  echo "usage: $0 idle|player|good SEEDS" >&2
  exit 2
}
bot=$1
seeds=$2
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)

work=$(mktemp -d "${TMPDIR:-/tmp}/parts.XXXXXX")
trap 'rm -rf "$work"' EXIT

# Levels 0 to 3 run slower; the parts start at level 4, where every level runs alike.
map="1,0#1,0#1,0#1,0"
level=4
: >"$work/levels"
for group in 0 1 2; do
  count=$(find "${CONTENT:-$root/content}/Parts/$group" -name '__*' | wc -l)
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

REMOTE="$work/remote.json" "$here/play.sh" "$bot" "4-$((level - 1))" "1-$seeds" >"$work/results"

awk 'NR == FNR { part[$1] = $2 " " $3; next }
     { done[$2] += ($0 ~ /"result":"complete"/); runs[$2]++ }
     END { for (l in part) print part[l], done[l] + 0, runs[l] + 0 }' "$work/levels" "$work/results" | sort -n -k1,1 -k2,2
