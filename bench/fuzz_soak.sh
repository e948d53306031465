#!/usr/bin/env bash
# Runs every fuzz target for SECONDS each (default 600), in build-fuzz/: the long runs that the test
# command's few seconds per target cannot replace.
#   bench/fuzz_soak.sh [SECONDS]
set -euo pipefail
exec bash "$(dirname "${BASH_SOURCE[0]}")/../scripts/fuzz.sh" "${1:-600}"
