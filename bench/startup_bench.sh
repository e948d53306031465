#!/usr/bin/env bash
# Start-up benchmark: time from process start to the first frame that shows content, and peak
# memory, for pellmore beside a minimal Qt Quick Material window, with their ratios.
# Runs under a virtual display with OpenGL and a private keyring. Usage:
#   bench/startup_bench.sh [BUILD_DIR] [RUNS]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build}"
runs="${2:-7}"

if [ -z "${PELLMORE_BENCH_INNER:-}" ]; then
    export PELLMORE_BENCH_INNER=1
    exec xvfb-run -a -s "-screen 0 1280x800x24" bash "$root/scripts/with-keyring.sh" "$0" "$build" "$runs"
fi

# One measurement: prints "<ms> <peak-rss-kb>".
measure() {
    local start out
    start=$(date +%s%3N)
    out=$(PELLMORE_FIRST_FRAME_PROBE=1 "$@" 2>&1 >/dev/null | grep '^first-frame' || true)
    [ -n "$out" ] || { echo "no first frame from $1" >&2; exit 1; }
    local at rss
    at=$(sed -E 's/.*epoch-ms=([0-9]+).*/\1/' <<<"$out")
    rss=$(sed -E 's/.*peak-rss-kb=([0-9]+).*/\1/' <<<"$out")
    echo "$((at - start)) $rss"
}

median() { sort -n | awk '{a[NR]=$1} END {print (NR%2) ? a[(NR+1)/2] : int((a[NR/2]+a[NR/2+1])/2)}'; }

series() {
    local label=$1; shift
    local times=() rsss=()
    measure "$@" >/dev/null  # warm-up: caches, first-run migration, keyring unlock
    for _ in $(seq "$runs"); do
        read -r t r < <(measure "$@")
        times+=("$t"); rsss+=("$r")
    done
    local tm rm
    tm=$(printf '%s\n' "${times[@]}" | median)
    rm=$(printf '%s\n' "${rsss[@]}" | median)
    printf '%-16s first frame %5d ms (runs: %s)   peak RSS %7d kB\n' "$label" "$tm" "${times[*]}" "$rm" >&2
    echo "$tm $rm"
}

export HOME="$HOME/bench-home"; mkdir -p "$HOME"
read -r app_ms app_kb < <(series pellmore "$build/src/pellmore")
read -r min_ms min_kb < <(series minimal-window "$build/bench/minimal_window")
awk -v a="$app_ms" -v b="$min_ms" -v c="$app_kb" -v d="$min_kb" 'BEGIN {
    printf "ratio time   %.2fx (goal <= 1.5x)\nratio memory %.2fx (goal <= 1.6x)\n", a / b, c / d }' >&2
