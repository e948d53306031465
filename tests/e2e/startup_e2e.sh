#!/usr/bin/env bash
# End to end: the real pellmore on a fresh installation, in a real window with a real keyring.
# - the first start prints the configuration line and the three migration lines, exactly;
# - the window tells the window manager its 1024×600 minimum size, has the icon, and has the class
#   that the desktop entry names as its StartupWMClass (so that a dock groups it with the entry);
# - a second start prints no migration line;
# - the window comes back with the frame saved under "MainWindow";
# - closing the window quits and saves the frame;
# - the command line's help, version, usage errors (a mistyped command among them) and failed exports,
#   in words and on standard error only, without a window;
# - a start-up that fails (an empty packaged configuration) says why, exits with code 1 and maps no
#   window.
# Needs a display and a keyring session (scripts/test.sh provides both).
# Usage: startup_e2e.sh PELLMORE PELLMORE_WITH_EMPTY_CONFIGURATION DESKTOP_ENTRY
set -euo pipefail
. "$(dirname "$0")/common.sh"
app="$1" broken_app="$2" desktop_entry="$3"
wm_class=$(sed -n 's/^StartupWMClass=//p' "$desktop_entry")
[ -n "$wm_class" ] || fail "no StartupWMClass in $desktop_entry"
export HOME="$(mktemp -d)"
export XDG_CONFIG_HOME="$HOME/.config"
trap 'rm -rf "$HOME"' EXIT

# Runs the app until its window is mapped and the splash has given way to the next route, then
# closes it. Prints the app's standard output.
run_once() {
    local log="$HOME/stdout.txt"
    "$app" >"$log" 2>"$HOME/stderr.txt" &
    local pid=$! window=""
    for _ in $(seq 100); do
        window=$(pellmore_window)
        [ -n "$window" ] && break
        kill -0 "$pid" 2>/dev/null || { cat "$HOME/stderr.txt" >&2; fail "pellmore exited early"; }
        sleep 0.1
    done
    [ -n "$window" ] || fail "no window titled Pellmore"
    xwininfo -id "$window" >"$HOME/window.txt"
    hints=$(xprop -id "$window" WM_NORMAL_HINTS)
    grep -q "program specified minimum size: 1024 by 600" <<<"$hints" || fail "minimum size not 1024x600: $hints"
    class=$(xprop -id "$window" WM_CLASS)
    [ "$class" = "WM_CLASS(STRING) = \"pellmore\", \"$wm_class\"" ] || fail "window class $class, not $wm_class"
    # Into a file: the icon's pixels are a long line, and grep -q would cut its writer short.
    xprop -id "$window" -notype 32c _NET_WM_ICON >"$HOME/icon.txt"
    grep -q '^_NET_WM_ICON = [1-9]' "$HOME/icon.txt" || fail "the window has no icon: $(head -c 200 "$HOME/icon.txt")"
    sleep 1.5
    kill -TERM "$pid"
    wait "$pid" 2>/dev/null || true
    cat "$log"
}

# Only the start-up's own lines: the activation screen that follows may report on its pairing server.
startup_lines() { grep -E '^(\[Env\]|📦)' || true; }

first=$(run_once | startup_lines)
expected=$'[Env] Chargé: .env.prod\n📦 [Migration] pellmore: v0 → v1 (1 migration(s))\n📦 [Migration] pellmore: exécution v0 → v1\n📦 [Migration] pellmore: terminé (v1)'
[ "$first" = "$expected" ] || fail "first start printed:"$'\n'"$first"
grep -q 'pellmore_data_schema_version=1' "$XDG_CONFIG_HOME/Pellmore/Pellmore.conf" || fail "schema version not stored"

conf="$XDG_CONFIG_HOME/Pellmore/Pellmore.conf"
# Ended by SIGTERM (as at a session logout), the app still saved its window's frame on the way out.
grep -q '^geometry=@Rect(' "$conf" || fail "the window's frame was not saved"
# As if the user had moved and resized the window before quitting.
sed -i 's/^geometry=.*/geometry=@Rect(120 90 1100 700)/' "$conf"

second=$(run_once | startup_lines)
[ "$second" = "[Env] Chargé: .env.prod" ] || fail "second start printed:"$'\n'"$second"
for expected in "Absolute upper-left X:  120" "Absolute upper-left Y:  90" "Width: 1100" "Height: 700"; do
    grep -q "$expected" "$HOME/window.txt" || fail "saved frame not restored ($expected):"$'\n'"$(cat "$HOME/window.txt")"
done
# Closing the window (as its close button does, not a signal) quits and saves the frame.
"$app" >/dev/null 2>"$HOME/close.err" &
pid=$!
window=""
for _ in $(seq 100); do
    window=$(pellmore_window)
    [ -n "$window" ] && break
    kill -0 "$pid" 2>/dev/null || fail "pellmore exited early: $(cat "$HOME/close.err")"
    sleep 0.1
done
[ -n "$window" ] || fail "no window titled Pellmore"
sleep 1.5  # the frame saved after the window appeared is on disk: remove it
sed -i '/^geometry=/d' "$conf"
/usr/bin/python3 "$(dirname "$0")/close_window.py" "$window" || fail "could not ask the window to close"
for _ in $(seq 50); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$pid" 2>/dev/null && { kill "$pid"; fail "closing the window did not quit"; }
status=0
wait "$pid" || status=$?
[ "$status" = 0 ] || fail "closing the window ended with status $status"
grep -q '^geometry=@Rect(' "$conf" || fail "closing the window did not save its frame"

# A start-up that fails: the reason on the console, exit code 1, and never a window.
"$broken_app" >"$HOME/broken.out" 2>"$HOME/broken.err" &
pid=$!
for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    [ -z "$(pellmore_window)" ] || { kill "$pid"; fail "a window was mapped"; }
    sleep 0.05
done
if kill -0 "$pid" 2>/dev/null; then
    kill "$pid"
    fail "a start-up with an empty configuration did not exit within 5 s"
fi
status=0
wait "$pid" || status=$?
[ "$status" = 1 ] || fail "exit code $status instead of 1"
grep -q '^Pellmore cannot start: .*empty' "$HOME/broken.err" ||
    fail "no reason on the console:"$'\n'"$(cat "$HOME/broken.err")"
# From a terminal: the help, a usage error, and a failed export that writes nothing, all without a
# window.
"$app" --help >"$HOME/help.txt" || fail "pellmore --help failed"
grep -q 'export VIEW --year YEAR --month MONTH' "$HOME/help.txt" || fail "the help does not describe the export"
status=0
"$app" export consumption --year 2026 --month 13 2>"$HOME/usage.err" || status=$?
[ "$status" = 2 ] || fail "a month 13 exited with $status instead of 2"
status=0
PELLMORE_API_KEY=k "$app" export consumption --year 2026 --month 2 --api-url http://127.0.0.1:1/api \
    --output "$HOME/march.csv" 2>"$HOME/export.err" || status=$?
[ "$status" = 1 ] || fail "an unreachable back office exited with $status instead of 1"
grep -q 'Connection refused' "$HOME/export.err" || fail "the failure does not say why: $(cat "$HOME/export.err")"
grep -q '^pellmore export: Cannot reach the back office at http://127.0.0.1:1/api$' "$HOME/export.err" ||
    fail "the failure is not said in words: $(cat "$HOME/export.err")"
[ ! -e "$HOME/march.csv" ] || fail "a failed export wrote a file"
# Standard output is kept for the file: nothing else goes there, not even on failure.
status=0
PELLMORE_API_KEY=k "$app" export consumption --year 2026 --month 2 --api-url http://127.0.0.1:1/api \
    >"$HOME/export.out" 2>/dev/null || status=$?
[ "$status" = 1 ] && [ ! -s "$HOME/export.out" ] || fail "standard output got: $(cat "$HOME/export.out")"
[ "$("$app" --version)" = "pellmore $(sed -n 's/^project(Pellmore VERSION \([0-9.]*\).*/\1/p' \
    "$(dirname "$0")/../../CMakeLists.txt")" ] || fail "pellmore --version: $("$app" --version)"
# A mistyped command is a usage error, never the window.
status=0
timeout 10 "$app" exprot operator --year 2026 --month 2 >"$HOME/typo.out" 2>"$HOME/typo.err" || status=$?
[ "$status" = 2 ] || fail "pellmore exprot exited with $status instead of 2"
grep -q 'Unknown command "exprot": the commands are export, activate' "$HOME/typo.err" ||
    fail "pellmore exprot: $(cat "$HOME/typo.err")"
[ -z "$(pellmore_window)" ] || fail "pellmore exprot opened a window"
echo "1 passed, 0 failed"
