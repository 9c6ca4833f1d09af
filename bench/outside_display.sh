# Sourced by the outside-in benchmarks: a scratch folder and a private Xvfb on a free display,
# both gone at exit with every process listed in `pids`. Call start_display NAME (NAME names
# the script in its errors); it exports DISPLAY.
work=$(mktemp -d)
xpid="" pids=()
cleanup() {
    for p in "${pids[@]}" $xpid; do kill "$p" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

start_display() {
    local display="" n
    for n in $(seq 150 199); do
        [ -e /tmp/.X11-unix/X$n ] || [ -e /tmp/.X$n-lock ] || { display=:$n; break; }
    done
    [ -n "$display" ] || { echo "$1: no free display" >&2; exit 1; }
    Xvfb $display -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
    xpid=$!
    export DISPLAY=$display
    for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done
}
