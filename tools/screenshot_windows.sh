#!/bin/sh
# Takes the README's pictures of the Windows window: runs travesa.exe of the
# Windows build under Wine on a virtual X screen (Xvfb) with the demo's
# legacy file, so the legacy tab is filled in, and cuts the window, with
# the frame Wine draws for it, out of the screen (OUT.png); then shows the
# Mixit and the update tab by their Alt keys, as a user would, and takes
# each beside it (window-windows-mixit.png, window-windows-update.png).
# A second run imports a legacy file that names nutrients it does not
# hold, by Alt+I, and takes the import report (window-windows-report.png),
# then imports it again, and takes the question before its database is
# replaced (window-windows-replace-question.png).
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

"$build/bin/make_samples" "$work/muestras" --con-faltantes > /dev/null
tools=$(dirname "$0")

# The place of the first window whose caption starts with $1, as
# "x y width height"; empty while there is none.
place_of() {
  xwininfo -root -tree 2>/dev/null | grep "\"$1" | head -n 1 |
    sed -n 's/.* \([0-9]*\)x\([0-9]*\)+-*[0-9]*+-*[0-9]*  +\([0-9]*\)+\([0-9]*\).*/\3 \4 \1 \2/p'
}
# Waits for such a window (up to a minute) and sets $geometry to its place.
wait_for() {
  geometry=
  for _ in $(seq 60); do
    geometry=$(place_of "$1")
    [ -n "$geometry" ] && return 0
    sleep 1
  done
  echo "no window \"$1\" showed" >&2
  exit 1
}
# Types $2... with the pointer over the centre of the place $1.
keys_at() {
  # shellcheck disable=SC2086  # x y width height
  set -- $1 "$@"
  x=$(($1 + $3 / 2)) y=$(($2 + $4 / 2))
  shift 5
  python3 "$tools/x_keys.py" "$x" "$y" "$@"
}
# Takes the place $1 once Wine has drawn what changed.
take() {
  sleep 2
  # shellcheck disable=SC2086
  python3 "$tools/xwd_to_png.py" "$work/Xvfb_screen0" $1 "$2"
  echo "$2"
}
# Starts travesa.exe with the legacy file $1 and waits for its window.
start_window() {
  TRAVESA_HOME="$work/home" "$wine" "$win_build/bin/travesa.exe" "Z:$(echo "$work/muestras/$1" | tr / '\\')" &
  window=$!
  wait_for "Travesa para Quorel v"
  main=$geometry
}

mkdir -p "$(dirname "$out")"
pictures=$(dirname "$out")
start_window Tambo.yaq
take "$main" "$out"
keys_at "$main" alt+m
take "$main" "$pictures/window-windows-mixit.png"
keys_at "$main" alt+a
take "$main" "$pictures/window-windows-update.png"
kill "$window" 2>/dev/null || true
"$(dirname "$wine")/wineserver" -k 2>/dev/null || true
"$(dirname "$wine")/wineserver" --wait 2>/dev/null || true

start_window Tambo2.yaq
keys_at "$main" alt+i
# The box that says the file was imported may come before the report.
for _ in $(seq 60); do
  [ -n "$(place_of "Resumen de la importaci")" ] && break
  box=$(place_of "Informaci")
  [ -n "$box" ] && keys_at "$box" Return
  sleep 1
done
wait_for "Resumen de la importaci"
take "$geometry" "$pictures/window-windows-report.png"
keys_at "$geometry" Return
for _ in $(seq 10); do
  [ -z "$(place_of "Resumen de la importaci")" ] && break
  sleep 1
done
box=$(place_of "Informaci")
[ -n "$box" ] && keys_at "$box" Return
sleep 1
# The same file again: its database is there now, and the window asks.
keys_at "$main" alt+i
wait_for "Confirmaci"
take "$geometry" "$pictures/window-windows-replace-question.png"
