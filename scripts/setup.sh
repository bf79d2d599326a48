#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the X11 display need.
# With --bench also the peer program the benchmarks compare with (bench/idle_and_start.sh,
# bench/page_switch.sh) and the X extensions' headers the page-switch watcher builds with;
# the tests never need them.
# Safe to run again: apt skips what is already there.
set -euo pipefail
pkgs=(cmake ninja-build g++ clang libclang-rt-14-dev pkg-config
      libcairo2-dev libpango1.0-dev libfontconfig-dev fonts-dejavu-core fonts-liberation2
      libx11-dev libsqlite3-dev libssl-dev libxml2-dev nlohmann-json3-dev libpng-dev
      libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth ca-certificates
      openbox trayer xdotool)
if [ "${1:-}" = "--bench" ]; then
  pkgs+=(wpagui libxdamage-dev libxtst-dev)
fi
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO=sudo
  $SUDO apt-get update -qq || true
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
