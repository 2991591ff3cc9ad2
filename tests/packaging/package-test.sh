#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# Builds the Debian package from a built tree and checks it as a Debian
# maintainer would: lintian, the desktop entry and AppStream validators,
# stripped programs, data files as the sources hold them; then installs it on
# this system, starts the installed window and converts with the installed
# command-line program, and removes it again.
# Usage: package-test.sh BUILD_FOLDER FIXTURES_FOLDER SOURCE_FOLDER
# Installing needs root; without it the test is skipped (status 77).
set -eu
build=$1
media=$2/media
source=$3
[ "$(id -u)" -eq 0 ] || { echo "SKIP: installing the package needs root"; exit 77; }
work=$(mktemp -d)
fail() { echo "FAIL: $*" >&2; exit 1; }

# One package test at a time on this system: another would install over it.
exec 9>/tmp/tarnwick-package-test.lock
flock 9
installed() { dpkg-query -W -f='${Status}' tarnwick 2>/dev/null | grep -q ' installed$'; }
installed && fail "a tarnwick package is installed already; remove it first"
cleanup() {
    if installed; then
        apt-get remove -y tarnwick >/dev/null 2>&1 || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; fail "cpack did not make a package"; }
deb=$(find "$work/out" -maxdepth 1 -name 'tarnwick_*.deb' | head -n 1)
[ -n "$deb" ] || fail "no tarnwick_*.deb in $work/out"
deb=$(readlink -f "$deb")  # apt-get takes a package file by its absolute path only

# Library dependencies come from dpkg-shlibdeps; ffmpeg is named by hand.
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for needed in ffmpeg libqt6core6 libqt6widgets6 libmpv libdvdread libopencore-amrnb; do
    case "$depends" in
        *"$needed"*) ;;
        *) fail "Depends lacks $needed" ;;
    esac
done
recommends=$(dpkg-deb -f "$deb" Recommends)
for wanted in fonts-noto-cjk xdg-utils; do
    case "$recommends" in
        *"$wanted"*) ;;
        *) fail "Recommends lacks $wanted" ;;
    esac
done
# The summary once, then the text indented by one blank, with no blank first line.
dpkg-deb -f "$deb" Description >"$work/description"
sed -n 2p "$work/description" | grep -q '^ [^ .]' || { cat "$work/description" >&2; fail "the Description's text is laid out wrongly"; }

lintian --fail-on error --display-level '>=warning' "$deb" >"$work/lintian.txt" 2>&1 ||
    { cat "$work/lintian.txt" >&2; fail "lintian reports an error"; }
cat "$work/lintian.txt"

root="$work/root"
dpkg -x "$deb" "$root"
app="$root/usr/lib/tarnwick"
for file in usr/bin/tarnwick usr/bin/tarnwick-cli usr/lib/tarnwick/tarnwick usr/lib/tarnwick/tarnwick-cli \
            usr/lib/tarnwick/register.dat usr/lib/tarnwick/mydvd.dll usr/lib/tarnwick/ifo-reader \
            usr/lib/tarnwick/images usr/share/applications/tarnwick.desktop \
            usr/share/metainfo/example.tarnwick.Tarnwick.metainfo.xml usr/share/icons/hicolor/scalable/apps/tarnwick.svg \
            usr/share/man/man1/tarnwick.1.gz usr/share/man/man1/tarnwick-cli.1.gz \
            usr/share/bash-completion/completions/tarnwick-cli \
            usr/share/doc/tarnwick/copyright usr/share/doc/tarnwick/changelog.Debian.gz; do
    [ -e "$root/$file" ] || fail "the package lacks /$file"
done
desktop-file-validate "$root/usr/share/applications/tarnwick.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$root/usr/share/metainfo/example.tarnwick.Tarnwick.metainfo.xml" ||
    fail "appstreamcli validate"
grep -q '^MimeType=.*x-content/video-dvd;' "$root/usr/share/applications/tarnwick.desktop" ||
    fail "the desktop entry is not offered for an inserted DVD"

for program in tarnwick tarnwick-cli register.dat mydvd.dll ifo-reader; do
    if readelf -S "$app/$program" | grep -q -e '\.symtab' -e '\.debug_'; then
        fail "$program is not stripped"
    fi
done

# Every data file is the one of the sources (a chosen language's in place of
# the English one), and nothing else but the programs and pictures is there.
language=$(sed -n 's/^TARNWICK_LANGUAGE:[A-Z]*=//p' "$build/CMakeCache.txt")
for shipped in "$source"/data/app/*; do
    name=$(basename "$shipped")
    if [ -n "$language" ] && [ -e "$source/data/lang/$language/$name" ]; then
        shipped="$source/data/lang/$language/$name"
    fi
    cmp "$shipped" "$app/$name" || fail "/usr/lib/tarnwick/$name differs from $shipped"
done
for installed in "$app"/*; do
    name=$(basename "$installed")
    case "$name" in
        tarnwick | tarnwick-cli | register.dat | mydvd.dll | ifo-reader | images) ;;
        *) [ -e "$source/data/app/$name" ] || fail "/usr/lib/tarnwick/$name is not a data file of the sources" ;;
    esac
done

# Installed on this system, from the package alone (its dependencies are here).
find /usr -name '*tarnwick*' | sort >"$work/before.txt"
apt-get install -y --no-install-recommends "$deb" >"$work/install.txt" 2>&1 ||
    { cat "$work/install.txt" >&2; fail "apt-get cannot install the package"; }

home="$work/home"
mkdir -p "$home" "$work/runtime"
chmod 700 "$work/runtime"
run_as_user() {
    env HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_STATE_HOME="$home/state" \
        XDG_RUNTIME_DIR="$work/runtime" "$@"
}

# The launcher on the PATH starts the window, which paints.
run_as_user TARNWICK_FIRST_PAINT_FILE="$work/painted" xvfb-run -a -s "-screen 0 1280x1024x24" sh -c '
    /usr/bin/tarnwick & pid=$!
    tries=0
    while [ ! -s "$1" ] && [ $tries -lt 600 ] && kill -0 $pid 2>/dev/null; do sleep 0.1; tries=$((tries + 1)); done
    kill $pid 2>/dev/null; wait $pid 2>/dev/null
    [ -s "$1" ]' sh "$work/painted" || fail "the installed tarnwick did not show its window"

# The installed encoders start from their folder: the file encoder reads a
# clip (like ffmpeg, a probe without an output ends with status 1 after its
# report), and a disc encoder run without a title ends with its usage message,
# not a missing library.
/usr/lib/tarnwick/register.dat -i "$media/clip.mp4" >"$work/probe.txt" 2>&1 || true
grep -q 'Duration: 00:00:03' "$work/probe.txt" || { cat "$work/probe.txt" >&2; fail "no probe report"; }
/usr/lib/tarnwick/mydvd.dll >"$work/mydvd.txt" 2>&1 || true
if grep -q 'error while loading shared libraries' "$work/mydvd.txt"; then
    cat "$work/mydvd.txt" >&2
    fail "the installed mydvd.dll cannot start"
fi

# The command-line program on the PATH converts a clip with the installed encoders.
mkdir "$work/converted"
run_as_user tarnwick-cli convert --profile 4 --size 320x240 --output "$work/converted" "$media/clip.mp4" \
    >"$work/convert.txt" 2>&1 || { cat "$work/convert.txt" >&2; fail "the installed tarnwick-cli cannot convert"; }
converted=$(find "$work/converted" -type f | head -n 1)
[ -n "$converted" ] && ffprobe -v error -show_entries stream=codec_type -of csv=p=0 "$converted" | grep -q video ||
    fail "tarnwick-cli made no video"
run_as_user tarnwick-cli --version | grep -q '^tarnwick-cli [0-9]' || fail "tarnwick-cli --version"

# Running the programs changed none of the installed files.
verify=$(dpkg --verify tarnwick) || true
[ -z "$verify" ] || fail "installed files changed: $verify"

apt-get remove -y tarnwick >"$work/remove.txt" 2>&1 || { cat "$work/remove.txt" >&2; fail "apt-get remove"; }
find /usr -name '*tarnwick*' | sort >"$work/after.txt"
diff "$work/before.txt" "$work/after.txt" || fail "apt-get remove left files under /usr"
dpkg -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' | while read -r path; do
    case "$path" in
        */) ;;
        *) [ ! -e "$path" ] || fail "$path is left after apt-get remove" ;;
    esac
done
