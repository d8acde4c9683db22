#!/usr/bin/env bash
# Sets up, builds and makes the Debian package build/quiffle_<version>_<arch>.deb, its run-time
# dependencies worked out by dpkg-shlibdeps. Install it with `sudo apt install ./build/quiffle_*.deb`.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
build=${BUILD_DIR:-build}
cmake --preset default -B "$build" >/dev/null
cmake --build "$build" -j "$(nproc)" --target quiffle quiffle_app_icons
cd "$build"
cpack -G DEB
