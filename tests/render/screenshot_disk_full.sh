#!/bin/sh
# A screenshot that cannot be written (the disk is full as far as the game can tell: no file of its
# may grow past 4 KiB) ends the run with the reason and exit 1, and leaves no partial picture.
# Usage: screenshot_disk_full.sh MISSION120
game=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$(dirname "$0")/../support/virtual_display.sh" -s "-screen 0 1280x720x24" sh -c '
  ulimit -f 8
  trap "" XFSZ
  exec "$0" --window --scene MainMenu --frames 3 --prefs "$1/prefs.json" --screenshot "$1/shot.png"' \
  "$game" "$dir" >"$dir/out.txt" 2>&1
code=$?
cat "$dir/out.txt"
if [ "$code" -ne 1 ]; then echo "expected exit 1, got $code"; exit 1; fi
grep -q "mission120: cannot write the screenshot: .*File too large" "$dir/out.txt" || { echo "no reason given"; exit 1; }
if ls "$dir" | grep -q "shot.png"; then echo "a partial picture was left: $(ls "$dir")"; exit 1; fi
echo "ok"
