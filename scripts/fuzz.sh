#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build-fuzz/ (or $PELLMORE_FUZZ_BUILD_DIR) and runs each
# for SECONDS (default 5) from the JSON fixtures and the configuration examples. A crash, a leak or a
# failed check stops the run with the input that caused it.
#   scripts/fuzz.sh [SECONDS]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${PELLMORE_FUZZ_BUILD_DIR:-$root/build-fuzz}"
seconds="${1:-5}"
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DPELLMORE_BUILD_FUZZERS=ON >/dev/null
targets=(fuzz_monthly_breakdown fuzz_machine_breakdown fuzz_operator_breakdown fuzz_reference_lists
         fuzz_env_parser)
cmake --build "$build" --target "${targets[@]}"

seeds_for() {
    case "$1" in
        fuzz_monthly_breakdown) echo "$root/tests/fixtures/models/monthly_breakdown.json" ;;
        fuzz_machine_breakdown) echo "$root/tests/fixtures/models/machine_breakdown.json" ;;
        fuzz_operator_breakdown) echo "$root/tests/fixtures/models/operator_breakdown.json" ;;
        fuzz_reference_lists) echo "$root/fuzz/seeds/reference_lists.json" ;;
        fuzz_env_parser) echo "$root/resources/.env.prod $root/tests/e2e/empty.env.prod" ;;
    esac
}

for target in "${targets[@]}"; do
    corpus="$(mktemp -d)"
    # shellcheck disable=SC2046
    cp $(seeds_for "$target") "$corpus/"
    dict=()
    [ "$target" = fuzz_env_parser ] || dict=(-dict="$root/fuzz/breakdown.dict")
    echo "== $target for ${seconds}s"
    if ! ( cd "$corpus" && "$build/fuzz/$target" "${dict[@]}" -max_total_time="$seconds" \
               -print_final_stats=1 -artifact_prefix="$build/$target-" "$corpus" 2>&1 | tail -n 12 ); then
        rm -rf "$corpus"
        echo "$target failed: the input is in $build/$target-*"
        exit 1
    fi
    rm -rf "$corpus"
done
echo "every fuzz target ran ${seconds}s without a finding"
