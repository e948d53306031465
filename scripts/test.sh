#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (unit, QML, lint, end to end) through CTest
# under a virtual display and a private keyring.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${PELLMORE_BUILD_DIR:-$root/build}"
bash "$root/scripts/build.sh"
cd "$build"
xvfb-run -a -s "-screen 0 1280x800x24" \
    bash "$root/scripts/with-keyring.sh" \
    ctest --output-on-failure --timeout 300 --parallel "${PELLMORE_TEST_JOBS:-2}" "$@"
