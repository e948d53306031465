#!/usr/bin/env bash
# The running application's accessibility tree over AT-SPI, in English and French: on the dashboard
# and on each analysis view with an ingredient selected, every interactive object that shows has a
# name (tests/a11y/a11y_tree.py walks it and drives the views through AT-SPI actions, not the pointer).
# Needs a display and a private session bus (scripts/test.sh provides both). Usage:
#   a11y_e2e.sh PELLMORE DEMO_SERVER
set -euo pipefail
. "$(dirname "$0")/../e2e/common.sh"
app="$1" server="$2"
walker="$(dirname "$0")/a11y_tree.py"

# The demo server's ports are fixed: a private network namespace where possible.
if [ -z "${PELLMORE_E2E_NETNS:-}" ] && [ "$(id -u)" = 0 ] && command -v ip >/dev/null &&
    unshare -n true 2>/dev/null; then
    PELLMORE_E2E_NETNS=1 exec unshare -n bash "$0" "$@"
fi
[ -n "${PELLMORE_E2E_NETNS:-}" ] && ip link set lo up

work="$(mktemp -d)"
server_pid="" app_pid="" bus_pid=""
cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null && wait "$app_pid" 2>/dev/null
    [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
    [ -n "$bus_pid" ] && kill "$bus_pid" 2>/dev/null && wait "$bus_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# The session's accessibility bus, which Qt joins when told to.
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/bus.log" 2>&1 &
bus_pid=$!
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 NO_AT_BRIDGE=0

# Pairing is approved at once: the dashboard follows.
"$server" --in-memory --auto-approve 0 >"$work/server.out" 2>"$work/server.log" &
server_pid=$!
for _ in $(seq 100); do
    [ -s "$work/server.out" ] && break
    kill -0 "$server_pid" 2>/dev/null || fail "the demo server did not start"
    sleep 0.1
done

export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config"
mkdir -p "$HOME"
secret-tool clear user api_key 2>/dev/null || true

status=0
for language in en fr; do
    LANGUAGE="$language" LANG="${language}_FR.UTF-8" QT_QPA_PLATFORM=xcb \
        "$app" >>"$work/app.out" 2>>"$work/app.log" &
    app_pid=$!
    for _ in $(seq 150); do
        grep -q '^employee_name=.\+' "$XDG_CONFIG_HOME/Pellmore/Pellmore.conf" 2>/dev/null && break
        kill -0 "$app_pid" 2>/dev/null || fail "pellmore exited early: $(tail -n 5 "$work/app.log")"
        sleep 0.2
    done
    sleep 2  # the page transition to the dashboard ends
    /usr/bin/python3 "$walker" "$language" || status=1
    kill -TERM "$app_pid" 2>/dev/null
    wait "$app_pid" 2>/dev/null || true
    app_pid=""
done
[ "$status" = 0 ] || fail "interactive objects without a name (above)"
echo "1 passed, 0 failed"
