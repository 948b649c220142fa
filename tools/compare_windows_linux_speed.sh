#!/bin/sh
# Times the Linux travesa-cli and the Windows one (under Wine) on the same
# cores: an import of generated legacy files of each size (200 values per
# ingredient), and the pack and the unpack of what a Linux import of the
# same file made, its tables and its database file. Prints each build's seconds and the Windows/Linux ratio,
# min/median/max over the runs; the builds take turns within each run, so
# both see the same load on the machine. It builds nothing (after make and
# make windows). It ends the prefix's Wine server when done: not beside make
# test-windows, which runs on the same prefix.
#
#   tools/compare_windows_linux_speed.sh [BUILD] [WINDOWS_BUILD]
#     WINDOWS_CLI=...  the Windows program (default: the one make windows strips)
#     CORES=12,13  the cores both builds and the Wine server run on (default 0,1)
#     RUNS=3       runs of each step (default 3)
#     SIZES="500 5000 12000"  ingredients of each generated file (the default; 12,000
#       ingredients fill "Val.DB" to 2.4 M of the 2.65 M rows it takes)
set -eu

build=${1:-build}
windows_build=${2:-build-win}
cores=${CORES:-0,1}
runs=${RUNS:-3}
sizes=${SIZES:-500 5000 12000}

build=$(cd "$build" && pwd)
windows_build=$(cd "$windows_build" && pwd)
cli="$build/bin/travesa-cli"
# The Windows program as it is handed out, without its debugging
# information: Wine's loader reads the 100 MB of it in bin/ at every start.
windows_cli_exe=${WINDOWS_CLI:-$(ls "$windows_build"/dist/travesa-*-win64/travesa-cli.exe 2>/dev/null | head -n 1)}
for program in "$cli" "${windows_cli_exe:-travesa-cli.exe}" "$build/bin/make_samples"; do
  [ -e "$program" ] || { echo "missing $program: build it first (make, make windows)" >&2; exit 1; }
done

work="$windows_build/speed"
rm -rf "$work"
mkdir -p "$work/sources"

. "$(dirname "$0")/wine_session.sh"
wine_launcher="taskset -c $cores"

"$build/bin/make_samples" "$work/sources" --insumos $sizes >/dev/null
mkdir -p "$work/linux" "$work/windows"
give_to_wine_user "$WINEPREFIX" "$windows_build/wine-home" "$work"

# One persistent server on the measured cores, and the prefix's services
# started before the first timed run, so neither start is counted.
as_wine_user taskset -c "$cores" "$wineserver" --persistent
trap 'as_wine_user "$wineserver" --kill' EXIT
as_wine_user taskset -c "$cores" "$wine" wineboot --init >/dev/null 2>&1
as_wine_user taskset -c "$cores" "$wine" "$windows_cli_exe" --help >/dev/null 2>&1

# Runs a build's travesa-cli on the cores with "$work/<side>" for its home
# and log; every argument that starts with / is a path.
run_linux() { TRAVESA_HOME="$work/linux/programa" taskset -c "$cores" "$cli" "$@" >>"$work/linux.log" 2>&1; }
run_windows() { run_windows_program "$work/windows/programa" "$work/windows.log" "$windows_cli_exe" "$@"; }

# Seconds that "run_<side> ARGS..." takes, appended to FILE.
timed() {
  file=$1
  shift
  start=$(date +%s%N)
  "$@" || { echo "failed: $*; see $work/*.log" >&2; exit 1; }
  end=$(date +%s%N)
  echo "$(( (end - start) / 1000000 ))" >>"$file"
}

# "min median max" of the milliseconds in FILE, in seconds.
spread() { sort -n "$1" | awk '{ v[NR] = $1 } END { printf "%.3f %.3f %.3f", v[1] / 1000, v[int((NR + 1) / 2)] / 1000, v[NR] / 1000 }'; }
# "min median max" of the ratios of the lines of WINDOWS_FILE to those of LINUX_FILE, run by run.
ratios() {
  paste "$2" "$1" | awk '{ print $1 / $2 }' | sort -n |
    awk '{ v[NR] = $1 } END { printf "%.2f %.2f %.2f", v[1], v[int((NR + 1) / 2)], v[NR] }'
}

echo "$cli against $windows_cli_exe"
echo "cores $cores, $runs runs; seconds and Windows/Linux ratios as min median max"
printf '%-6s %-7s %-17s %-17s %s\n' size step linux windows ratio
for size in $sizes; do
  source="$work/sources/Insumos-$size.yaq"
  times="$work/times-$size"
  # Pack and unpack take the same input on both sides: a Linux import's.
  run_linux import-yaq "$source" -o "$work/$size.QRW"
  run_linux unpack "$work/$size.QRW" "$work/$size-tables"
  mkdir -p "$times"
  give_to_wine_user "$work/$size.QRW" "$work/$size-tables"
  for _ in $(seq "$runs"); do
    for side in linux windows; do
      dir="$work/$side/$size"
      rm -rf "$dir"
      mkdir -p "$dir"
      [ "$side" = linux ] || give_to_wine_user "$dir"
      timed "$times/import-$side" "run_$side" import-yaq "$source" -o "$dir/db.QRW"
      timed "$times/pack-$side" "run_$side" pack "$work/$size-tables" "$dir/packed.QRW"
      timed "$times/unpack-$side" "run_$side" unpack "$work/$size.QRW" "$dir/unpacked"
    done
  done
  for step in import pack unpack; do
    printf '%-6s %-7s %-17s %-17s %s\n' "$size" "$step" "$(spread "$times/$step-linux")" \
      "$(spread "$times/$step-windows")" "$(ratios "$times/$step-linux" "$times/$step-windows")"
  done
done
