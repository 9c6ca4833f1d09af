#!/usr/bin/env bash
# Sets up, builds and starts Lattimo with the stand-in engine beside it. Without a display
# it starts a virtual one (Xvfb) with a tray host, so the app really runs; its address is
# printed for screenshots (e.g. DISPLAY=:N import -window root shot.png).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  n=90
  while [ -e /tmp/.X11-unix/X$n ] || [ -e /tmp/.X$n-lock ]; do n=$((n + 1)); done
  Xvfb :$n -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  trap 'kill $tray $xvfb 2>/dev/null || true' EXIT
  export DISPLAY=:$n
  for _ in $(seq 50); do [ -e /tmp/.X11-unix/X$n ] && break; sleep 0.1; done
  trayer --edge top --align right --widthtype request --height 26 --SetDockType true \
    --transparent false --tint 0x2a2826 >/dev/null 2>&1 &
  tray=$!
  echo "run: no display found; Lattimo runs on the virtual display $DISPLAY"
  build/bin/lattimo "$@"
else
  exec build/bin/lattimo "$@"
fi
