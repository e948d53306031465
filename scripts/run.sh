#!/usr/bin/env bash
# Installs what is missing, builds, starts the demo back office (approving pairing requests after a
# few seconds) and opens Pellmore. The server stops when the application exits.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${PELLMORE_BUILD_DIR:-$root/build}"
bash "$root/scripts/build.sh"

server_pid=""
if [ -x "$build/tools/demo-server/pellmore-demo-server" ]; then
    "$build/tools/demo-server/pellmore-demo-server" --auto-approve 8 &
    server_pid=$!
    trap '[ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null; wait "$server_pid" 2>/dev/null || true' EXIT
fi

if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    # No desktop session (a server, a container): draw on a virtual display.
    xvfb-run -a -s "-screen 0 1280x800x24" "$build/src/pellmore"
else
    "$build/src/pellmore"
fi
