#!/usr/bin/env bash
# take: the README's screenshots, taken from the game itself in a window under Xvfb: what a new
# player sees in the first minutes. Each shot is one fresh start driven by a script through the
# real input, so they can be taken again whenever a screen changes. Not part of the tests (the
# contrast test in tests/app/contrast reads the same screens).
#
#   tools/docshots/take.sh [OUT_DIR]          (default: docs/)
#
# The binary is $QUIFFLE (default: build/quiffle). Needs xvfb-run.
set -euo pipefail
cd "$(dirname "$0")/../.."
out=${1:-docs}
game=${QUIFFLE:-build/quiffle}
[[ -x $game ]] || { echo "no game at $game: build first (cmake --build build)" >&2; exit 2; }
command -v xvfb-run >/dev/null || { echo "xvfb-run is needed (scripts/setup.sh installs it)" >&2; exit 2; }
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

to_prepare='until MENU
tap menu.play
until PREPARE
wait 1.2'
# Level 0 puts an enemy in the lane: a ball left alone loses, any drag clears it.
to_loss="$to_prepare
tap track.touch
until GAME
until LOSE 30"

# shot NAME OPTIONS STEPS: one fresh start; the window is saved after the last step.
shot() {
  local name=$1 options=$2 steps=$3
  local dir="$work/$name"
  mkdir -p "$dir"
  printf '%s\nscreenshot %s\n' "$steps" "$dir/shot.png" >"$dir/script.txt"
  # shellcheck disable=SC2086
  if ! QUIFFLE_MSAA=4 LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 540x960x24" \
    "$game" --window 540x960 --seed 1 --data-dir "$dir/data" --script "$dir/script.txt" $options \
    >"$dir/out.jsonl" 2>"$dir/log.txt"; then
    echo "$name: the script did not reach its screen:" >&2
    grep '"ok":false' "$dir/out.jsonl" >&2 || tail -5 "$dir/log.txt" >&2
    exit 1
  fi
  cp "$dir/shot.png" "$out/$name.png"
  echo "$out/$name.png"
}

shot loading "" "wait 0.5"
shot menu "" "until MENU
wait 1.2"
shot prepare "" "$to_prepare"
shot run "" "$to_prepare
tap track.touch
until GAME
wait 2"
shot lose "--network none" "$to_loss
wait 1.2"
shot revive "--network wifi --ads fill" "$to_loss
until REVIVE 30
wait 2.5"
shot complete "--network none" "$to_prepare
tap track.touch
until GAME
drag 250
until COMPLETE 40
wait 1.5"
