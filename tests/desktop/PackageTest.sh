#!/usr/bin/env bash
# Builds the Debian package from a full build and checks it as a user's system
# would take it: lintian finds no error, its files and Depends are listed, the
# software-centre metadata, the menu entry and both manual pages pass their
# checkers, and, unpacked into a temporary root, both programs run from there
# with their data found and tintonia-cli's completion offers its commands.
# Usage: PackageTest.sh BUILD_DIR
set -euo pipefail
build=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$tmp/out" >"$tmp/cpack.log" 2>&1) || { cat "$tmp/cpack.log"; fail "cpack"; }
deb=$(ls "$tmp"/out/tintonia_*.deb)
echo "package: $(basename "$deb"), $(du -k "$deb" | cut -f1) KiB"

lintian --tag-display-limit 0 "$deb" >"$tmp/lintian.log" 2>&1 || true
cat "$tmp/lintian.log"
! grep -q '^E:' "$tmp/lintian.log" || fail "lintian reports errors"

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for lib in libqt6widgets6 libsdl2 libfluidsynth libdevil libgif libfftw3-single libasound2 soundfont; do
    grep -q "$lib" <<<"$depends" || fail "Depends names no $lib"
done
dpkg-deb -c "$deb" >"$tmp/files"
for path in ./usr/bin/tintonia ./usr/bin/tintonia-cli ./usr/lib/tintonia/Tintonia ./usr/lib/tintonia/waveplay.so \
    ./usr/lib/tintonia/SetUp/Consona.csd ./usr/share/applications/tintonia.desktop \
    ./usr/share/metainfo/org.tintonia.Tintonia.metainfo.xml ./usr/share/man/man1/tintonia.1.gz \
    ./usr/share/man/man1/tintonia-cli.1.gz ./usr/share/bash-completion/completions/tintonia-cli \
    ./usr/share/mime/packages/tintonia.xml ./usr/share/icons/hicolor/48x48/apps/tintonia.png \
    ./usr/share/icons/hicolor/48x48/mimetypes/application-x-tintonia-project.png ./usr/share/doc/tintonia/copyright; do
    grep -q " $path\( ->.*\)\?$" "$tmp/files" || fail "$path is not in the package"
done

root=$tmp/root
dpkg -x "$deb" "$root"
[[ $("$root/usr/bin/tintonia" --version) =~ ^Tintonia\ [0-9] ]] || fail "tintonia --version"
[[ $("$root/usr/bin/tintonia-cli" --version) =~ ^tintonia-cli\ [0-9] ]] || fail "tintonia-cli --version"
for program in tintonia tintonia-cli; do
    "$root/usr/bin/$program" --version | grep -q "GPL-3.0-or-later" || fail "$program --version names no licence"
done
grep -q "^License: GPL-3.0-or-later" "$root/usr/share/doc/tintonia/copyright" || fail "copyright names no licence"
grep -q "<project_license>GPL-3.0-or-later</project_license>" \
    "$root/usr/share/metainfo/org.tintonia.Tintonia.metainfo.xml" || fail "metainfo names no project licence"
list=$("$root/usr/bin/tintonia-cli" setup-list) || fail "tintonia-cli setup-list"
grep -q "$root/usr/lib/tintonia/SetUp/Consona.csd" <<<"$list" || fail "tintonia-cli does not find its setup data: $list"

appstreamcli validate --no-net "$root/usr/share/metainfo/org.tintonia.Tintonia.metainfo.xml" || fail "metainfo"
desktop-file-validate "$root/usr/share/applications/tintonia.desktop" || fail "desktop entry"
for page in tintonia tintonia-cli; do
    text=$(MANWIDTH=80 man -l "$root/usr/share/man/man1/$page.1.gz" 2>&1) || fail "man -l $page"
    grep -q "^NAME" <<<"$text" || fail "the $page page has no NAME section"
    grep -q -- "--help" <<<"$text" || fail "the $page page does not carry the --help text"
done

# The completion, as bash would call it for "tintonia-cli sch<Tab>" and
# "tintonia-cli scheme --lu<Tab>".
offered=$(PATH="$root/usr/bin:$PATH" bash -c '
    source /usr/share/bash-completion/bash_completion
    source "$1"
    COMP_WORDS=(tintonia-cli sch); COMP_CWORD=1; COMP_LINE="tintonia-cli sch"; COMP_POINT=${#COMP_LINE}
    _tintonia_cli; echo "${COMPREPLY[*]}"
    COMP_WORDS=(tintonia-cli scheme --lu); COMP_CWORD=2; COMP_LINE="tintonia-cli scheme --lu"; COMP_POINT=${#COMP_LINE}
    _tintonia_cli; echo "${COMPREPLY[*]}"' bash "$root/usr/share/bash-completion/completions/tintonia-cli")
[ "$offered" = $'scheme\n--luminance' ] || fail "completion offered: $offered"
echo "package checks passed"
