#!/usr/bin/env bash
# The game's window carries its emblem as the window icon (_NET_WM_ICON), in the sizes a desktop picks
# from. Run under a virtual display: window_icon_test.sh BINARY
set -uo pipefail
"$1" --window --scene MainMenu --frames 100000 >/dev/null 2>&1 &
game=$!
trap 'kill $game 2>/dev/null; wait $game 2>/dev/null' EXIT
icon=""
# Wait for the window and its icon (a loaded machine may take a while to open it, and the icon is set
# just after the window shows with its title).
for _ in $(seq 600); do
    icon=$(xprop -name "Mission 120" _NET_WM_ICON 2>/dev/null) && grep -q "Icon (" <<<"$icon" && break
    kill -0 $game 2>/dev/null || { echo "the game ended before its window showed"; exit 1; }
    sleep 0.1
done
for size in 16 32 48 128; do
    grep -q "Icon ($size x $size)" <<<"$icon" || { echo "no $size px icon: ${icon:0:200}"; exit 1; }
done
echo "window icon: 16, 32, 48 and 128 px"
