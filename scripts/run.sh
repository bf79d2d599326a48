#!/usr/bin/env bash
# Sets up the machine, builds the release preset and runs the program on the default
# simulated machine (machine root: $SKYLET_MACHINE, else under $XDG_DATA_HOME). Arguments go
# to the program (e.g. -s to start in the tray only).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release --target skylet
exec ./build/release/app/skylet "$@"
