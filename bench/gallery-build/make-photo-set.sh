#!/bin/bash
# Makes the benchmark's album: a mixed set of photo-like JPEGs as cameras and photo programs write
# them, and two clips, the same on every run (every picture from its own seed).
#  - 60 photos: 24 MP (6000x4000) and 12 MP (4000x3000) alternately, every third pair portrait;
#    2 in 5 progressive, chroma 4:2:0, 4:2:2 and 4:4:4 in turn, every fourth with camera EXIF and an
#    embedded 160x120 thumbnail; all at quality 90 (cjpeg, libjpeg's own encoder);
#  - 2 clips of 10 s, 1920x1080 H.264 at 29.97 frames/s with grain at 16 Mbit/s (at most 20), AAC
#    stereo sound.
# Usage: make-photo-set.sh BIN_FOLDER OUTPUT_FOLDER   (BIN_FOLDER holds make-photo)
# Writes OUTPUT_FOLDER/photos/*.jpg and OUTPUT_FOLDER/clips/*, then OUTPUT_FOLDER/complete.
set -euo pipefail
bin=$1
out=$2
count=${PHOTO_COUNT:-60}
for tool in "$bin/make-photo" cjpeg /usr/bin/convert exiftool ffmpeg; do
    command -v "$tool" > /dev/null || { echo "missing: $tool" >&2; exit 1; }
done
mkdir -p "$out/photos" "$out/clips"
rm -f "$out/complete"

# photo INDEX: one photo, its kind taken from its index.
photo() {
    local i=$1 width height sample progressive="" name
    if [ $((i % 2)) -eq 0 ]; then width=6000; height=4000; else width=4000; height=3000; fi
    if [ $((i / 2 % 3)) -eq 2 ]; then local t=$width; width=$height; height=$t; fi
    case $((i % 3)) in 0) sample=2x2 ;; 1) sample=2x1 ;; *) sample=1x1 ;; esac
    case $((i % 5)) in 1 | 3) progressive=-progressive ;; esac
    name=$(printf "%s/photos/IMG_%04d.jpg" "$out" $((i + 1)))
    "$bin/make-photo" $((i + 1)) $width $height | cjpeg -quality 90 -sample $sample $progressive > "$name.tmp"
    if [ $((i % 4)) -eq 0 ]; then
        /usr/bin/convert -define jpeg:size=320x320 "$name.tmp" -thumbnail 160x120 -quality 75 "$name.thumb.jpg"
        exiftool -q -overwrite_original -Make=Albavista -Model="Bench Camera" \
            -DateTimeOriginal="2024:05:01 12:00:$(printf %02d $((i % 60)))" -ExposureTime=1/125 -FNumber=5.6 \
            -ISO=200 -Orientation#=1 "-ThumbnailImage<=$name.thumb.jpg" "$name.tmp"
        rm -f "$name.thumb.jpg"
    fi
    mv "$name.tmp" "$name"
}
export -f photo
export bin out
seq 0 $((count - 1)) | xargs -P "$(nproc)" -I{} bash -c 'photo {}'

clip() {
    ffmpeg -nostdin -loglevel error -y -f lavfi -i "testsrc2=size=1920x1080:rate=30000/1001:duration=10,noise=alls=10:allf=t" \
        -f lavfi -i "sine=frequency=$2:sample_rate=48000:duration=10" -ac 2 -c:v libx264 -preset veryfast \
        -b:v 16M -maxrate 20M -bufsize 20M -pix_fmt yuv420p -threads 4 -c:a aac -b:a 160k -fflags +bitexact "$out/clips/$1"
}
clip MVI_0001.mp4 440
clip MVI_0002.mov 660
touch "$out/complete"
