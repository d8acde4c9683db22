#!/usr/bin/env bash
# Sets up, builds and starts the game: in a window when a display exists, else a short headless
# demo run played by the autoplay bot. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
build=${BUILD_DIR:-build}
cmake --preset default -B "$build" >/dev/null
cmake --build "$build" -j "$(nproc)" --target quiffle
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$build/quiffle" "$@"
else
  echo "play: no display found; running a headless demo (autoplay, 3 runs)" >&2
  exec "$build/quiffle" --headless --autoplay --runs 3 "$@"
fi
