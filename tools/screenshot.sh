#!/bin/sh
# Takes the README's picture of the window: runs build/bin/travesa on a
# virtual X screen (Xvfb) with the demo's legacy file, so the legacy tab is
# filled in, and cuts the window out of the screen.
#
#   tools/screenshot.sh [BUILD] [OUT.png]
set -eu

build=${1:-build}
out=${2:-docs/travesa-window.png}
work=$(mktemp -d "${TMPDIR:-/tmp}/travesa-shot-XXXXXX")
cleanup() {
  [ -n "${window:-}" ] && kill "$window" 2>/dev/null || true
  [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# The window is centred on an 800x600 screen and has no frame without a
# window manager: its 534x351 client area is all there is to cut out.
# -displayfd: Xvfb takes the first free display and writes its number once
# it accepts clients.
Xvfb -displayfd 3 -screen 0 800x600x24 -fbdir "$work" -nolisten tcp 3>"$work/display" &
xvfb=$!
"$build/bin/make_samples" "$work/muestras" > /dev/null
mkdir -p "$work/run" && chmod 700 "$work/run"
while [ ! -s "$work/display" ]; do
  kill -0 "$xvfb" 2>/dev/null || { echo "Xvfb no arrancó" >&2; exit 1; }
  sleep 0.1
done
display=:$(head -n 1 "$work/display")
DISPLAY=$display QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$work/run" TRAVESA_HOME="$work/home" \
  "$build/bin/travesa" "$work/muestras/Tambo.yaq" &
window=$!
sleep 3
mkdir -p "$(dirname "$out")"
python3 "$(dirname "$0")/xwd_to_png.py" "$work/Xvfb_screen0" 133 124 534 351 "$out"
echo "$out"
