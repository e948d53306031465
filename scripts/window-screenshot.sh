#!/usr/bin/env bash
# A PNG of the whole virtual screen with Pellmore's window under a window manager (Openbox, which
# draws the window's icon in its title bar), on a fresh home; prints the window's class and the PNG's
# path. Usage: scripts/window-screenshot.sh [PELLMORE] [OUT.png]
# PELLMORE is the program to run: build/src/pellmore by default, or an installed or unpacked one.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
app="${1:-$root/build/src/pellmore}"
out="${2:-$root/build/screenshots/window-with-icon.png}"

if [ -z "${PELLMORE_WINDOW_SCREENSHOT_INNER:-}" ]; then
    export PELLMORE_WINDOW_SCREENSHOT_INNER=1
    exec xvfb-run -a -s "-screen 0 1280x800x24" bash "$root/scripts/with-keyring.sh" "$0" "$app" "$out"
fi

mkdir -p "$(dirname "$out")"
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
sleep 1
QT_QPA_PLATFORM=xcb "$app" >/dev/null 2>&1 &
pid=$!
trap 'kill "$pid" "$wm" 2>/dev/null || true; wait 2>/dev/null || true' EXIT

window=""
for _ in $(seq 100); do
    window=$(xwininfo -root -tree 2>/dev/null | awk '/"Pellmore": \("pellmore"/ && !found {print $1; found = 1}' || true)
    [ -n "$window" ] && break
    kill -0 "$pid" 2>/dev/null || { echo "pellmore exited early" >&2; exit 1; }
    sleep 0.1
done
[ -n "$window" ] || { echo "no window titled Pellmore" >&2; exit 1; }
sleep 3  # past the splash, and the frame drawn
xprop -id "$window" WM_CLASS
import -window root "$out"
echo "$out"
