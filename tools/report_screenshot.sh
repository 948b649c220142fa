#!/bin/sh
# Takes the README's picture of the import report on a virtual X screen
# (Xvfb) of 800x600, the smallest a user is likely to have.
#
#   tools/report_screenshot.sh [BUILD] [OUT.png]
set -eu

build=${1:-build}
out=${2:-docs/import-report.png}
work=$(mktemp -d "${TMPDIR:-/tmp}/travesa-report-XXXXXX")
display=:$((90 + $$ % 100))
cleanup() {
  [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb "$display" -screen 0 800x600x24 -nolisten tcp &
xvfb=$!
sleep 1
mkdir -p "$(dirname "$out")" "$work/run" && chmod 700 "$work/run"
DISPLAY=$display QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$work/run" "$build/bin/report_picture" "$work" "$out"
