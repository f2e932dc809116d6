#!/usr/bin/env bash
# Starts Korvane; without a display it says how to run it under Xvfb instead of failing.
set -u
exe="$1"; shift || true
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ "${QT_QPA_PLATFORM:-}" != "offscreen" ]; then
  echo "No display found. To run Korvane without one, start it under Xvfb:"
  echo "  xvfb-run -a -s '-screen 0 1280x1024x24' $exe"
  exit 0
fi
exec "$exe" "$@"
