#!/usr/bin/env bash
# End to end: activation of a fresh installation against the demo server, in a real window with a
# real keyring.
# - a fresh installation opens a pairing session (a code waits on the server) and shows the code;
# - after the administrator's approval the key is in the keyring, works against the back office, the
#   preferences hold "employee_name", and neither the key nor the claim token appears anywhere else;
# - a restart goes straight to the dashboard (no new pairing session);
# - screenshots of the waiting, rejected and expired screens in English and French, and of the
#   dashboard reached after approval, are written to OUT_DIR for people to look at.
# Needs a display and a keyring session (scripts/test.sh provides both). Usage:
#   pairing_e2e.sh PELLMORE DEMO_SERVER OUT_DIR
set -euo pipefail
. "$(dirname "$0")/common.sh"
app="$1" server="$2" out="$3"

# The packaged configuration points at the demo server's fixed ports: where possible, run in a
# private network namespace so that another demo server on this machine cannot answer instead.
if [ -z "${PELLMORE_E2E_NETNS:-}" ] && [ "$(id -u)" = 0 ] && command -v ip >/dev/null &&
    unshare -n true 2>/dev/null; then
    PELLMORE_E2E_NETNS=1 exec unshare -n bash "$0" "$@"
fi
[ -n "${PELLMORE_E2E_NETNS:-}" ] && ip link set lo up

work="$(mktemp -d)"
server_pid="" app_pid=""
cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null && wait "$app_pid" 2>/dev/null
    [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$out"

# Says why, with the end of each log.
fail() {
    echo "FAIL: $*" >&2
    for f in "$work"/*.log; do
        if [ -s "$f" ]; then
            echo "--- $f" >&2
            tail -n 20 "$f" >&2
        fi
    done
    exit 1
}

# Starts the demo server with extra options and waits for its ready line.
start_server() {
    stop_server
    "$server" --in-memory "$@" >"$work/server.out" 2>>"$work/server.log" &
    server_pid=$!
    for _ in $(seq 100); do
        [ -s "$work/server.out" ] && return 0
        kill -0 "$server_pid" 2>/dev/null || fail "the demo server did not start (ports 7001/7005 taken?)"
        sleep 0.1
    done
    fail "the demo server did not become ready"
}
stop_server() {
    [ -n "$server_pid" ] && { kill "$server_pid" 2>/dev/null; wait "$server_pid" 2>/dev/null || true; }
    server_pid=""
}

# An HTTP exchange over bash's own sockets; prints the body.
http() {
    local method="$1" port="$2" path="$3" header="${4:-}"
    exec 3<>"/dev/tcp/127.0.0.1/$port"
    printf '%s %s HTTP/1.0\r\nHost: 127.0.0.1:%s\r\n%s\r\n' "$method" "$path" "$port" \
        "${header:+$header$'\r\n'}" >&3
    local answer
    answer="$(cat <&3)"
    exec 3<&-
    printf '%s' "${answer#*$'\r\n\r\n'}"
}
status_line() {
    local port="$1" path="$2" header="${3:-}"
    exec 3<>"/dev/tcp/127.0.0.1/$port"
    printf 'GET %s HTTP/1.0\r\nHost: 127.0.0.1:%s\r\n%s\r\n' "$path" "$port" "${header:+$header$'\r\n'}" >&3
    head -n 1 <&3 | tr -d '\r'
    exec 3<&-
}
pending_codes() {
    http GET 7001 /admin/api/sessions "X-Pellmore-Admin: 1" | { grep -o '"code":"[A-Z0-9]*"' || true; } |
        cut -d'"' -f4
}

# Starts the app in a fresh or given home and waits for its window.
start_app() {
    local language="$1"
    LANGUAGE="$language" LANG="${language}_FR.UTF-8" QT_QPA_PLATFORM=xcb \
        "$app" >>"$work/app.out" 2>>"$work/app.log" &
    app_pid=$!
    window=""
    for _ in $(seq 100); do
        window=$(pellmore_window)
        [ -n "$window" ] && return 0
        kill -0 "$app_pid" 2>/dev/null || fail "pellmore exited early"
        sleep 0.1
    done
    fail "no window titled Pellmore"
}
stop_app() {
    [ -n "$app_pid" ] && { kill -TERM "$app_pid" 2>/dev/null; wait "$app_pid" 2>/dev/null || true; }
    app_pid=""
}
# A fresh installation: its own home, and no key in the (shared) keyring.
fresh_home() {
    secret-tool clear user api_key 2>/dev/null || true
    export HOME="$work/home-$1"
    export XDG_CONFIG_HOME="$HOME/.config"
    mkdir -p "$HOME"
}
shot() {
    import -window "$window" "$out/$1.png" || fail "no screenshot $1"
    echo "$out/$1.png"
}
wait_for_code() {
    local code=""
    for _ in $(seq 100); do
        code="$(pending_codes | sed -n 1p)"
        [ -n "$code" ] && { echo "$code"; return 0; }
        sleep 0.1
    done
    fail "no pairing session was opened"
}

# --- activation, then a restart -------------------------------------------------------------------------
start_server
fresh_home activation
start_app en
code="$(wait_for_code)"
sleep 1.5  # the code and a second of countdown are on screen
shot pairing-waiting-en

"$server" approve "$code" >/dev/null || fail "the server did not take the approval"
prefs="$XDG_CONFIG_HOME/Pellmore/Pellmore.conf"
for _ in $(seq 100); do
    grep -q '^employee_name=' "$prefs" 2>/dev/null && break
    sleep 0.1
done
grep -q '^employee_name=.\+' "$prefs" || fail "the preferences hold no employee_name"
sleep 1.5  # the page transition ends
shot pairing-approved-dashboard-en

# The key is in the keyring, and it is the one the back office accepts.
key="$(secret-tool search --all user api_key 2>/dev/null | sed -n 's/^secret = //p' | sed -n 1p)"
[ -n "$key" ] || fail "no api_key in the keyring"
[ "$(status_line 7005 /api/enums/categories "Authorization: Bearer $key")" = "HTTP/1.1 200 OK" ] ||
    fail "the back office refuses the stored key"
# Nowhere else: not in the preferences, not on the console.
for f in "$prefs" "$work/app.out" "$work/app.log"; do
    grep -qF "$key" "$f" && fail "the API key was written to $f"
done
grep -q 'claim_token\|\[Pairing\]' "$work/app.out" "$work/app.log" && fail "pairing wrote to the console"
stop_app

# A restart goes straight to the dashboard: no new pairing session is opened.
starts_before=$(grep -c 'session started' "$work/server.log" || true)
start_app en
sleep 3
[ -z "$(pending_codes)" ] || fail "the restart opened a pairing session"
starts_after=$(grep -c 'session started' "$work/server.log" || true)
[ "$starts_before" = "$starts_after" ] || fail "the restart started a pairing"
shot restart-dashboard-en
stop_app

# --- rejected and expired, in both languages ------------------------------------------------------------
for language in en fr; do
    fresh_home "rejected-$language"
    start_app "$language"
    code="$(wait_for_code)"
    sleep 1
    [ "$language" = fr ] && shot pairing-waiting-fr
    "$server" reject "$code" >/dev/null || fail "the server did not take the rejection"
    sleep 4  # the next poll (every 2.5 s) sees the verdict
    shot "pairing-rejected-$language"
    stop_app
done

start_server --pairing-ttl 3
for language in en fr; do
    fresh_home "expired-$language"
    start_app "$language"
    wait_for_code >/dev/null
    sleep 6  # the code lives 3 s; the poll after it decides
    [ -z "$(pending_codes)" ] || fail "the code has not expired"
    shot "pairing-expired-$language"
    stop_app
done

echo "1 passed, 0 failed"
