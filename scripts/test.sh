#!/usr/bin/env bash
# Sets up the machine, builds the debug preset (AddressSanitizer and UndefinedBehaviorSanitizer)
# and runs every test. Extra arguments go to ctest (e.g. -R Registry).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake --preset debug >/dev/null
cmake --build --preset debug
ctest --preset debug "$@"
