#!/usr/bin/env bash
# Usage: run_demo.sh BUILD FOLDER
# Runs the demonstration off screen with the program of the build folder
# BUILD, in FOLDER (made anew): the sample data that the build made
# (BUILD/bin/demo-data), demo.orvs and a settings folder of its own, away
# from the user's. The program's output goes to FOLDER/demo.log; the lines
# in which the stages say what they did are printed. Exits as the program.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "$1" && pwd)"
folder="$2"

rm -rf "$folder"
mkdir -p "$folder/settings" "$folder/export"
cp "$build"/bin/demo-data/* "$here/demo.orvs" "$folder/"
cp "$here/orvantix.ini" "$folder/settings/"
cd "$folder"
# The image database's folders are named relative to where the program runs;
# the PDF printer writes into the folder TMPDIR names.
status=0
ORVANTIX_HOME="$PWD/settings" TMPDIR="$PWD" "$build/bin/orvantix" --offscreen --script demo.orvs > demo.log 2> demo.err || status=$?
grep '^stage ' demo.log || true
if [ "$status" -ne 0 ]; then
  tail -n 5 demo.log demo.err >&2
fi
exit "$status"
