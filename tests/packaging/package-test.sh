#!/bin/sh
# Builds the Debian package from a built tree, unpacks it into a throwaway
# root and runs the installed encoders from there.
# Usage: package-test.sh BUILD_FOLDER FIXTURES_FOLDER
set -eu
build=$1
media=$2/media
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; fail "cpack did not make a package"; }
deb=$(find "$work/out" -maxdepth 1 -name 'tarnwick_*.deb' | head -n 1)
[ -n "$deb" ] || fail "no tarnwick_*.deb in $work/out"

# Library dependencies come from dpkg-shlibdeps; ffmpeg is named by hand.
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for needed in ffmpeg libqt6core6 libqt6widgets6 libmpv libdvdread libopencore-amrnb; do
    case "$depends" in
        *"$needed"*) ;;
        *) fail "Depends lacks $needed" ;;
    esac
done

root="$work/root"
dpkg -x "$deb" "$root"
for file in usr/bin/tarnwick usr/lib/tarnwick/tarnwick usr/lib/tarnwick/register.dat usr/lib/tarnwick/mydvd.dll \
            usr/lib/tarnwick/profiles.pop usr/lib/tarnwick/lug.ini usr/lib/tarnwick/skn.skn \
            usr/share/applications/tarnwick.desktop usr/share/metainfo/tarnwick.metainfo.xml \
            usr/share/icons/hicolor/scalable/apps/tarnwick.svg; do
    [ -e "$root/$file" ] || fail "the package lacks /$file"
done
[ -x "$root/usr/bin/tarnwick" ] || fail "/usr/bin/tarnwick is not executable"

# The installed file encoder probes and converts from the unpacked tree.
app="$root/usr/lib/tarnwick"
# Like ffmpeg, a probe without an output ends with status 1 after its report.
"$app/register.dat" -i "$media/clip.mp4" >"$work/probe.txt" 2>&1 || true
grep -q 'Duration: 00:00:03' "$work/probe.txt" || { cat "$work/probe.txt" >&2; fail "no probe report"; }
"$app/register.dat" -y -i "$media/clip.mp4" -t 1 -s 320x240 -vcodec mpeg4 -acodec aac -ac 2 "$work/out.mp4" \
    >"$work/convert.txt" 2>&1 || { cat "$work/convert.txt" >&2; fail "the installed register.dat cannot convert"; }
ffprobe -v error -show_entries stream=codec_name -of csv=p=0 "$work/out.mp4" | grep -q mpeg4 ||
    fail "the converted file has no MPEG-4 video"

# The installed disc encoder answers from the same tree (a run without a
# title to read ends with its usage message, not a missing library).
if "$app/mydvd.dll" >"$work/mydvd.txt" 2>&1; then :; fi
if grep -q 'error while loading shared libraries' "$work/mydvd.txt"; then
    cat "$work/mydvd.txt" >&2
    fail "the installed mydvd.dll cannot start"
fi
