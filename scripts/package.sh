#!/usr/bin/env bash
# Installs what is missing, builds, and makes the Debian packages `pellmore` and `pellmore-demo-server`
# in build/ (or $PELLMORE_BUILD_DIR). Arguments go to CMake, for example
#   scripts/package.sh -DPELLMORE_ENV_FILE=/path/to/.env.prod
# to package a deployment's own configuration.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${PELLMORE_BUILD_DIR:-$root/build}"
bash "$root/scripts/build.sh" "$@"
cd "$build"
# CPack names each package it made; print their paths.
cpack -G DEB | sed -n 's/^CPack: - package: \(.*\) generated\.$/\1/p'
