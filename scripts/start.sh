#!/usr/bin/env bash
# Installs the dependencies, builds everything and starts the gallery application.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/build.sh"
program="$root/build/program/albavis"
if [ ! -x "$program" ]; then
  echo "$program was not built." >&2
  exit 1
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: starting under xvfb-run."
  exec xvfb-run -a "$program"
fi
exec "$program"
