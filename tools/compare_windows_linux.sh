#!/bin/sh
# Imports the demo samples with the Linux travesa-cli and with the Windows
# one (under Wine), then unpacks every database both wrote and compares the
# files inside byte for byte, the moments they were written aside: the
# tables' update times, and the date in the comment of "DB.def", which each
# build writes in its own system's short date format.
#
#   tools/compare_windows_linux.sh [BUILD] [WINDOWS_BUILD]   (after make and make windows)
set -eu

build=${1:-build}
windows_build=${2:-build-win}
work="$windows_build/compare"
rm -rf "$work"
mkdir -p "$work/linux" "$work/windows"
work=$(cd "$work" && pwd)

windows_build=$(cd "$windows_build" && pwd)
. "$(dirname "$0")/wine_session.sh"

# The same sources for both.
"$build/bin/make_samples" "$work/linux" >/dev/null
"$build/bin/make_samples" "$work/windows" >/dev/null
give_to_wine_user "$WINEPREFIX" "$windows_build/wine-home" "$work/windows"

linux_cli() { TRAVESA_HOME="$work/linux/programa" "$build/bin/travesa-cli" "$@" >>"$work/linux.log" 2>&1; }
windows_cli() {
  run_windows_program "$work/windows/programa" "$work/windows.log" "$windows_build/bin/travesa-cli.exe" "$@"
}

for side in linux windows; do
  dir="$work/$side"
  echo "== $side: import-yaq Tambo.yaq, import-mixit MIXIT, update Tambo.QRW"
  "${side}_cli" import-yaq "$dir/Tambo.yaq"
  "${side}_cli" import-mixit "$dir/MIXIT" -o "$dir/Parrilleros.qrw"
  "${side}_cli" update "$dir/Tambo.QRW" -o "$dir/Tambo-actualizado.qrw"
done

status=0
for db in Tambo.QRW Parrilleros.qrw Tambo-actualizado.qrw; do
  for side in linux windows; do
    "$build/bin/travesa-cli" unpack "$work/$side/$db" "$work/unpacked/$side/$db" >/dev/null
  done
  python3 - "$work/unpacked/linux/$db" "$work/unpacked/windows/$db" <<'PYTHON' || status=1
import os, re, sys

# Where a file holds the moment it was written: a table's update time
# (Unix seconds at 0x60 of the .DB and its indexes, copied to 0x03 of the
# .VAL), and the date of the comment in "DB.def", in each system's format.
def without_times(name, data):
    lower = name.lower()
    if lower == "db.def":
        data = re.sub(rb"(Comentario=Importado el ).*", rb"\1(fecha)\r", data)
        return re.sub(rb"(Comentario=.*)\([^()]*\)", rb"\1(fecha)", data)
    at = 3 if lower.endswith(".val") else 0x60
    return data[:at] + b"\0" * 4 + data[at + 4:] if len(data) >= at + 4 else data

linux, windows = sys.argv[1], sys.argv[2]
names = sorted(os.listdir(linux))
if names != sorted(os.listdir(windows)):
    sys.exit(f"{os.path.basename(linux)}: the file lists differ")
differ = []
for name in names:
    with open(os.path.join(linux, name), "rb") as a, open(os.path.join(windows, name), "rb") as b:
        if without_times(name, a.read()) != without_times(name, b.read()):
            differ.append(name)
db = os.path.basename(linux)
if differ:
    sys.exit(f"{db}: differ beyond their times: {' '.join(differ)}")
print(f"{db}: the same {len(names)} files, times aside")
PYTHON
done
exit $status
