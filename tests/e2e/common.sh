# Shared by the end-to-end scripts; sourced after `set -euo pipefail`.
#
# No exit without a reason: a command that fails outside a condition stops the script, and says
# which one it was.
set -E
trap 'echo "FAIL: line $LINENO: \"$BASH_COMMAND\" exited with status $?" >&2' ERR

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# The id of the window titled Pellmore, or nothing. The whole listing is read: a reader that stops at
# the first match (awk's exit, head, grep -q) can kill the writer with SIGPIPE, and with pipefail that
# failure would end the script.
pellmore_window() {
    xwininfo -root -tree 2>/dev/null | awk '/"Pellmore": \("pellmore"/ && !found {print $1; found = 1}' || true
}
