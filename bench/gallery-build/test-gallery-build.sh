#!/bin/bash
# The headless driver builds a real gallery from an album file: photos, a clip, a broken clip.
# Usage: test-gallery-build.sh BIN_FOLDER PROGRAM_FOLDER
set -euo pipefail
bin=$1
program=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }
make() { ffmpeg -nostdin -loglevel error -y "$@"; }

# A program folder of the build's text table, options and data-file templates, with a stock clip
# picture of its own (the page templates are not needed here).
mkdir -p "$work/program/html"
cp "$program/app.dat" "$program/options.cfg" "$work/program/"
cp "$program/html/index.html" "$program/html/gallery.json" "$program/html/object.json" "$work/program/html/"
make -f lavfi -i color=c=gray:size=320x240 -frames:v 1 "$work/program/html/video.jpg"
program="$work/program"

make -f lavfi -i testsrc=size=640x480 -frames:v 1 "$work/photo one.jpg"
make -f lavfi -i testsrc=size=480x640 -frames:v 1 "$work/photo2.JPEG"
make -f lavfi -i testsrc=size=320x240:rate=25:duration=1 -f lavfi -i sine=duration=1 "$work/clip.avi"
head -c 3000 /dev/zero | tr '\0' 'x' > "$work/broken.mov"
"$bin/make-album" "$work/album.gal" "Driver test" "$work/photo one.jpg" "$work/photo2.JPEG" "$work/clip.avi" \
    "$work/broken.mov"

# Photos and a clip only: every item is made, exit code 0.
"$bin/make-album" "$work/good.gal" "Good" "$work/photo one.jpg" "$work/clip.avi"
status=0
"$bin/gallery-build" "$program" "$work/good.gal" "$work/Good" > /dev/null 2> "$work/err.txt" || status=$?
[ "$status" -eq 0 ] || { cat "$work/err.txt"; fail "a good album gave exit code $status"; }

# With the broken clip the gallery is still built, the failure reported and the exit code 1.
status=0
"$bin/gallery-build" "$program" "$work/album.gal" "$work/ToWeb" > "$work/out.txt" 2> "$work/err.txt" || status=$?
[ "$status" -eq 1 ] || { cat "$work/out.txt" "$work/err.txt"; fail "exit code $status"; }
grep -q "^failed .*broken.mov" "$work/err.txt" || fail "the broken clip's failure was not reported"
grep -qx "1 of 4 items failed" "$work/err.txt" || fail "no count of failed items"
for file in index.html galdata.js p/00.jpg w/00.jpg f/00.jpg p/01.jpeg w/01.jpeg f/01.jpeg p/02.jpg w/02.jpg \
            w/02.avi w/02.flv p/03.jpg w/03.mov; do
    [ -s "$work/ToWeb/$file" ] || fail "missing $file"
done
[ ! -e "$work/ToWeb/w/03.flv" ] || fail "a broken clip left a video"
[ -d "$work/ToWeb/a" ] || fail "no folder a"
grep -qx "progress 0" "$work/out.txt" || fail "no first progress"
grep -qx "progress 75" "$work/out.txt" || fail "no progress for the fourth item"
grep -qx "status Resizing images..." "$work/out.txt" || fail "no status text"
grep -qx "built $work/ToWeb/index.html" "$work/out.txt" || fail "no end line"
grep -q "^message .*broken.mov" "$work/err.txt" || fail "the broken clip was not reported"
# galdata.js: UTF-16LE with its byte-order mark, naming every item in album order.
head -c 2 "$work/ToWeb/galdata.js" | od -An -tx1 | grep -q "ff fe" || fail "galdata.js has no byte-order mark"
names=$(iconv -f UTF-16LE -t UTF-8 "$work/ToWeb/galdata.js" | grep -o 'imageFile: "[^"]*"' | tr '\n' ' ')
[ "$names" = 'imageFile: "00.jpg" imageFile: "01.jpeg" imageFile: "02.jpg" imageFile: "03.jpg" ' ] ||
    fail "galdata.js lists: $names"

# An album of paths that cannot be read builds nothing and says so.
"$bin/make-album" "$work/missing-files.gal" "Missing" "$work/nothing1.jpg" "$work/nothing2.jpg"
status=0
"$bin/gallery-build" "$program" "$work/missing-files.gal" "$work/Missing" > /dev/null 2> "$work/err.txt" || status=$?
[ "$status" -eq 1 ] || fail "an album of unreadable photos gave exit code $status"
[ "$(grep -c "^failed .*nothing[12].jpg: cannot open" "$work/err.txt")" -eq 2 ] || { cat "$work/err.txt"; fail "unreadable photos not reported"; }

# An existing output folder is not built over; wrong arguments are refused.
status=0
"$bin/gallery-build" "$program" "$work/album.gal" "$work/ToWeb" > /dev/null 2>&1 || status=$?
[ "$status" -eq 2 ] || fail "an existing output folder gave $status"
status=0
"$bin/gallery-build" "$program" "$work/missing.gal" "$work/Other" > /dev/null 2>&1 || status=$?
[ "$status" -eq 2 ] || fail "a missing album gave $status"
[ ! -e "$work/Other" ] || fail "a missing album created the output folder"
status=0
"$bin/gallery-build" > /dev/null 2>&1 || status=$?
[ "$status" -eq 2 ] || fail "no arguments gave $status"
echo "gallery-build driver: 1 passed, 0 failed"
