#!/usr/bin/env bash
# How long Pellmore's window stops answering while a user goes through the analysis views of the demo
# back office at a given scale: opening each view, selecting an ingredient, scrolling its detail,
# choosing a figure, changing the month (back to a month kept on this computer, shown at once and then
# replaced by the back office's answer); opening the unusual refills in the current month and in the
# first month the back office serves; opening the forecast in the current month; saving the operator month as CSV, PDF and workbook through the
# save dialog. Measured from outside (bench/freeze_probe.py pings the window as a window manager does);
# prints the worst and 99th-percentile delays per step.
#
# Usage: bench/freeze_bench.sh [large|huge|small] [BUILD]   (build with RelWithDebInfo or Release)
# Runs on a virtual display with a throw-away keyring, and, when it may, in a network namespace of its
# own so that the back office's fixed loopback ports cannot clash with another one running here.
# FREEZE_SHOTS=DIR keeps a screenshot after each main step.
# FREEZE_PERF=FILE records every thread's stacks with perf into FILE (monotonic clock) and writes each
# step's span and every ping beside it (FILE.steps), so that a step's samples can be told apart
# (bench/freeze_profile.py).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
scale="${1:-large}"
build="$(cd "${2:-$root/build}" && pwd)"

if [ -z "${FREEZE_INSIDE:-}" ]; then
    export FREEZE_INSIDE=1
    if [ "$(id -u)" = 0 ] && unshare -n true 2>/dev/null; then
        exec unshare -n bash -c 'ip link set lo up && exec "$@"' freeze "$0" "$scale" "$build"
    fi
    echo "not root: using the loopback ports 7005 and 7001 as they are" >&2
    exec "$0" "$scale" "$build"
fi

if [ -z "${FREEZE_DISPLAY:-}" ]; then
    export FREEZE_DISPLAY=1
    exec xvfb-run -a -s "-screen 0 1280x800x24" bash "$root/scripts/with-keyring.sh" "$0" "$scale" "$build"
fi

work="$(mktemp -d)"
server_pid="" app_pid=""
cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null && wait "$app_pid" 2>/dev/null
    [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# The back office stands for another machine: here it gives way to the window on the processors.
nice -n 10 "$build/tools/demo-server/pellmore-demo-server" --scale "$scale" --auto-approve 1 --in-memory \
    >"$work/server.out" 2>"$work/server.err" &
server_pid=$!
for _ in $(seq 100); do
    grep -q . "$work/server.out" && break
    sleep 0.1
done

# The window fills the virtual screen, so that the probe's click positions hold.
mkdir -p "$HOME/.config/Pellmore"
printf '[MainWindow]\ngeometry=@Rect(0 0 1280 800)\n' >"$HOME/.config/Pellmore/Pellmore.conf"
# The save dialog opens on the user's documents (this run's own home): the exports steps write their
# files there, wherever the application was started from.
export FREEZE_EXPORT_DIR="$HOME/Documents"
mkdir -p "$FREEZE_EXPORT_DIR"
(cd "$work" && LD_LIBRARY_PATH="$build/src${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}" \
    exec "$build/src/pellmore") >"$work/app.out" 2>"$work/app.err" &
app_pid=$!

window=""
for _ in $(seq 200); do
    window=$(xwininfo -root -tree 2>/dev/null | awk '/"Pellmore": \("pellmore"/ && !found {print $1; found = 1}' || true)
    [ -n "$window" ] && break
    sleep 0.1
done
[ -n "$window" ] || { cat "$work/app.err" >&2; echo "no Pellmore window" >&2; exit 1; }

# Pairing: the activation screen shows its code, the back office approves it within a second or two and
# the dashboard follows.
sleep 6
perf_pid=""
if [ -n "${FREEZE_PERF:-}" ]; then
    # Every thread: the GUI thread waits on the render thread, and the profile shows it (its id is the process's).
    perf record -q -k CLOCK_MONOTONIC -F 997 -e cpu-clock --call-graph dwarf,16384 -p "$app_pid" -o "$FREEZE_PERF" 2>/dev/null &
    perf_pid=$!
    export FREEZE_STEPS="$FREEZE_PERF.steps"
    sleep 1
fi
echo "Pellmore at $scale scale, window $window" >&2
/usr/bin/python3 "$root/bench/freeze_probe.py" "$window" "$scale"
if [ -n "$perf_pid" ]; then
    kill -INT "$perf_pid"
    wait "$perf_pid" || true
fi
