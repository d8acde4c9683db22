#!/usr/bin/env bash
# play: plays each (bot, level, seed) once, headless and offline, each in a data folder of its
# own, and prints one line per run: "BOT LEVEL SEED RUN_LINE". The survey tool reads these lines.
# Not part of the tests.
#
#   tools/survey/play.sh BOTS LEVELS SEEDS > results.txt     e.g. play.sh idle,player,good 0-99 1-20
#
# BOTS is a comma list of bots (idle, player, good); LEVELS and SEEDS a number, a range A-B, or a
# comma list of either. The binary is $QUIFFLE (default: build/quiffle), the content $CONTENT
# (default: content/, best a copy, so that editing it does not change a survey under way); $JOBS games run at
# once (default 4: the machine is shared); $REMOTE, if set, is a remote-parameters file every game reads.
set -euo pipefail

usage() {
  echo "usage: $0 BOTS LEVELS SEEDS   (e.g. idle,player,good 0-99 1-20)" >&2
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

[[ $# -eq 3 ]] || usage
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
quiffle=${QUIFFLE:-$root/build/quiffle}
content=${CONTENT:-$root/content}
remote=${REMOTE:-}
[[ -z $remote || -r $remote ]] || { echo "play: cannot read the remote file $remote" >&2; exit 2; }
[[ -x $quiffle ]] || { echo "play: no quiffle binary at $quiffle (set QUIFFLE)" >&2; exit 2; }
command -v sqlite3 >/dev/null || { echo "play: needs the sqlite3 command" >&2; exit 2; }
IFS=',' read -ra bots <<<"$1"
for bot in "${bots[@]}"; do [[ $bot =~ ^(idle|player|good)$ ]] || usage; done
levels=$(expand "$2")
seeds=$(expand "$3")

work=$(mktemp -d "${TMPDIR:-/tmp}/survey.XXXXXX")
trap 'rm -rf "$work"' EXIT

# A first start makes the preferences; the level is then stored as the counter stores it. The
# single run never reaches the bots' slip (every tenth run). The game's seed mixes the level in:
# neighbouring levels often draw from like lists, and under one seed they would replay the same
# parts and the same bot, so a band of levels would count one run five times.
play() {
  local bot=$1 level=$2 seed=$3 data="$work/$1-$2-$3" line extra=()
  local game_seed=$((seed * 1000 + level))
  [[ -n $remote ]] && extra=(--remote "$remote")
  mkdir -p "$data"
  "$quiffle" --content "$content" --headless --network none --frames 1 --data-dir "$data" >/dev/null 2>&1
  sqlite3 "$data/prefs.sqlite3" "insert or replace into prefs(key,value) values('values.level',$level)"
  line=$("$quiffle" --content "$content" --headless --autoplay --bot "$bot" --runs 1 --network none --seed "$game_seed" \
    --data-dir "$data" "${extra[@]}" 2>/dev/null | grep -m1 '"event":"run"' || true)
  echo "$bot $level $seed ${line:-none}"
  rm -rf "$data"
}
export -f play
export quiffle work content remote

for bot in "${bots[@]}"; do
  for level in $levels; do
    for seed in $seeds; do echo "$bot $level $seed"; done
  done
done | xargs -P "${JOBS:-4}" -n 3 bash -c 'play "$0" "$1" "$2"'
