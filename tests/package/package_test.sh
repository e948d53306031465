#!/usr/bin/env bash
# The Debian packages as an administrator gets them, without a display:
# - CPack builds `pellmore` and `pellmore-demo-server` from the built tree;
# - lintian finds no error in either; desktop-file-validate and appstreamcli find none in the desktop
#   entry and the AppStream file, which name the same application, an icon the package holds, and
#   the window class;
# - unpacked into a throw-away folder, the installed program finds its library by its own run path
#   (not LD_LIBRARY_PATH, not the build tree) and answers `--help` and `export --help`; the demo
#   server answers `--help`;
# - `man -l` renders both manual pages without a warning;
# - a scheduled export as cron or a systemd timer runs it: an empty environment but PATH (no session
#   bus, no display, no home), the key read from a file only its user can read, obtained from the
#   unpacked demo server's pairing by `pellmore activate --print-key`; standard output holds the key,
#   then the file, alone, and nothing is said on standard error;
# - installed with dpkg into a throw-away root (its own database, so the machine's is never touched),
#   the files on disk are exactly what `dpkg -L` lists, the packages run no maintainer script, and
#   purging them leaves nothing behind.
# Usage: package_test.sh BUILD_DIR
set -euo pipefail
. "$(dirname "$0")/../e2e/common.sh"
build="$1"
work="$(mktemp -d -t pellmore-package.XXXXXX)"
server_pid=""
trap '[ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null; rm -rf "$work"' EXIT
unset LD_LIBRARY_PATH

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1 ||
    fail "cpack failed:"$'\n'"$(cat "$work/cpack.log")"
app_deb=$(echo "$work"/out/pellmore_*.deb)
server_deb=$(echo "$work"/out/pellmore-demo-server_*.deb)
[ -f "$app_deb" ] && [ -f "$server_deb" ] || fail "packages missing: $(ls "$work/out")"
for deb in "$app_deb" "$server_deb"; do
    echo "$(basename "$deb"): $(stat -c %s "$deb") bytes, installed $(dpkg-deb -f "$deb" Installed-Size) KiB"
done
depends=$(dpkg-deb -f "$app_deb" Depends)
# dpkg-shlibdeps wrote the linked libraries' packages after the ones loaded by name.
for dependency in libqt6quick6 libqt6keychain1 libqcoro6core0 libc6; do
    grep -q "\b$dependency\b" <<<"$depends" || fail "Depends lacks $dependency: $depends"
done

# lintian: no error (warnings and notes are printed for whoever reads the log).
lintian --fail-on error --tag-display-limit 0 "$app_deb" "$server_deb" >"$work/lintian.txt" 2>&1 ||
    fail "lintian:"$'\n'"$(cat "$work/lintian.txt")"
cat "$work/lintian.txt"

root="$work/root"
dpkg-deb -x "$app_deb" "$root"
dpkg-deb -x "$server_deb" "$root"
desktop=$(echo "$root"/usr/share/applications/*.desktop)
id=$(basename "$desktop" .desktop)
metainfo="$root/usr/share/metainfo/$id.metainfo.xml"
desktop-file-validate "$desktop" >"$work/desktop.txt" 2>&1 || fail "desktop-file-validate:"$'\n'"$(cat "$work/desktop.txt")"
! grep -q 'error:' "$work/desktop.txt" || fail "desktop-file-validate:"$'\n'"$(cat "$work/desktop.txt")"
appstreamcli validate --no-net --explain "$metainfo" >"$work/appstream.txt" 2>&1 ||
    fail "appstreamcli validate:"$'\n'"$(cat "$work/appstream.txt")"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
    fail "the AppStream file does not launch $id.desktop"
grep -qx "Icon=$id" "$desktop" || fail "the desktop entry's icon is not $id"
for icon in scalable/apps/$id.svg 16x16/apps/$id.png 48x48/apps/$id.png 256x256/apps/$id.png; do
    [ -s "$root/usr/share/icons/hicolor/$icon" ] || fail "no icon $icon"
done
grep -qx 'StartupWMClass=Pellmore' "$desktop" || fail "the desktop entry names no window class"
grep -qx 'Categories=Office;Finance;Qt;' "$desktop" || fail "categories: $(grep Categories "$desktop")"

# The unpacked program, with the build tree out of its search path.
runpath=$(readelf -d "$root/usr/bin/pellmore" | sed -n 's/.*(RUNPATH).*\[\(.*\)\]/\1/p')
[[ $runpath == '$ORIGIN/../lib/'* && $runpath != *:* ]] || fail "run path of pellmore: '$runpath'"
ldd "$root/usr/bin/pellmore" >"$work/ldd.txt"
library=$(awk '$1 == "libApp.so" {print $3}' "$work/ldd.txt")
[[ -n $library && $(realpath "$library") == "$root/usr/lib/"*/pellmore/libApp.so ]] ||
    fail "pellmore does not find its library in the package:"$'\n'"$(cat "$work/ldd.txt")"
! grep -q "not found" "$work/ldd.txt" || fail "unresolved libraries:"$'\n'"$(cat "$work/ldd.txt")"
for elf in "$library" "$root/usr/bin/pellmore-demo-server"; do
    ! readelf -d "$elf" | grep -q 'R\(UN\)\?PATH' || fail "$elf has a run path"
done
"$root/usr/bin/pellmore" --help >"$work/help.txt" || fail "pellmore --help failed"
grep -q '^Usage: pellmore \[export VIEW' "$work/help.txt" || fail "pellmore --help: $(cat "$work/help.txt")"
grep -q '^       pellmore activate \[--print-key\]' "$work/help.txt" || fail "pellmore --help: $(cat "$work/help.txt")"
"$root/usr/bin/pellmore" export --help >"$work/export-help.txt" || fail "pellmore export --help failed"
grep -q '^  machine-type' "$work/export-help.txt" || fail "pellmore export --help: $(cat "$work/export-help.txt")"
"$root/usr/bin/pellmore-demo-server" --help >"$work/server-help.txt" || fail "pellmore-demo-server --help failed"
grep -q 'pellmore-demo-server approve CODE' "$work/server-help.txt" || fail "pellmore-demo-server --help"

# A scheduled export, from the unpacked packages: the demo server on ports of its own choosing
# approves the pairing by itself.
"$root/usr/bin/pellmore-demo-server" --in-memory --api-port 0 --pairing-port 0 --auto-approve 1 \
    >"$work/server.out" 2>"$work/server.log" &
server_pid=$!
for _ in $(seq 100); do
    [ -s "$work/server.out" ] && break
    kill -0 "$server_pid" 2>/dev/null || fail "the demo server did not start: $(cat "$work/server.log")"
    sleep 0.1
done
api_url=$(sed -n 's|.*back office \(http://[^,]*\),.*|\1|p' "$work/server.out")
pairing_url=$(sed -n 's|.*pairing \(http://[^,]*\),.*|\1|p' "$work/server.out")
[ -n "$api_url" ] && [ -n "$pairing_url" ] || fail "the demo server's ready line: $(cat "$work/server.out")"
key="$work/pellmore-key"
(umask 077 && env -i PATH=/usr/bin:/bin "$root/usr/bin/pellmore" activate --print-key \
    --pairing-url "$pairing_url" >"$key" 2>"$work/activate.err") ||
    fail "pellmore activate --print-key:"$'\n'"$(cat "$work/activate.err")"
[ "$(stat -c %a "$key")" = 600 ] || fail "the key file is readable by others"
grep -qx '[A-Za-z0-9_.-]\{16,\}' "$key" || fail "standard output holds more than the key: $(cat "$key")"
grep -q 'Give this code to your administrator' "$work/activate.err" || fail "no code shown: $(cat "$work/activate.err")"
grep -q '^Activated for ' "$work/activate.err" || fail "no activation said: $(cat "$work/activate.err")"
year=$(date -d "$(date +%Y-%m-15) -1 month" +%Y)
month=$(date -d "$(date +%Y-%m-15) -1 month" +%-m)
# The cron line of the README, as cron runs it.
env -i PATH=/usr/bin:/bin sh -c 'PELLMORE_API_KEY="$(cat "$1")" exec "$2" export operator --year "$3" --month "$4" \
    --api-url "$5" --output "$6"' sh "$key" "$root/usr/bin/pellmore" "$year" "$month" "$api_url" \
    "$work/by_operator.csv" 2>"$work/export.err" || fail "the scheduled export failed: $(cat "$work/export.err")"
[ ! -s "$work/export.err" ] || fail "the scheduled export said on standard error: $(cat "$work/export.err")"
head -c 200 "$work/by_operator.csv" | grep -q '^Item,Week,Operator,' ||
    fail "the scheduled export wrote: $(head -c 200 "$work/by_operator.csv")"
env -i PATH=/usr/bin:/bin sh -c 'PELLMORE_API_KEY="$(cat "$1")" exec "$2" export operator --year "$3" --month "$4" \
    --api-url "$5" --format xlsx' sh "$key" "$root/usr/bin/pellmore" "$year" "$month" "$api_url" \
    >"$work/by_operator.xlsx" 2>"$work/export.err" || fail "the workbook to a file failed: $(cat "$work/export.err")"
[ "$(head -c 2 "$work/by_operator.xlsx")" = "PK" ] || fail "the workbook on standard output is no workbook"
# Without a key there is nothing to fall back on: it says so, and how to get one.
status=0
env -i PATH=/usr/bin:/bin "$root/usr/bin/pellmore" export operator --year "$year" --month "$month" \
    --api-url "$api_url" >"$work/nokey.out" 2>"$work/nokey.err" || status=$?
[ "$status" = 1 ] && [ ! -s "$work/nokey.out" ] || fail "without a key: exit $status, $(cat "$work/nokey.out")"
grep -q "This computer is not activated: run \`pellmore activate\`, or set PELLMORE_API_KEY" "$work/nokey.err" ||
    fail "without a key: $(cat "$work/nokey.err")"
kill "$server_pid" && wait "$server_pid" 2>/dev/null || true
server_pid=""
echo "scheduled export: key from pellmore activate --print-key, $(stat -c %s "$work/by_operator.csv") bytes written"

# The manual pages render, and say what the program's own help says.
for page in pellmore pellmore-demo-server; do
    LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$root/usr/share/man/man1/$page.1.gz" \
        >"$work/$page.txt" 2>"$work/$page.err" || fail "man -l $page failed: $(cat "$work/$page.err")"
    [ ! -s "$work/$page.err" ] || fail "man -l $page warns:"$'\n'"$(cat "$work/$page.err")"
    grep -q '^EXIT STATUS' "$work/$page.txt" || fail "$page(1) has no EXIT STATUS"
done
for option in --year --month --format --output --api-url PELLMORE_API_KEY PELLMORE_COLOR_SCHEME \
    consumption machine-type operator unusual activate --print-key --pairing-url --version; do
    grep -q -- "$option" "$work/pellmore.txt" || fail "pellmore(1) does not mention $option"
done

# Installed and purged with dpkg in a throw-away root with its own database.
instroot="$work/instroot"
mkdir -p "$instroot/var/lib/dpkg/info" "$instroot/var/lib/dpkg/updates" "$instroot/var/lib/dpkg/triggers"
touch "$instroot/var/lib/dpkg/status" "$instroot/var/lib/dpkg/available"
# Dependencies are not there to check, and no maintainer script is there to run; every path is included,
# whatever the machine's dpkg configuration leaves out (as some container images do with manual pages).
dpkg_root() {
    dpkg --root="$instroot" --force-not-root --force-depends --force-script-chrootless --path-include='*' "$@"
}
dpkg_root --install "$app_deb" "$server_deb" >"$work/dpkg.log" 2>&1 ||
    fail "dpkg --install:"$'\n'"$(cat "$work/dpkg.log")"
for package in pellmore pellmore-demo-server; do
    scripts=$(cd "$instroot/var/lib/dpkg/info" && ls "$package".* | grep -v -e '\.list$' -e '\.md5sums$' || true)
    [ -z "$scripts" ] || fail "$package has maintainer files: $scripts"
done
listed() {
    for package in pellmore pellmore-demo-server; do
        dpkg-query --admindir="$instroot/var/lib/dpkg" -L "$package"
    done | while read -r path; do
        [ -d "$instroot$path" ] || echo "$path"
    done | sort
}
on_disk() { (cd "$instroot" && find . -path ./var/lib/dpkg -prune -o ! -type d -print | sed 's|^\.||' | sort); }
diff <(listed) <(on_disk) >"$work/files.diff" || fail "files on disk (+) against dpkg -L (-):"$'\n'"$(cat "$work/files.diff")"
echo "dpkg -L lists the $(listed | wc -l) files on disk"
dpkg_root --purge pellmore pellmore-demo-server >>"$work/dpkg.log" 2>&1 ||
    fail "dpkg --purge:"$'\n'"$(cat "$work/dpkg.log")"
left=$(cd "$instroot" && find . -mindepth 1 -path ./var -prune -o -print)
[ -z "$left" ] || fail "left after purge:"$'\n'"$left"
left=$(cd "$instroot/var/lib/dpkg/info" && ls | grep -vx format || true)
[ -z "$left" ] || fail "dpkg records left after purge: $left"
echo "1 passed, 0 failed"
