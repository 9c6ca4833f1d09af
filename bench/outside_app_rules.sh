#!/usr/bin/env bash
# What opening the App Rules page costs the real app, seen from outside the process on a real X
# server: build/bin/lattimo in a temporary HOME whose settings.json holds COUNT rules, its
# settings window shown (a second start, the onboarding marked done), the sidebar moved to
# Workspaces and then one Down key to App Rules. bench/outside_probe presses that key and takes
# the time to the window's first changed pixels (first_frame_ms), the longest the app took to
# answer a _NET_WM_PING before them (blocked_ms) and after them for DURATION ms (stall_ms).
#
#     bench/outside_app_rules.sh [-r ROUNDS] [-d DURATION_MS] [-a MODES] [COUNT...]
#
# COUNT: the rules in settings.json (1000 and 38208 by default; 38,208 make a 4 MiB file).
# MODES, comma-separated (default off,on,orca): off, accessibility off; on, the app's AT-SPI
# bridge on (QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1, its own session D-Bus and AT-SPI bus) with no
# one listening; orca, the same with the Orca screen reader running and listening, as a user
# of one has it. LATTIMO=path runs another build of the app (e.g. a copy of an older one) and
# alternates it with this one, the first in each round turning; SHOTS=dir keeps a picture of
# the window after each run. Needs Xvfb, xdotool, cc with
# the X11 and XTest headers, dbus-daemon and at-spi2-core (orca for that mode).
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
bin=${BIN:-$here/build/bin}
apps=("$bin/lattimo")
[ -n "${LATTIMO:-}" ] && apps=("$LATTIMO" "$bin/lattimo")
engine=${LAT_ENGINE:-$bin/lat-engine}
rounds=3 duration=1500 modes=off,on,orca
while getopts "r:d:a:h" opt; do
    case $opt in
    r) rounds=$OPTARG ;;
    d) duration=$OPTARG ;;
    a) modes=$OPTARG ;;
    *) sed -n '2,19p' "$0" | sed 's/^# \{0,1\}//'; exit 2 ;;
    esac
done
shift $((OPTIND - 1))
counts=("$@")
[ ${#counts[@]} -gt 0 ] || counts=(1000 38208)
IFS=, read -r -a modes <<<"$modes"
for m in "${modes[@]}"; do
    case $m in off | on | orca) ;; *) echo "outside_app_rules: no mode \"$m\"" >&2; exit 2 ;; esac
done
for f in "${apps[@]}" "$engine"; do [ -x "$f" ] || { echo "outside_app_rules: $f is not built" >&2; exit 1; }; done
for t in Xvfb xdotool cc dbus-daemon; do command -v $t >/dev/null || { echo "outside_app_rules: needs $t" >&2; exit 1; }; done
launcher=/usr/libexec/at-spi-bus-launcher

source "$here/bench/outside_display.sh"

cc -O2 -o "$work/outside_probe" "$here/bench/outside_probe.c" -lX11 -lXtst

start_display outside_app_rules

# settings.json with COUNT rules of the four kinds in turn, the other fields at their defaults.
write_settings() {
    /usr/bin/python3 - "$1" "$2" <<'EOF'
import json, sys
path, count = sys.argv[1], int(sys.argv[2])
def rule(i):
    r = {"bundleId": f"org.example.app{i}", "appName": f"Application {i}"}
    k = i % 4
    r["action"] = {"float": {}} if k == 0 else {"width": {"_0": [0.5, 0.66, 1.0][k - 1]}}
    if k >= 2:
        r["stack"] = True
    if k == 3:
        r["height"] = 0.5
    return r
settings = {
    "focusFollowsMouse": False, "mouseFollowsFocus": False, "presetColumnWidths": [0.5, 0.66, 1.0],
    "defaultColumnWidth": 0.5, "autoCenter": False, "padding": "comfy", "animation": "smooth",
    "swipeEnabled": True, "swipeFingers": 4, "swipeDirection": "Natural", "swipeSensitivity": 0.35,
    "scrollModifier": "alt", "virtualWorkspacesEnabled": True, "virtualWorkspaceCount": 4,
    "createWorkspacesAutomatically": False, "dimInactiveWindows": False, "focusBorderEnabled": False,
    "modKey": "ctrlAlt", "startAtLogin": False, "appRules": [rule(i) for i in range(count)],
    "useCustomConfigFile": False,
}
# Compact: the app reads no file over 4 MiB, and 38,208 rules indented pass that.
with open(path, "w") as f:
    json.dump(settings, f, separators=(",", ":"))
EOF
}

# Starts the session D-Bus and the AT-SPI bus for HOME $1 and prints the environment the app
# needs ("KEY=VALUE" lines), the buses' processes added to pids.
start_buses() {
    local home=$1 fifo address
    fifo="$home/bus-address"
    mkfifo "$fifo"
    dbus-daemon --session --nofork --print-address=3 3>"$fifo" >/dev/null 2>&1 &
    pids+=("$!")
    read -r address <"$fifo"
    DBUS_SESSION_BUS_ADDRESS=$address "$launcher" --launch-immediately >/dev/null 2>&1 &
    pids+=("$!")
    local send=(dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus)
    for _ in $(seq 100); do
        DBUS_SESSION_BUS_ADDRESS=$address "${send[@]}" org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null |
            grep -q true && break
        sleep 0.05
    done
    DBUS_SESSION_BUS_ADDRESS=$address dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
        org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:IsEnabled variant:boolean:true >/dev/null
    echo "DBUS_SESSION_BUS_ADDRESS=$address"
}

start_orca() {
    local home=$1 log="$home/orca-debug.log"
    env HOME="$home/orca" XDG_CONFIG_HOME="$home/orca/.config" XDG_DATA_HOME="$home/orca/.local/share" \
        XDG_CACHE_HOME="$home/orca/.cache" GSETTINGS_BACKEND=memory \
        SPEECHD_ADDRESS="unix_socket:$home/run/no-speech-dispatcher" SPEECHD_CMD=/bin/false \
        DBUS_SESSION_BUS_ADDRESS="$2" /usr/bin/python3 -c '
import sys
from orca import debug
debug.debugLevel, debug.eventDebugLevel = debug.LEVEL_ALL, debug.LEVEL_OFF
debug.debugFile, sys.argv = open(sys.argv[1], "w", buffering=1, encoding="utf-8"), ["orca"]
from orca import orca
manager = orca.getSettingsManager()
manager.activate()
sys.path.insert(0, manager.getPrefsDir())
sys.exit(orca.main())' "$log" >"$home/orca.log" 2>&1 &
    pids+=("$!")
    for _ in $(seq 300); do grep -q "SPEECH OUTPUT" "$log" 2>/dev/null && return 0; sleep 0.1; done
    echo "outside_app_rules: Orca didn't start" >&2
}

# The window of process $1 titled like $2 (10 s at most).
wait_window() {
    for _ in $(seq 100); do
        xdotool search --onlyvisible --pid "$1" --name "$2" 2>/dev/null | head -1 | grep . && return 0
        sleep 0.1
    done
    return 1
}

stop_all() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
    pids=()
}

# One run: app $1, COUNT $2, mode $3; prints the probe's line or "failed".
run_once() {
    local app=$1 count=$2 mode=$3 home
    home=$(mktemp -d "$work/home.XXXX")
    mkdir -p "$home/run" "$home/.config/Lattimo" "$home/.local/share/Lattimo" "$home/orca"
    chmod 700 "$home/run"
    printf '[General]\nonboardingCompleted=true\n' >"$home/.config/Lattimo/Lattimo.conf"
    cp "$work/settings-$count.json" "$home/.local/share/Lattimo/settings.json"
    local env=(HOME="$home" XDG_RUNTIME_DIR="$home/run" XDG_CONFIG_HOME="$home/.config"
        XDG_DATA_HOME="$home/.local/share" XDG_CACHE_HOME="$home/.cache" LAT_ENGINE_PATH="$engine"
        QT_QPA_PLATFORM=xcb)
    if [ "$mode" != off ]; then
        local bus
        bus=$(start_buses "$home")
        env+=("$bus" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1)
        [ "$mode" = orca ] && start_orca "$home" "${bus#*=}"
    else
        env+=(DBUS_SESSION_BUS_ADDRESS=disabled:)
    fi
    env "${env[@]}" "$app" >"$home/log" 2>&1 &
    local pid=$!
    pids+=("$pid")
    sleep 1
    env "${env[@]}" "$app" >>"$home/log" 2>&1 || true # hands over: the running copy shows its window
    local win
    win=$(wait_window "$pid" Settings) || { echo failed; sed 's/^/    app: /' "$home/log" >&2; stop_all; return; }
    xdotool windowfocus --sync "$win" 2>/dev/null || true
    sleep 1
    # General to Workspaces in the sidebar, each page settled before the next.
    for _ in 1 2 3 4; do xdotool key Down; sleep 0.4; done
    sleep 1
    "$work/outside_probe" "$win" Down "$duration" || echo failed
    # SHOTS=dir keeps a picture of the window after each run (ImageMagick's import).
    [ -n "${SHOTS:-}" ] && import -window "$win" "$SHOTS/app-rules-$count-$mode-$(basename "$app")-$RANDOM.png" 2>/dev/null
    # A file the app refused would leave the page empty: said, not measured as rules.
    grep -i "settings" "$home/log" | grep -i -E "too large|invalid|broken" | sed 's/^/    app: /' >&2 || true
    stop_all
}

for c in "${counts[@]}"; do write_settings "$work/settings-$c.json" "$c"; done
for app in "${apps[@]}"; do echo "app: $app"; done
echo "on $DISPLAY, $rounds rounds, stalls over $duration ms"
for r in $(seq "$rounds"); do
    for c in "${counts[@]}"; do
        for m in "${modes[@]}"; do
            order=("${apps[@]}")
            [ ${#apps[@]} = 2 ] && [ $((r % 2)) = 0 ] && order=("${apps[1]}" "${apps[0]}")
            for app in "${order[@]}"; do
                line=$(run_once "$app" "$c" "$m")
                label=new
                [ ${#apps[@]} = 2 ] && [ "$app" = "${apps[0]}" ] && label=old
                printf 'round %d %-5s rules %6d  a11y %-4s  %s   load %s\n' "$r" "$label" "$c" "$m" "$line" \
                    "$(uptime | sed 's/.*load average: //')"
            done
        done
    done
done
uptime
