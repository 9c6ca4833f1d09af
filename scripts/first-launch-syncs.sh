#!/bin/sh
# Which thread flushes which file to disk during a first launch: starts the app in a fresh HOME
# on the offscreen platform under strace, lets it run, ends it with SIGTERM (which flushes the
# queued writes) and lists every fsync/fdatasync with the thread that made it, marking the GUI
# thread (the process's first thread).
#
#   scripts/first-launch-syncs.sh [path/to/lattimo] [seconds]
set -eu

app=${1:-build/bin/lattimo}
seconds=${2:-3}
command -v strace >/dev/null || { echo "needs strace" >&2; exit 2; }

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
log="$home/strace.log"
mkdir -p "$home/run" && chmod 700 "$home/run"

HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
XDG_STATE_HOME="$home/.local/state" XDG_CACHE_HOME="$home/.cache" XDG_RUNTIME_DIR="$home/run" \
QT_QPA_PLATFORM=offscreen \
    strace -f -qq -y -e trace=fsync,fdatasync -o "$log" "$app" &
tracer=$!
sleep "$seconds"
pid=$(pgrep -P "$tracer" | head -n 1 || true)
[ -n "$pid" ] && kill -TERM "$pid"
wait "$tracer" || true
# LAT_SYNCS_RAW=1: strace's own lines too.
if [ -n "${LAT_SYNCS_RAW:-}" ]; then cat "$log"; fi

# Lines look like: 1234  fdatasync(7</home/…/engine.toml.XXXX.tmp>) = 0
awk -v gui="$pid" '
    /fsync\(|fdatasync\(/ {
        tid = $1
        call = $2
        sub(/\(.*/, "", call)
        file = $0
        sub(/^[^<]*</, "", file)
        sub(/>.*$/, "", file)
        n = split(file, segments, "/")
        name = segments[n]
        if (name ~ /^#/) name = "(unnamed temporary in " segments[n - 1] "/, as QSaveFile makes)"
        sub(/\.[^.]*\.tmp$/, "", name) # the temporary beside the target
        sub(/^\./, "", name)
        printf "%-10s %-9s %s\n", (tid == gui ? "GUI" : "thread " tid), call, name
        count++
        if (tid == gui) onGui++
    }
    END { printf "%d flushes, %d on the GUI thread\n", count, onGui + 0 }
' "$log"
