#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks the installed copy as
# the desktop sees it: the commands run from the prefix and find their data,
# the menu entry and file types validate, the icon is there in every theme
# size, and a project opened from the file manager while Tintonia runs comes
# up in the running program (two processes, under a virtual display).
# Usage: InstallTest.sh BUILD_DIR   (run under xvfb-run)
set -euo pipefail
build=$1
tmp=$(mktemp -d)
first=
cleanup() {
    local status=$?
    set +e
    if [ -n "$first" ]; then
        kill "$first" 2>/dev/null
        wait "$first" 2>/dev/null
    fi
    rm -rf "$tmp"
    exit "$status"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

prefix=$tmp/prefix
cmake --install "$build" --prefix "$prefix" >"$tmp/install.log" || { cat "$tmp/install.log"; fail "install"; }

# Everything installed finds its libraries in the prefix.
for file in "$prefix"/lib/tintonia/*.so "$prefix"/lib/tintonia/Tintonia "$prefix"/lib/tintonia/tintonia-cli; do
    ! ldd "$file" | grep -q "not found" || fail "$file misses a library: $(ldd "$file" | grep 'not found')"
done
ls "$prefix"/lib/tintonia/waveplay.so "$prefix"/lib/tintonia/mpegplay.so >/dev/null || fail "plug-ins not installed"

version=$("$prefix/bin/tintonia" --version) || fail "tintonia --version"
[[ $version =~ ^Tintonia\ [0-9]+\.[0-9]+ ]] || fail "version line '$version'"
list=$("$prefix/bin/tintonia-cli" setup-list) || fail "tintonia-cli setup-list"
grep -q "Consona.csd" <<<"$list" || fail "setup-list does not show the installed setup data: $list"

desktop-file-validate "$prefix/share/applications/tintonia.desktop" || fail "desktop entry"
xmllint --noout "$prefix/share/mime/packages/tintonia.xml" || fail "MIME file is not well-formed XML"
update-mime-database "$prefix/share/mime" >/dev/null 2>&1 || fail "update-mime-database"
grep -q ":application/x-tintonia-project:\*\.tna" "$prefix/share/mime/globs2" || fail "no .tna glob"
grep -q ":application/x-tintonia-favourites:\*\.fsp" "$prefix/share/mime/globs2" || fail "no .fsp glob"
for size in 16 22 24 32 48 64 128 256; do
    png=$prefix/share/icons/hicolor/${size}x${size}/apps/tintonia.png
    [ -s "$png" ] || fail "icon $size missing"
    [ "$(identify -format '%wx%h' "$png")" = "${size}x${size}" ] || fail "icon $size has the wrong size"
done
xmllint --noout "$prefix/share/icons/hicolor/scalable/apps/tintonia.svg" || fail "scalable icon"

# Two starts: the second hands its project to the first and ends.
export HOME=$tmp/home TINTONIA_INSTANCE_KEY=tintonia-install-test-$$ TINTONIA_AUDIO=null SDL_AUDIODRIVER=dummy
export QT_QPA_PLATFORM=xcb
mkdir -p "$HOME"
head -c 2500 /dev/zero >"$tmp/song.tna"  # an empty project
window() {
    for _ in $(seq 200); do
        xwininfo -root -tree 2>/dev/null | grep -qF "\"$1\"" && return 0
        sleep 0.1
    done
    return 1
}
"$prefix/bin/tintonia" >"$tmp/first.log" 2>&1 &
first=$!
window "Tintonia [Untitled.tna]" || { cat "$tmp/first.log"; fail "the first start shows no window"; }
(cd "$tmp" && timeout 20 "$prefix/bin/tintonia" song.tna) || fail "the second start did not end by itself"
window "Tintonia [song.tna]" || { cat "$tmp/first.log"; fail "the running program did not open the project"; }
echo "installed copy works"
