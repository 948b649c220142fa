# Sourced by the tools that run the Windows build under Wine beside the
# Linux one, after they set windows_build (an absolute path): the Windows
# tests' own prefix and recycle-bin home, as make test-windows sets them. As
# root, Wine runs as the tests' user, whose prefix it is.
wine=${WINE:-/usr/lib/wine/wine64}
wineserver=$(dirname "$wine")/wineserver
WINEPREFIX="$windows_build/wine-prefix"
XDG_DATA_HOME="$windows_build/wine-home/share"
WINEDEBUG=${WINEDEBUG:--all}
WINEDLLOVERRIDES="mscoree,mshtml="
export WINEPREFIX XDG_DATA_HOME WINEDEBUG WINEDLLOVERRIDES
mkdir -p "$WINEPREFIX" "$XDG_DATA_HOME"

test_user=""
if [ "$(id -u)" = 0 ]; then
  test_user=${WIN_TEST_USER:-travesa-tests}
  # The prefix names the server folder of the user who ran Wine on it last.
  rm -f "$WINEPREFIX/wineserver"
fi

# Runs a command as the user Wine runs as.
as_wine_user() {
  if [ -n "$test_user" ]; then
    setpriv --reuid="$test_user" --regid="$test_user" --clear-groups env HOME="$windows_build/wine-home" "$@"
  else
    "$@"
  fi
}

# Gives files to the user Wine runs as.
give_to_wine_user() { [ -z "$test_user" ] || chown -R "$test_user:" "$@"; }

# A name as the Windows program sees this machine's files: drive Z: is /.
windows_name() { printf 'Z:%s' "$1" | tr / '\\'; }

# Runs the Windows PROGRAM under Wine, its home folder HOME, its output
# appended to LOG; every argument that starts with / is a path. A command
# in $wine_launcher (taskset, say) starts Wine.
run_windows_program() {
  home=$1 log=$2 program=$3
  shift 3
  args=""
  for arg in "$@"; do
    case $arg in
      /*) arg=$(windows_name "$arg") ;;
    esac
    args="$args|$arg"
  done
  (IFS='|'; set -f; set -- ${args#|}
   TRAVESA_HOME=$(windows_name "$home")
   export TRAVESA_HOME
   IFS=' '
   as_wine_user ${wine_launcher:-} "$wine" "$program" "$@" >>"$log" 2>&1)
}
