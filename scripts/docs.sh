#!/usr/bin/env bash
# Refreshes the pictures in docs/: runs the screenshot tests of the debug preset and the tour
# of the whole program (they write into build/debug/doc-screenshots/, never into the checkout)
# and copies what they wrote into docs/screenshots/ and, the tour's steps with their captions
# (captions.txt, captions_x11.txt: file and one line each), into docs/tour/. The pictures
# taken on an X server (*_x11.png) need Xvfb; the tour's also openbox and trayer.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake --preset debug >/dev/null
cmake --build --preset debug --target test_screenshots test_advanced test_tour
shots=build/debug/doc-screenshots
rm -rf "$shots"
ctest --preset debug -R 'Shot|Displays/Tour\.'
mkdir -p docs/screenshots
cp "$shots"/*.png docs/screenshots/
echo "docs.sh: copied $(ls "$shots"/*.png | wc -l) screenshots into docs/screenshots/" >&2
# The tour's folder holds only this run's steps: a step that went is not left behind.
rm -rf docs/tour
mkdir -p docs/tour
cp "$shots"/tour/*.png "$shots"/tour/captions*.txt docs/tour/
echo "docs.sh: copied $(ls "$shots"/tour/*.png | wc -l) tour pictures into docs/tour/" >&2
