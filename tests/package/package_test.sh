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
# - installed with dpkg into a throw-away root (its own database, so the machine's is never touched),
#   the files on disk are exactly what `dpkg -L` lists, the packages run no maintainer script, and
#   purging them leaves nothing behind.
# Usage: package_test.sh BUILD_DIR
set -euo pipefail
. "$(dirname "$0")/../e2e/common.sh"
build="$1"
work="$(mktemp -d -t pellmore-package.XXXXXX)"
trap 'rm -rf "$work"' EXIT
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
"$root/usr/bin/pellmore" export --help >"$work/export-help.txt" || fail "pellmore export --help failed"
grep -q '^  machine-type' "$work/export-help.txt" || fail "pellmore export --help: $(cat "$work/export-help.txt")"
"$root/usr/bin/pellmore-demo-server" --help >"$work/server-help.txt" || fail "pellmore-demo-server --help failed"
grep -q 'pellmore-demo-server approve CODE' "$work/server-help.txt" || fail "pellmore-demo-server --help"

# The manual pages render, and say what the program's own help says.
for page in pellmore pellmore-demo-server; do
    LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$root/usr/share/man/man1/$page.1.gz" \
        >"$work/$page.txt" 2>"$work/$page.err" || fail "man -l $page failed: $(cat "$work/$page.err")"
    [ ! -s "$work/$page.err" ] || fail "man -l $page warns:"$'\n'"$(cat "$work/$page.err")"
    grep -q '^EXIT STATUS' "$work/$page.txt" || fail "$page(1) has no EXIT STATUS"
done
for option in --year --month --format --output --api-url PELLMORE_API_KEY PELLMORE_COLOR_SCHEME \
    consumption machine-type operator; do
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
