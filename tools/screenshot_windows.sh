#!/bin/sh
# Takes the README's pictures of the Windows window: runs travesa.exe of the
# Windows build under Wine on a virtual X screen (Xvfb) with the demo's
# legacy file, so the legacy tab is filled in, and cuts the window, with
# the frame Wine draws for it, out of the screen (OUT.png); then shows the
# Mixit and the update tab by their Alt keys, as a user would, and takes
# each beside it (window-windows-mixit.png, window-windows-update.png).
#
#   tools/screenshot_windows.sh [BUILD] [WINDOWS_BUILD] [OUT.png]
#
# BUILD (default build) provides make_samples; WINDOWS_BUILD (default
# build-win) travesa.exe. The picture gets a Wine prefix of its own, made
# for it in a scratch folder (the test prefix belongs to the user the tests
# run as), in which Wine draws the frames itself, and a display Xvfb finds
# free.
set -eu

build=${1:-build}
win_build=${2:-build-win}
out=${3:-docs/travesa-window-windows.png}
wine=${WINE:-/usr/lib/wine/wine64}
work=$(mktemp -d "${TMPDIR:-/tmp}/travesa-winshot-XXXXXX")
display=
WINEPREFIX=$work/wine-prefix
WINEDEBUG=-all
WINEDLLOVERRIDES="mscoree,mshtml="
export WINEPREFIX WINEDEBUG WINEDLLOVERRIDES
cleanup() {
  [ -n "${window:-}" ] && kill "$window" 2>/dev/null || true
  [ -n "$display" ] && DISPLAY=$display "$(dirname "$wine")/wineserver" -k 2>/dev/null || true
  [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# Xvfb writes the number of the display it took, once it is ready.
Xvfb -displayfd 3 -screen 0 800x600x24 -fbdir "$work" -nolisten tcp -nocursor 3> "$work/display" &
xvfb=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
display=:$(head -n 1 "$work/display")
export DISPLAY=$display
"$wine" wineboot --init > /dev/null 2>&1
# Without a window manager Wine draws each window's caption and border.
"$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /d N /f > /dev/null 2>&1
"$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f > /dev/null 2>&1
"$(dirname "$wine")/wineserver" --wait

"$build/bin/make_samples" "$work/muestras" > /dev/null
TRAVESA_HOME="$work/home" "$wine" "$win_build/bin/travesa.exe" "Z:$(echo "$work/muestras/Tambo.yaq" | tr / '\\')" &
window=$!
# The window, once it shows its version caption: its place on the screen.
geometry=
for _ in $(seq 60); do
  geometry=$(xwininfo -root -tree 2>/dev/null | grep '"Travesa para Quorel v' | head -n 1 |
             sed -n 's/.* \([0-9]*\)x\([0-9]*\)+-*[0-9]*+-*[0-9]*  +\([0-9]*\)+\([0-9]*\).*/\3 \4 \1 \2/p')
  [ -n "$geometry" ] && break
  sleep 1
done
[ -n "$geometry" ] || { echo "the window did not show" >&2; exit 1; }
tools=$(dirname "$0")
# shellcheck disable=SC2086  # x y width height
set -- $geometry
centre_x=$(($1 + $3 / 2))
centre_y=$(($2 + $4 / 2))
# Once Wine has drawn what changed.
take() {
  sleep 2
  # shellcheck disable=SC2086
  python3 "$tools/xwd_to_png.py" "$work/Xvfb_screen0" $geometry "$1"
  echo "$1"
}
mkdir -p "$(dirname "$out")"
take "$out"
python3 "$tools/x_keys.py" "$centre_x" "$centre_y" alt+m
take "$(dirname "$out")/window-windows-mixit.png"
python3 "$tools/x_keys.py" "$centre_x" "$centre_y" alt+a
take "$(dirname "$out")/window-windows-update.png"
