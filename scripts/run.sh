#!/usr/bin/env bash
# Sets up, builds and starts Lattimo with the stand-in engine beside it. Without a display
# it starts a virtual one (Xvfb) with a tray host, so the app really runs; its address is
# printed for screenshots (e.g. DISPLAY=:N import -window root shot.png).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec build/bin/lattimo "$@"
fi

n=90
while [ -e /tmp/.X11-unix/X$n ] || [ -e /tmp/.X$n-lock ]; do n=$((n + 1)); done
Xvfb :$n -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
tray="" app=""
# Lattimo stops its engine on SIGTERM or SIGINT; the virtual display goes after it.
stop() {
  [ -n "$app" ] && kill -TERM "$app" 2>/dev/null && wait "$app" 2>/dev/null
  kill $tray $xvfb 2>/dev/null || true
}
trap stop EXIT
trap 'exit 0' INT TERM
export DISPLAY=:$n
for _ in $(seq 50); do [ -e /tmp/.X11-unix/X$n ] && break; sleep 0.1; done
trayer --edge top --align right --widthtype request --height 26 --SetDockType true \
  --transparent false --tint 0x2a2826 >/dev/null 2>&1 &
tray=$!
echo "run: no display found; Lattimo runs on the virtual display $DISPLAY (Ctrl-C ends it)"
build/bin/lattimo "$@" &
app=$!
wait "$app"
