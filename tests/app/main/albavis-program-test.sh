#!/usr/bin/env bash
# The installed program as a user starts it: a first start in a fresh program folder shows an
# empty album and writes it; the close box ends the program, which then starts the promotion
# viewer. Usage: albavis-program-test.sh PROGRAM_FOLDER CLOSE_WINDOW (under xvfb-run).
set -euo pipefail
built="$1"
close_window="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
program="$work/program"
mkdir -p "$program" "$work/home"
cp "$built/albavis" "$built/app.dat" "$built/options.cfg" "$program/"
cp -r "$built/html" "$program/"
# A stand-in viewer that only says it was started.
printf '#!/bin/sh\necho started >> "%s/wadv-started"\n' "$work" > "$program/wadv"
chmod +x "$program/wadv"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" GSETTINGS_BACKEND=memory
export ALBAVISTA_TEST_PROMPT_ANSWERS=no ALBAVISTA_TEST_PROMPT_LOG="$work/prompts"

"$program/albavis" &
pid=$!
if ! "$close_window" Albavista 60; then
  kill "$pid"
  echo "FAIL: the window did not appear" >&2
  exit 1
fi
wait "$pid"
status=$?
[ "$status" -eq 0 ] || { echo "FAIL: exit code $status" >&2; exit 1; }
expected="$(printf '\0\0\0\0\377\377\377\377\0\0\0\0\002\0\377\376\377\0\377\376\377\0' | od -An -tx1)"
actual="$(od -An -tx1 "$program/albavis.gal")"
[ "$actual" = "$expected" ] || { echo "FAIL: albavis.gal is not the empty album: $actual" >&2; exit 1; }
# The viewer is started without waiting for it.
for _ in $(seq 1 200); do
  [ -s "$work/wadv-started" ] && break
  sleep 0.05
done
[ "$(cat "$work/wadv-started" 2>/dev/null)" = "started" ] || { echo "FAIL: wadv was not started once" >&2; exit 1; }
[ ! -s "$work/prompts" ] || { echo "FAIL: unexpected messages: $(cat "$work/prompts")" >&2; exit 1; }
echo "albavis: first start, close box and promotion viewer fine"
