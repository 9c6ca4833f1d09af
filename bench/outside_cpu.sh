#!/usr/bin/env bash
# What an animated page costs, measured from outside the process on a real X server: the real
# app (build/bin/lattimo, a temporary HOME) showing the onboarding's Welcome or How it works
# page or the settings window's Layout page on an Xvfb, against a plain Qt window drawing the
# same motion (build/bin/bench_plain_motion). Process CPU time (user + system, from
# /proc/PID/stat) over SECONDS of wall time, the app and its floor taken in turn, ROUNDS times;
# each line has the load beside it, and the end the medians and their ratio.
#
#     bench/outside_cpu.sh [-n SECONDS] [-r ROUNDS] [-s SETTLE] [PAGE...]
#
# PAGE: welcome, howitworks, layout (all three by default). LATTIMO=path runs another build of
# the app (e.g. a copy of an older one, to compare); BIN=dir takes every program from dir;
# FLOOR_STRIP=1 makes the floor draw a plain sliding strip beside its dot.
# Needs Xvfb and xdotool. The machine may be shared: alternate, repeat, read the medians.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
bin=${BIN:-$here/build/bin}
app=${LATTIMO:-$bin/lattimo}
floor=${FLOOR:-$bin/bench_plain_motion}
engine=${LAT_ENGINE:-$bin/lat-engine}
seconds=10 rounds=3 settle=4
while getopts "n:r:s:h" opt; do
    case $opt in
    n) seconds=$OPTARG ;;
    r) rounds=$OPTARG ;;
    s) settle=$OPTARG ;;
    *) sed -n '2,14p' "$0" | sed 's/^# \{0,1\}//'; exit 2 ;;
    esac
done
shift $((OPTIND - 1))
pages=("$@")
[ ${#pages[@]} -gt 0 ] || pages=(welcome howitworks layout)
for p in "${pages[@]}"; do
    case $p in welcome | howitworks | layout) ;; *) echo "outside_cpu: no page \"$p\"" >&2; exit 2 ;; esac
done
for f in "$app" "$floor" "$engine"; do [ -x "$f" ] || { echo "outside_cpu: $f is not built" >&2; exit 1; }; done
for t in Xvfb xdotool; do command -v $t >/dev/null || { echo "outside_cpu: needs $t" >&2; exit 1; }; done

tick=$(getconf CLK_TCK)
source "$here/bench/outside_display.sh"

start_display outside_cpu
export QT_QPA_PLATFORM=xcb

# utime + stime of a process, in clock ticks (the command name may hold spaces: cut after ")").
cpu_ticks() { sed 's/.*) //' "/proc/$1/stat" | awk '{ print $12 + $13 }'; }

# Waits until process $1 has a window mapped (10 s at most).
wait_window() {
    for _ in $(seq 100); do
        xdotool search --onlyvisible --pid "$1" >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    echo "outside_cpu: no window from process $1" >&2
    return 1
}

# Measures process $1 for $seconds after $settle; prints its CPU in percent of one core, or
# "failed" when the process is gone before the end.
measure() {
    sleep "$settle"
    local c0 c1 t0 t1
    c0=$(cpu_ticks "$1" 2>/dev/null) || { echo failed; return; }
    t0=$(date +%s.%N)
    sleep "$seconds"
    c1=$(cpu_ticks "$1" 2>/dev/null) || { echo failed; return; }
    t1=$(date +%s.%N)
    awk -v c="$((c1 - c0))" -v tick="$tick" -v t0="$t0" -v t1="$t1" 'BEGIN { printf "%.2f", 100 * c / tick / (t1 - t0) }'
}

stop() {
    kill "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
    pids=()
}

# The app on `page`, in a home of its own; prints its CPU.
run_app() {
    local page=$1 home
    home=$(mktemp -d "$work/home.XXXX")
    mkdir -p "$home/run" "$home/.config/Lattimo"
    chmod 700 "$home/run"
    # The settings window opens only once the onboarding is done; a second start shows it.
    [ "$page" = layout ] && printf '[General]\nonboardingCompleted=true\n' >"$home/.config/Lattimo/Lattimo.conf"
    local env=(HOME="$home" XDG_RUNTIME_DIR="$home/run" XDG_CONFIG_HOME="$home/.config"
        XDG_DATA_HOME="$home/.local/share" XDG_CACHE_HOME="$home/.cache" LAT_ENGINE_PATH="$engine")
    env "${env[@]}" "$app" >"$home/log" 2>&1 &
    local pid=$!
    pids=("$pid")
    case $page in
    welcome) wait_window "$pid" || { echo failed; sed 's/^/    app: /' "$home/log" >&2; stop "$pid"; return; } ;;
    howitworks)
        wait_window "$pid" || { echo failed; sed 's/^/    app: /' "$home/log" >&2; stop "$pid"; return; }
        sleep 1
        xdotool key Return # Next
        ;;
    layout)
        sleep 1
        env "${env[@]}" "$app" >>"$home/log" 2>&1 # hands over: the running copy shows its window
        wait_window "$pid" || { echo failed; sed 's/^/    app: /' "$home/log" >&2; stop "$pid"; return; }
        sleep 1
        xdotool key Down # General to Layout in the sidebar
        ;;
    esac
    measure "$pid"
    stop "$pid"
}

run_floor() {
    # The floor is the plain dot at 60 fps in a window of the page's size; FLOOR_STRIP=1 adds a
    # plain strip of the page's moving area and step, drawn afresh every frame.
    local args strip
    case $1 in
    welcome) args=(--size 720x520) strip=(--strip 640x186 --step 1900 --slide 900) ;;
    howitworks) args=(--size 720x520) strip=(--strip 398x234 --step 1500 --slide 850) ;;
    layout) args=(--size 760x540) strip=(--strip 515x232 --step 2200 --slide 850) ;;
    esac
    args+=(--dot 6)
    [ "${FLOOR_STRIP:-0}" = 1 ] && args+=("${strip[@]}")
    "$floor" "${args[@]}" >/dev/null 2>&1 &
    local pid=$!
    pids=("$pid")
    wait_window "$pid"
    measure "$pid"
    stop "$pid"
}

median() { sort -g | awk '{ v[NR] = $1 } END { if (NR) print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

echo "app: $app"
echo "over ${seconds} s after ${settle} s, ${rounds} rounds, on $DISPLAY"
for page in "${pages[@]}"; do
    : >"$work/$page.app"
    : >"$work/$page.floor"
done
for r in $(seq "$rounds"); do
    for page in "${pages[@]}"; do
        # Which goes first turns each round, so a load that rises or falls hits both alike.
        if [ $((r % 2)) = 1 ]; then
            a=$(run_app "$page")
            b=$(run_floor "$page")
        else
            b=$(run_floor "$page")
            a=$(run_app "$page")
        fi
        # A failed run (the program gone, no window) is said and left out of the medians.
        [ "$a" = failed ] || echo "$a" >>"$work/$page.app"
        [ "$b" = failed ] || echo "$b" >>"$work/$page.floor"
        printf '%-10s round %d: app %5s %%  floor %5s %%  ratio %5s   load %s\n' "$page" "$r" "$a" "$b" \
            "$(awk -v a="$a" -v b="$b" 'BEGIN { printf "%.2f", (b + 0 > 0 ? a / b : 0) }')" \
            "$(uptime | sed 's/.*load average: //')"
    done
done
echo "medians:"
for page in "${pages[@]}"; do
    a=$(median <"$work/$page.app")
    b=$(median <"$work/$page.floor")
    [ -n "$a" ] && [ -n "$b" ] || { printf '%-10s no complete run\n' "$page"; continue; }
    printf '%-10s app %5.2f %%  floor %5.2f %%  ratio %.2f\n' "$page" "$a" "$b" \
        "$(awk -v a="$a" -v b="$b" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }')"
done
uptime
