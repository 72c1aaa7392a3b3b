#!/bin/bash
# Speed of gallery building, measured against peers on this machine in the same run:
#  - photos per second of gallery-build (default options: thumbnail, medium picture and the large
#    picture at its own size) beside ImageMagick, vipsthumbnail and libvips (vips-sizes: one decode
#    per photo for both sizes) making the same two sizes plus a full-size copy, on all cores;
#  - the same on one core for gallery-build and libvips;
#  - the Flash-video conversion of gallery-build beside running ffmpeg by hand with the same arguments.
# Usage: bench/gallery-build/bench-gallery.sh [BUILD_FOLDER]   (default: build; build it first)
# Environment: PHOTOS (default 40), RUNS (best of, default 3).
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
bin=$build/bench/bin
program=$build/program
photos=${PHOTOS:-40}
runs=${RUNS:-3}
cores=$(nproc)
convert=/usr/bin/convert
for tool in "$bin/gallery-build" "$bin/make-album" "$bin/vips-sizes" "$convert" vipsthumbnail ffmpeg; do
    command -v "$tool" > /dev/null || { echo "missing: $tool" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/photos" "$work/clips"

echo "Making $photos photos of 4000x3000 with detail and 3 clips of 10 s (once)..."
seq -w 1 "$photos" | xargs -P "$cores" -I{} "$convert" -seed {} -size 4000x3000 plasma:fractal \
    -attenuate 0.3 +noise Gaussian -quality 90 "$work/photos/photo{}.jpg"
clip() { ffmpeg -nostdin -loglevel error -y -f lavfi -i "testsrc=size=$1:rate=25:duration=10" \
    -f lavfi -i sine=duration=10 -shortest "${@:3}" "$work/clips/$2"; }
clip 640x480 a.avi -c:v mpeg4 -c:a libmp3lame
clip 720x576 b.mpg -c:v mpeg1video -c:a mp2
clip 480x360 c.mov -c:v mjpeg -c:a aac
"$bin/make-album" "$work/photos.gal" "Benchmark" "$work"/photos/*.jpg
"$bin/make-album" "$work/clips.gal" "Benchmark" "$work"/clips/*
"$bin/make-album" "$work/all.gal" "Benchmark" "$work"/photos/*.jpg "$work"/clips/*

# Peers: one output folder with p, w and f, like the gallery's.
fresh() { rm -rf "$work/out" && mkdir -p "$work/out/p" "$work/out/w" "$work/out/f"; }
# chunks N: the photo list split into N argument lists, one per line.
chunks() { ls "$work"/photos/*.jpg | awk -v n="$1" '{ line[NR % n] = line[NR % n] " " $0 } END { for (i in line) print line[i] }'; }
export work convert
magick_one() {
    local name; name=$(basename "$1")
    "$convert" -define jpeg:size=800x600 "$1" -strip \( +clone -thumbnail 400x300 -quality 80 \
        -write "$work/out/w/$name" +delete \) -thumbnail 100x100 -quality 70 "$work/out/p/$name"
    cp "$1" "$work/out/f/$name"
}
vipsthumbnail_chunk() {
    vipsthumbnail -s 400x300 -o "$work/out/w/%s.jpg[Q=80,strip]" "$@"
    vipsthumbnail -s 100x100 -o "$work/out/p/%s.jpg[Q=70,strip]" "$@"
    cp "$@" "$work/out/f/"
}
export -f magick_one vipsthumbnail_chunk

# best NAME COMMAND...: the shortest wall time of RUNS runs, each into a fresh output folder.
best() {
    local name=$1 best_ns=0; shift
    for _ in $(seq "$runs"); do
        fresh
        local start end
        start=$(date +%s%N)
        "$@" > /dev/null 2>&1 || { echo "$name failed" >&2; exit 1; }
        end=$(date +%s%N)
        if [ "$best_ns" -eq 0 ] || [ $((end - start)) -lt "$best_ns" ]; then best_ns=$((end - start)); fi
    done
    echo "$best_ns"
}
ours() { rm -rf "$work/out"; "$bin/gallery-build" "$program" "$1" "$work/out"; }
ours_one_core() { rm -rf "$work/out"; taskset -c 0 "$bin/gallery-build" "$program" "$1" "$work/out"; }
magick_all() { ls "$work"/photos/*.jpg | xargs -P "$cores" -n 1 bash -c 'magick_one "$1"' _; }
vipsthumbnail_all() { chunks "$cores" | xargs -P "$cores" -L 1 bash -c 'vipsthumbnail_chunk "$@"' _; }
vips_all() { chunks "$cores" | xargs -P "$cores" -L 1 "$bin/vips-sizes" "$work/out" 100 100 70 400 300 80; }
vips_one_core() { taskset -c 0 "$bin/vips-sizes" "$work/out" 100 100 70 400 300 80 "$work"/photos/*.jpg; }
flv_by_hand() {
    local i=0
    for clip in "$work"/clips/*; do
        # The sizes gallery-build gives these clips in the 400 x 300 box.
        local size
        case $(basename "$clip") in a.avi) size=400x300 ;; b.mpg) size=376x300 ;; c.mov) size=400x300 ;; esac
        ffmpeg -nostdin -y -nostats -loglevel error -i "file:$clip" -f flv -r 24000/1001 -s "$size" -b 1024k \
            -acodec mp3 -ab 128k -ar 44100 -fps_mode cfr -progress pipe:1 "file:$work/out/w/$i.flv"
        i=$((i + 1))
    done
}

rate() { awk -v n="$photos" -v ns="$1" 'BEGIN { printf "%.1f", n / (ns / 1e9) }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", b / a }'; }
seconds() { awk -v ns="$1" 'BEGIN { printf "%.2f", ns / 1e9 }'; }

echo "Measuring (best of $runs, $cores cores)..."
t_ours=$(best gallery-build ours "$work/photos.gal")
t_magick=$(best ImageMagick magick_all)
t_vipsthumbnail=$(best vipsthumbnail vipsthumbnail_all)
t_vips=$(best libvips vips_all)
t_ours1=$(best "gallery-build, 1 core" ours_one_core "$work/photos.gal")
t_vips1=$(best "libvips, 1 core" vips_one_core)
t_clips=$(best "gallery-build clips" ours "$work/clips.gal")
t_hand=$(best "ffmpeg by hand" flv_by_hand)
t_all=$(best "gallery-build photos and clips" ours "$work/all.gal")

best_peer=$t_magick
best_name=ImageMagick
if [ "$t_vipsthumbnail" -lt "$best_peer" ]; then best_peer=$t_vipsthumbnail; best_name=vipsthumbnail; fi
if [ "$t_vips" -lt "$best_peer" ]; then best_peer=$t_vips; best_name=libvips; fi

echo
echo "Photos per second ($photos photos of 4000x3000; thumbnail, medium and full-size picture each):"
printf "  %-28s %8s photos/s\n" "gallery-build ($cores cores)" "$(rate "$t_ours")"
printf "  %-28s %8s photos/s   gallery-build is %sx\n" "ImageMagick ($cores processes)" "$(rate "$t_magick")" "$(ratio "$t_ours" "$t_magick")"
printf "  %-28s %8s photos/s   gallery-build is %sx\n" "vipsthumbnail ($cores processes)" "$(rate "$t_vipsthumbnail")" "$(ratio "$t_ours" "$t_vipsthumbnail")"
printf "  %-28s %8s photos/s   gallery-build is %sx\n" "libvips ($cores processes)" "$(rate "$t_vips")" "$(ratio "$t_ours" "$t_vips")"
printf "  %-28s %8s photos/s\n" "gallery-build (1 core)" "$(rate "$t_ours1")"
printf "  %-28s %8s photos/s   gallery-build is %sx\n" "libvips (1 core)" "$(rate "$t_vips1")" "$(ratio "$t_ours1" "$t_vips1")"
echo "  ratio to the best peer ($best_name): $(ratio "$t_ours" "$best_peer") (goal: at least 2)"
echo
echo "Flash-video conversion of 3 clips of 10 s:"
echo "  gallery-build (preview pictures, copies and videos): $(seconds "$t_clips") s"
echo "  ffmpeg by hand, same arguments: $(seconds "$t_hand") s"
echo "  ratio gallery-build / by hand: $(awk -v a="$t_clips" -v b="$t_hand" 'BEGIN { printf "%.2f", a / b }') (goal: about 1.0)"
echo
echo "Whole gallery of $photos photos and 3 clips: $(seconds "$t_all") s"
