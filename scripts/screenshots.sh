#!/usr/bin/env bash
# Takes PNG screenshots of the running application under a virtual display with OpenGL (the
# software renderer leaves out parts of the Material style): the splash screen in English and
# French, light and dark. Usage: scripts/screenshots.sh [BUILD_DIR] [OUT_DIR]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build}"
out="${2:-$build/screenshots}"

if [ -z "${PELLMORE_SCREENSHOTS_INNER:-}" ]; then
    export PELLMORE_SCREENSHOTS_INNER=1
    if [ -n "${DISPLAY:-}" ] && [ -n "${PELLMORE_KEYRING_READY:-}" ]; then
        exec "$0" "$build" "$out"
    fi
    exec xvfb-run -a -s "-screen 0 1280x800x24" bash "$root/scripts/with-keyring.sh" "$0" "$build" "$out"
fi

mkdir -p "$out"
for language in en fr; do
    for scheme in light dark; do
        png="$out/splash-$language-$scheme.png"
        rm -f "$png"
        # A fresh home each time: no key stored, so the splash is what start-up shows.
        HOME="$(mktemp -d)" LANGUAGE="$language" LANG="${language}_FR.UTF-8" PELLMORE_COLOR_SCHEME="$scheme" \
            PELLMORE_FIRST_FRAME_PROBE=1 PELLMORE_FIRST_FRAME_PNG="$png" QT_QPA_PLATFORM=xcb \
            "$build/src/pellmore" >/dev/null 2>&1
        [ -s "$png" ] || { echo "no screenshot: $png" >&2; exit 1; }
        echo "$png"
    done
done
