#!/usr/bin/env bash
# Runs a command inside a private D-Bus session with an unlocked, empty login keyring and a fresh
# home directory, so that tests never touch the user's keyring or preferences. Usage:
#   scripts/with-keyring.sh COMMAND [ARGS...]
set -euo pipefail
if [ -z "${PELLMORE_KEYRING_READY:-}" ]; then
    HOME="$(mktemp -d -t pellmore-home.XXXXXX)"
    XDG_RUNTIME_DIR="$HOME/run"
    mkdir -m 700 "$XDG_RUNTIME_DIR"
    export HOME XDG_RUNTIME_DIR
    export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share" XDG_CACHE_HOME="$HOME/.cache"
    export PELLMORE_KEYRING_READY=1
    exec dbus-run-session -- "$0" "$@"
fi
# An empty standard input matters: without it the daemon tries to prompt for a password and fails.
eval "$(echo "" | gnome-keyring-daemon --unlock --components=secrets 2>/dev/null)"
export GNOME_KEYRING_CONTROL
exec "$@"
