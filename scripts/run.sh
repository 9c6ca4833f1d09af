#!/usr/bin/env bash
# Sets up, builds and starts Lattimo with the stand-in engine beside it. Without a display
# it starts a virtual one (Xvfb) with a tray host, so the app really runs; its address is
# printed for screenshots (e.g. DISPLAY=:N import -window root shot.png).
set -euo pipefail
cd "$(dirname "$0")/.."
# Only what runs: the app, which brings the stand-in engine and the network module it loads.
bash scripts/build.sh lattimo

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec build/bin/lattimo "$@"
fi

n=90
while [ -e /tmp/.X11-unix/X$n ] || [ -e /tmp/.X$n-lock ]; do n=$((n + 1)); done
# The display and the tray host run in sessions of their own: a signal to this script's
# process group (Ctrl-C, timeout, a group kill) reaches the app but not them, and stop()
# ends them only once the app has stopped, so the app never loses its display first.
setsid Xvfb :$n -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 </dev/null &
xvfb=$!
tray="" app=""
# Lattimo stops its engine on SIGTERM or SIGINT; the virtual display goes after it.
stop() {
  if [ -n "$app" ]; then
    kill -TERM "$app" 2>/dev/null || true
    wait "$app" 2>/dev/null || true
  fi
  kill $tray $xvfb 2>/dev/null || true
}
trap stop EXIT
trap 'exit 0' INT TERM
export DISPLAY=:$n
for _ in $(seq 50); do [ -e /tmp/.X11-unix/X$n ] && break; sleep 0.1; done
setsid trayer --edge top --align right --widthtype request --height 26 --SetDockType true \
  --transparent false --tint 0x2a2826 >/dev/null 2>&1 </dev/null &
tray=$!
echo "run: no display found; Lattimo runs on the virtual display $DISPLAY (Ctrl-C ends it)"
build/bin/lattimo "$@" &
app=$!
wait "$app"
