#!/bin/bash
# Speed and memory of gallery building on a realistic mixed photo set, beside peers run as their
# users run them at their best, all measured in this one call on this machine:
#  - gallery-build with the shipped options (thumbnail 100x100 q70, medium 400x300 q80) in large
#    mode 0 (the large picture at its own size) and large mode 1 (fitted into 800x600, q100);
#  - the libvips program vips-sizes (one process, a thread per core over all photos, each file read
#    once, shrink-on-load, all sizes from one decode, stripped, the same qualities and fit);
#  - vipsthumbnail, one thread per process, a process per core over batches of photos, once per
#    size (plus a copy of the file in mode 0);
#  - ImageMagick's convert with the jpeg:size hint of the largest box, one thread per process, a
#    process per core, all sizes from one read (plus a copy in mode 0);
#  - the decoding limit: djpeg decoding every photo at the scale that gallery-build decodes it at,
#    a process per core, without encoding anything;
#  - the Flash-video conversion: gallery-build on an album of the two clips beside ffmpeg alone
#    converting them with the same arguments one after the other;
#  - an album of the photos with the two clips in the middle.
# Every command runs RUNS times, the commands taking turns run by run, in the reverse order every
# other run, each from an empty output folder after a sync (each run timed by hyperfine). Times are medians with min-max; every ratio is peer time / our time (above 1: we are
# faster). Peak memory (maximum resident set) of one run each. The outputs are counted and their
# sizes checked after the runs.
# Usage: bench/gallery-build/bench-gallery.sh [BUILD_FOLDER]   (default: build; build it first)
# Environment: RUNS (default 5); BENCH_CACHE (where the generated set is kept between calls).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-build}" && pwd)
bin=$build/bench/bin
runs=${RUNS:-5}
cores=$(nproc)
convert=/usr/bin/convert
for tool in "$bin/gallery-build" "$bin/make-album" "$bin/make-options" "$bin/make-photo" "$bin/vips-sizes" \
            "$convert" /usr/bin/identify /usr/bin/time vipsthumbnail djpeg ffmpeg ffprobe hyperfine; do
    command -v "$tool" > /dev/null || { echo "missing: $tool" >&2; exit 1; }
done

# The set, made once for each version of its generator.
cache=${BENCH_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/albavista-bench}
version=$(cat "$here/make-photo-set.sh" "$here/MakePhoto.cpp" | sha1sum | cut -c1-12)
set=$cache/gallery-set-$version
if [ ! -e "$set/complete" ]; then
    echo "Making the photo set in $set (once)..."
    bash "$here/make-photo-set.sh" "$bin" "$set"
fi
mapfile -t photos < <(ls "$set"/photos/*.jpg)
mapfile -t clips < <(ls "$set"/clips/*)
count=${#photos[@]}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export work bin convert cores set

# Program folders of the build, one per large mode.
for mode in 0 1; do
    cp -r "$build/program" "$work/program$mode"
    "$bin/make-options" "$work/program$mode" $mode
done
half=$((count / 2))
"$bin/make-album" "$work/photos.gal" "Benchmark" "${photos[@]}"
"$bin/make-album" "$work/clips.gal" "Benchmark" "${clips[@]}"
"$bin/make-album" "$work/mixed.gal" "Benchmark" "${photos[@]:0:$half}" "${clips[0]}" \
    "${photos[@]:$half:$((count - half))}" "${clips[1]}"
# Each photo's size, as "name width height".
/usr/bin/identify -ping -format "%f %w %h\n" "${photos[@]}" > "$work/photo-sizes.txt"

# fit W H BOX_W BOX_H: the gallery's fitting rule (aspect kept, truncated).
fit_awk='function fit(w, h, bw, bh) { r = w / h; if (bw / bh < r) { fw = bw; fh = int(bw / r) } else { fw = int(bh * r); fh = bh } }'
# djpeg's jobs for a large mode: the scale n/8 at which gallery-build decodes each photo (the
# smallest that still covers every scaled size).
for mode in 0 1; do
    awk -v mode=$mode -v folder="$set/photos" "$fit_awk"'
        { w = $2; h = $3; needw = 1; needh = 1
          split("100 100 400 300 800 600", box, " ")
          for (i = 0; i < (mode == 1 ? 3 : 2); ++i) {
              fit(w, h, box[i * 2 + 1], box[i * 2 + 2]); if (fw > needw) needw = fw; if (fh > needh) needh = fh }
          for (n = 1; n <= 8; ++n) if (int((w * n + 7) / 8) >= needw && int((h * n + 7) / 8) >= needh) break
          print n "/8", folder "/" $1 }' "$work/photo-sizes.txt" > "$work/djpeg-jobs$mode.txt"
done

# The commands, each writing into $work/out (made fresh before every run).
ours() { "$bin/gallery-build" "$work/program$1" "$work/$2.gal" "$work/out/ToWeb" > /dev/null; }
vips_program() {
    "$bin/vips-sizes" "$work/out" "$cores" "$1" 100 100 70 400 300 80 800 600 100 "$set"/photos/*.jpg
}
vipsthumbnail_batch() {
    local mode=$1; shift
    VIPS_CONCURRENCY=1 vipsthumbnail -s 100x100 -o "$work/out/p/%s.jpg[Q=70,strip]" "$@"
    VIPS_CONCURRENCY=1 vipsthumbnail -s 400x300 -o "$work/out/w/%s.jpg[Q=80,strip]" "$@"
    if [ "$mode" -eq 1 ]; then
        VIPS_CONCURRENCY=1 vipsthumbnail -s 800x600 -o "$work/out/f/%s.jpg[Q=100,strip]" "$@"
    else
        cp "$@" "$work/out/f/"
    fi
}
vipsthumbnail_all() { ls "$set"/photos/*.jpg | xargs -P "$cores" -n 4 bash -c 'vipsthumbnail_batch "$@"' _ "$1"; }
magick_one() {
    local mode=$1 file=$2 name
    name=$(basename "$file")
    if [ "$mode" -eq 1 ]; then
        "$convert" -limit thread 1 -define jpeg:size=800x600 "$file" -strip \
            \( +clone -thumbnail 800x600 -quality 100 -write "$work/out/f/$name" +delete \) \
            \( +clone -thumbnail 400x300 -quality 80 -write "$work/out/w/$name" +delete \) \
            -thumbnail 100x100 -quality 70 "$work/out/p/$name"
    else
        "$convert" -limit thread 1 -define jpeg:size=400x300 "$file" -strip \
            \( +clone -thumbnail 400x300 -quality 80 -write "$work/out/w/$name" +delete \) \
            -thumbnail 100x100 -quality 70 "$work/out/p/$name"
        cp "$file" "$work/out/f/$name"
    fi
}
magick_all() { ls "$set"/photos/*.jpg | xargs -P "$cores" -n 1 bash -c 'magick_one "$@"' _ "$1"; }
decoding_limit() { xargs -P "$cores" -L 1 djpeg -outfile /dev/null -scale < "$work/djpeg-jobs$1.txt"; }
# The conversions ffmpeg alone makes of the clips, with gallery-build's arguments.
: > "$work/ffmpeg-jobs.txt"
for clip in "${clips[@]}"; do
    size=$(ffprobe -v error -select_streams v:0 -show_entries stream=width,height -of csv=p=0 "$clip" |
        awk -F, "$fit_awk"'{ fit($1, $2, 400, 300); print fw + fw % 2 "x" fh + fh % 2 }')
    echo "$clip $size" >> "$work/ffmpeg-jobs.txt"
done
ffmpeg_alone() {
    local i=0 clip size
    while read -r clip size; do
        ffmpeg -nostdin -y -nostats -loglevel error -i "file:$clip" -f flv -r 24000/1001 -s "$size" -b 1024k \
            -acodec mp3 -ab 128k -ar 44100 -fps_mode cfr -progress pipe:1 "file:$work/out/w/$i.flv" > /dev/null
        i=$((i + 1))
    done < "$work/ffmpeg-jobs.txt"
}
export -f ours vips_program vipsthumbnail_batch vipsthumbnail_all magick_one magick_all decoding_limit ffmpeg_alone

names=("ours0" "vips0" "vipsthumbnail0" "magick0" "limit0" "ours1" "vips1" "vipsthumbnail1" "magick1" "limit1"
       "oursclips" "ffmpeg" "oursmixed")
declare -A command=(
    [ours0]="ours 0 photos" [vips0]="vips_program 0" [vipsthumbnail0]="vipsthumbnail_all 0"
    [magick0]="magick_all 0" [limit0]="decoding_limit 0"
    [ours1]="ours 1 photos" [vips1]="vips_program 1" [vipsthumbnail1]="vipsthumbnail_all 1"
    [magick1]="magick_all 1" [limit1]="decoding_limit 1"
    [oursclips]="ours 0 clips" [ffmpeg]="ffmpeg_alone" [oursmixed]="ours 0 mixed")
# Every command starts with an empty output folder and no writes of the one before still pending.
fresh() { rm -rf "$work/out" && mkdir -p "$work/out/p" "$work/out/w" "$work/out/f" && sync; }

load_before=$(cut -d' ' -f1-3 /proc/loadavg)
echo "Measuring: $count photos, ${#clips[@]} clips, $cores cores, $runs runs each, the commands taking turns..."
for run in $(seq "$runs"); do
    # The order turns round every other run, so no command always follows the same one (a heavy
    # run before leaves the processor hotter and the disk busier for whatever comes next).
    order=("${names[@]}")
    if [ $((run % 2)) -eq 0 ]; then
        order=()
        for ((i = ${#names[@]} - 1; i >= 0; --i)); do order+=("${names[$i]}"); done
    fi
    for name in "${order[@]}"; do
        fresh
        hyperfine --shell bash --runs 1 --style none --export-csv "$work/run.csv" "${command[$name]}" > /dev/null 2> "$work/err.txt" ||
            { cat "$work/err.txt" >&2; echo "$name failed" >&2; exit 1; }
        awk -F, 'NR == 2 { print $2 }' "$work/run.csv" >> "$work/times-$name.txt"
        [ "$run" -lt "$runs" ] || cp -r "$work/out" "$work/last-$name"
    done
    echo "  run $run of $runs done"
done

# Checks: every output present, non-empty, of the right size (the peers' rounding may differ by 1).
check() {
    local name=$1 root=$2 mode=$3 slack=$4 folder boxes
    for folder in p w f; do
        local made
        made=$(find "$root/$folder" -name '*.jpg' -size +0 | wc -l)
        [ "$made" -eq "$count" ] || { echo "CHECK FAILED: $name made $made of $count pictures in $folder/" >&2; exit 1; }
    done
    boxes="p 100 100 w 400 300"
    [ "$mode" -eq 1 ] && boxes="$boxes f 800 600"
    set -- $boxes
    while [ $# -gt 0 ]; do
        /usr/bin/identify -ping -format "%f %w %h\n" "$root/$1"/*.jpg |
            awk -v slack="$slack" -v bw="$2" -v bh="$3" -v what="$name $1/" "$fit_awk"'
                NR == FNR { w[$1] = $2; h[$1] = $3; next }
                { fit(w[$1], h[$1], bw, bh); d1 = $2 - fw; d2 = $3 - fh
                  if (d1 < -slack || d1 > slack || d2 < -slack || d2 > slack) {
                      print "CHECK FAILED: " what $1 " is " $2 "x" $3 ", not " fw "x" fh > "/dev/stderr"; exit 1 } }' \
                "$work/photo-sizes.txt" -
        shift 3
    done
    if [ "$mode" -eq 0 ]; then
        /usr/bin/identify -ping -format "%f %w %h\n" "$root/f"/*.jpg |
            awk -v what="$name f/" 'NR == FNR { s[$1] = $2 " " $3; next }
                s[$1] != $2 " " $3 { print "CHECK FAILED: " what $1 " is not at its own size" > "/dev/stderr"; exit 1 }' \
                "$work/photo-sizes.txt" -
    fi
}
# Our names are the item numbers; the photos are in album (name) order.
ours_as_names() {
    local root=$1 folder i
    for folder in p w f; do
        mkdir -p "$work/renamed/$folder"
        i=0
        for photo in "${photos[@]}"; do
            ln -sf "$root/$folder/$(printf %02d $i).jpg" "$work/renamed/$folder/$(basename "$photo")"
            i=$((i + 1))
        done
    done
}
for mode in 0 1; do
    rm -rf "$work/renamed"
    ours_as_names "$work/last-ours$mode/ToWeb"
    check "gallery-build" "$work/renamed" $mode 0
    check "libvips program" "$work/last-vips$mode" $mode 1
    check "vipsthumbnail" "$work/last-vipsthumbnail$mode" $mode 1
    check "ImageMagick" "$work/last-magick$mode" $mode 1
done
for name in oursclips oursmixed; do
    flvs=$(find "$work/last-$name/ToWeb/w" -name '*.flv' -size +0 | wc -l)
    [ "$flvs" -eq "${#clips[@]}" ] || { echo "CHECK FAILED: $name made $flvs videos" >&2; exit 1; }
done
mixed_pictures=$(find "$work/last-oursmixed/ToWeb/p" -name '*.jpg' -size +0 | wc -l)
[ "$mixed_pictures" -eq $((count + ${#clips[@]})) ] || { echo "CHECK FAILED: the mixed album made $mixed_pictures thumbnails" >&2; exit 1; }
echo "Checked: every command made every picture at the right size."

load_after=$(cut -d' ' -f1-3 /proc/loadavg)

# Peak memory of one run each.
peak() { fresh; /usr/bin/time -f "%M" -o "$work/peak.txt" bash -c "$1" > /dev/null; awk '{ printf "%d", $1 / 1024 }' "$work/peak.txt"; }
mem_ours0=$(peak "ours 0 photos")
mem_ours1=$(peak "ours 1 photos")
mem_mixed=$(peak "ours 0 mixed")
mem_vips0=$(peak "vips_program 0")
mem_vips1=$(peak "vips_program 1")

# stats NAME: "median min max" of the runs in seconds.
stats() { sort -g "$work/times-$1.txt" | awk '{ t[NR] = $1 } END { m = NR % 2 ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2; printf "%.3f %.3f %.3f", m, t[1], t[NR] }'; }
median() { stats "$1" | cut -d' ' -f1; }
row() {  # row LABEL NAME [OURS]: one line of the table, with the ratio to OURS when given
    local label=$1 name=$2 ours=${3:-} s ratio=""
    read -r m lo hi <<< "$(stats "$name")"
    [ -n "$ours" ] && ratio=$(awk -v p="$m" -v o="$(median "$ours")" 'BEGIN { printf "%.2f", p / o }')
    printf "| %-58s | %6.2f (%.2f–%.2f) | %5s |\n" "$label" "$m" "$lo" "$hi" "$ratio"
}
echo
echo "Load average of the machine (1, 5, 15 min) before the runs: $load_before, after: $load_after"
echo "Gallery build of $count photos ($(awk '{ n += $2 * $3 } END { printf "%.0f", n / 1e6 }' "$work/photo-sizes.txt") megapixels, $(du -sm "$set/photos" | cut -f1) MB), $cores cores, median (min–max) of $runs alternating runs in seconds; ratio = peer time / our time:"
for mode in 0 1; do
    echo
    [ $mode -eq 0 ] && echo "Large mode 0 (thumbnail, medium, large at its own size):" ||
        echo "Large mode 1 (thumbnail, medium, large fitted into 800x600 at quality 100):"
    echo "| command                                                    | time s              | ratio |"
    echo "|------------------------------------------------------------|---------------------|-------|"
    row "gallery-build" "ours$mode"
    row "libvips program, $cores threads" "vips$mode" "ours$mode"
    row "vipsthumbnail, $cores processes of 1 thread" "vipsthumbnail$mode" "ours$mode"
    row "ImageMagick with jpeg:size, $cores processes of 1 thread" "magick$mode" "ours$mode"
    row "decoding limit: djpeg -scale, $cores processes, no encoding" "limit$mode" "ours$mode"
    mem=mem_ours$mode; vmem=mem_vips$mode
    echo "gallery-build is $(awk -v o="$(median "ours$mode")" -v l="$(median "limit$mode")" 'BEGIN { printf "%.2f", o / l }') times the decoding limit (goal: at most 1.3); peak memory ${!mem} MB (goal: at most 400), libvips program ${!vmem} MB"
done
echo
echo "Flash video of ${#clips[@]} clips of 10 s at 1920x1080 (H.264, AAC):"
echo "| command                                                    | time s              | ratio |"
echo "|------------------------------------------------------------|---------------------|-------|"
row "gallery-build, album of the clips" "oursclips"
row "ffmpeg alone, the same conversions one after the other" "ffmpeg" "oursclips"
echo "(goal: ratio at least 0.95, gallery-build at most 1.05 times ffmpeg alone)"
echo
echo "Album of the $count photos with the two clips in the middle, large mode 0:"
row "gallery-build" "oursmixed"
echo "$(awk -v m="$(median oursmixed)" -v p="$(median ours0)" -v c="$(median oursclips)" \
    'BEGIN { printf "%.2f of photos and clips built apart (%.2f s + %.2f s)", m / (p + c), p, c }'); peak memory $mem_mixed MB"
