#!/usr/bin/env bash
# The gallery window's speed, each against its peer in the same run (under xvfb-run when there is
# no display): start to a shown window filled with a 1000-item album against a bare wxFrame program
# (hyperfine, alternating), the preview of a 24-megapixel photo against a full wxImage load and
# scale, and one Add of 1000 files.  Usage: bench-albavis.sh [BUILD_FOLDER]
set -euo pipefail
build="$(cd "${1:-$(dirname "$0")/../../build}" && pwd)"
bin="$build/bench/bin"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$build"
fi
export GSETTINGS_BACKEND=memory
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp "$build/program/app.dat" "$work/"
files=()
for i in $(seq 1 1000); do files+=("/photos/trip/picture-$i.jpg"); done
"$bin/make-album" "$work/albavis.gal" Trip "${files[@]}" >/dev/null

echo "== start to a shown window with 1000 items, against a bare wxFrame program"
# hyperfine runs one command after the other; rounds that alternate between the two keep a
# changing machine load from favouring either.
for round in 1 2 3 4 5 6; do
  hyperfine -N --warmup 1 --runs 5 --style none --export-json "$work/albavis-$round.json" \
    -n albavis "$bin/albavis-bench start $work" >/dev/null
  hyperfine -N --warmup 1 --runs 5 --style none --export-json "$work/bare-$round.json" \
    -n bare-frame "$bin/bare-frame" >/dev/null
done
python3 - "$work" <<'PY'
import glob, json, statistics, sys
def times(prefix):
    values = []
    for name in sorted(glob.glob(f"{sys.argv[1]}/{prefix}-*.json")):
        values += json.load(open(name))["results"][0]["times"]
    return [v * 1000 for v in values]
ours, peer = times("albavis"), times("bare")
for label, v in (("albavis (1000 items)", ours), ("bare wxFrame", peer)):
    print(f"  {label:22} median {statistics.median(v):.1f} ms ({min(v):.1f}-{max(v):.1f}), {len(v)} runs")
print(f"  ratio peer/ours: {statistics.median(peer) / statistics.median(ours):.2f}"
      f" (ours is {statistics.median(ours) / statistics.median(peer):.2f} times the bare frame)")
PY

echo "== preview of a 24-megapixel photo"
"$bin/make-bench-photo" "$work/big.jpg" 6000 4000
"$bin/albavis-bench" preview "$work/big.jpg" 9

echo "== one Add of 1000 files"
"$bin/albavis-bench" add 1000 9
