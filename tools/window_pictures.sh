#!/bin/sh
# Takes the README's pictures of the window (each tab, the question before
# replacing a file, the import report) on a virtual X screen (Xvfb) of
# 800x600, the smallest a user is likely to have. Xvfb picks a free display
# itself, so a desktop or another run on this machine is never disturbed.
#
#   tools/window_pictures.sh [BUILD] [OUT_FOLDER]
set -eu

build=${1:-build}
out=${2:-docs}
work=$(mktemp -d "${TMPDIR:-/tmp}/travesa-pictures-XXXXXX")
cleanup() {
  [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# -displayfd: Xvfb takes the first free display and writes its number
# once it accepts clients, so no wait is guessed.
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$work/display" &
xvfb=$!
while [ ! -s "$work/display" ]; do
  kill -0 "$xvfb" 2>/dev/null || { echo "Xvfb no arrancó" >&2; exit 1; }
  sleep 0.1
done
display=:$(head -n 1 "$work/display")
mkdir -p "$out" "$work/run" && chmod 700 "$work/run"
DISPLAY=$display QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$work/run" "$build/bin/window_pictures" "$work" "$out"
