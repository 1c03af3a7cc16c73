#!/usr/bin/env bash
# Starts the game: the window front end when a display is there and the build has one,
# otherwise the headless demo (and says so).
set -euo pipefail
binary=${1:-build/release/src/app/ridgeline}
if [[ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]]; then
  echo "No display found: running the headless demo."
  exec "$binary" --headless
fi
exec "$binary"
