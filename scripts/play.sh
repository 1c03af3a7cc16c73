#!/usr/bin/env bash
# Starts the game with the given arguments. It opens its window where there is a display;
# without one it says so in one line and runs the headless demo.
set -euo pipefail
binary=${1:-build/release/src/app/ridgeline}
shift || true
exec "$binary" "$@"
