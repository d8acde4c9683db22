#!/usr/bin/env bash
# Installs every Debian package that building, testing and running Quiffle needs; installs
# nothing that is already there. Needs root (or sudo) only when something is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev libepoxy-dev libgles-dev libegl-dev libbullet-dev libmpg123-dev libkissfft-dev
  libcurl4-openssl-dev libsqlite3-dev sqlite3 nlohmann-json3-dev libspdlog-dev libfmt-dev
  libstb-dev libfreetype-dev libcli11-dev libglm-dev
  clang libclang-rt-14-dev lld
  libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev
  aubio-tools lame sox
  libsystemd-dev libdbus-1-dev dbus-daemon
  xvfb xauth libgl1-mesa-dri mesa-utils fonts-dejavu-core
  dpkg-dev file desktop-file-utils appstream python3
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "setup: installing ${missing[*]}" >&2
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
