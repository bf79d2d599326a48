#!/usr/bin/env bash
# Sets up the machine, builds the release preset and runs the program on the default
# simulated machine (machine root: $SKYLET_MACHINE, else under $XDG_DATA_HOME). Arguments go
# to the program (e.g. -s to start in the tray only).
# The program shows real windows when $DISPLAY opens; otherwise it runs headless and writes a
# PNG of each window it shows into $SKYLET_SCREENSHOTS (default: build/screenshots), named after
# the window, after removing the numbered screenshots of its previous run there. A headless
# run ends with Ctrl+C.
# SKYLET_DISPLAY=headless|x11 forces the choice.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release --target skylet
export SKYLET_SCREENSHOTS="${SKYLET_SCREENSHOTS:-$PWD/build/screenshots}"
if [ -z "${DISPLAY:-}" ] && [ -z "${SKYLET_DISPLAY:-}" ]; then
  echo "run.sh: no \$DISPLAY: running headless, screenshots in $SKYLET_SCREENSHOTS (Ctrl+C ends it)" >&2
fi
exec ./build/release/app/skylet "$@"
