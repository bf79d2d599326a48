#!/usr/bin/env bash
# Refreshes the pictures in docs/screenshots/: runs the screenshot tests of the debug preset
# (they write into build/debug/doc-screenshots/, never into the checkout) and copies what they
# wrote into docs/screenshots/. The pictures taken on an X server (*_x11.png) need Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake --preset debug >/dev/null
cmake --build --preset debug --target test_screenshots test_advanced
shots=build/debug/doc-screenshots
rm -rf "$shots"
ctest --preset debug -R 'Shot'
mkdir -p docs/screenshots
cp "$shots"/*.png docs/screenshots/
echo "docs.sh: copied $(ls "$shots"/*.png | wc -l) screenshots into docs/screenshots/" >&2
