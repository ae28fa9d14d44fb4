#!/bin/sh
# Runs a command on a virtual X display of its own, as `xvfb-run -a -s ARGS COMMAND…` does, but lets
# Xvfb take the first free display itself (-displayfd): runs started side by side never pick the same
# number, which xvfb-run -a can, leaving one run on another's display without its key.
#   virtual_display.sh [-a] [-s "SERVER ARGS"] COMMAND [ARG…]
set -eu
server_args="-screen 0 1280x720x24"
while [ $# -gt 0 ]; do
  case $1 in
    -a) shift ;;
    -s) server_args=$2; shift 2 ;;
    *) break ;;
  esac
done
[ $# -gt 0 ] || { echo "virtual_display.sh: no command to run" >&2; exit 2; }
dir=$(mktemp -d)
pid=
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  rm -rf "$dir"
}
trap cleanup EXIT
trap 'exit 130' INT TERM
mkfifo "$dir/display"
# shellcheck disable=SC2086
Xvfb -displayfd 3 $server_args -nolisten tcp 3>"$dir/display" 2>"$dir/server.log" &
pid=$!
display=
read -r display <"$dir/display" || true
if [ -z "$display" ]; then
  echo "virtual_display.sh: Xvfb did not start:" >&2
  cat "$dir/server.log" >&2
  exit 1
fi
status=0
DISPLAY=:$display "$@" || status=$?
exit $status
