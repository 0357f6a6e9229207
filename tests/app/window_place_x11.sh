#!/usr/bin/env bash
# The program on a real X server, with no window manager and under openbox: where a person
# moves the main window (xdotool's move, or a drag of the frame's title bar) is what Exit writes
# to the settings (on X the corner of the window's client area, which is what the program's own
# placing puts there); the program's own placing, and a manager's answer to it, change nothing.
# Exits 77 (skipped) when Xvfb, xdotool, xwininfo or openbox is missing.
set -uo pipefail
# Under the sanitizers: the X keyboard library (libxkbcommon-x11) hands strndup a counted string
# without its terminator, which strict string checks take for an overflow; it is not the program's.
if [ -n "${ASAN_OPTIONS:-}" ]; then export ASAN_OPTIONS="$ASAN_OPTIONS:strict_string_checks=0"; fi
program=$1
for tool in Xvfb xdotool xwininfo openbox; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
work=$(mktemp -d)
pids=()
cleanup() {
    local pid
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# A display of its own: Xvfb chooses a free number and writes it to the file.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
pids+=($xvfb)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start:"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=":$(head -1 "$work/display")"
unset WAYLAND_DISPLAY QT_QPA_PLATFORM
export XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$XDG_CONFIG_HOME/hourmill" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
settings="$XDG_CONFIG_HOME/hourmill/hourMill.ini"
fail=0

# Where the window's client area (on X, the program's window; its menu bar included) is on the
# screen, as "X Y": with a manager its frame lies around it.
place() {
    xwininfo -id "$1" 2>/dev/null | sed -n 's/^ *Absolute upper-left [XY]: *//p' | paste -sd' '
}
# Waits until the window's place is "$2" (or about 5 s): a move's answer comes asynchronously.
wait_place() {
    for _ in $(seq 50); do [ "$(place "$1")" = "$2" ] && return 0; sleep 0.1; done
    return 1
}
setting() { tr -d '\r' <"$settings" | sed -n "s/^$1=//p"; }

# run NAME START_X START_Y ACTION: starts the program with the window placed at START, does
# ACTION to it (none, move X Y, or drag DX DY on the title bar), chooses File > Exit and checks
# the settings against where the window is.
run() {
    local name=$1 x=$2 y=$3 action=$4
    shift 4
    printf '[hourMill]\r\nWindowXPos=%s\r\nWindowYPos=%s\r\n' "$x" "$y" >"$settings"
    "$program" >"$work/$name.log" 2>&1 &
    local pid=$! id="" expected
    for _ in $(seq 300); do
        id=$(xdotool search --onlyvisible --name '^HourMill$' 2>/dev/null | head -1)
        [ -n "$id" ] && break
        sleep 0.1
    done
    if [ -z "$id" ]; then
        echo "$name: the main window never showed"; cat "$work/$name.log"
        kill -0 "$xvfb" 2>/dev/null || { echo "Xvfb ended:"; cat "$work/xvfb.log"; }
        kill "$pid" 2>/dev/null; fail=1; return
    fi
    # Settled: whatever the window system (or its manager) answers the program's placement.
    sleep 1
    local at now
    at=$(place "$id")
    case $action in
        none)
            expected="$x $y"
            [ "$at" = "$expected" ] || { echo "$name: shown at $at, not $expected"; fail=1; }
            ;;
        move) xdotool windowmove "$id" "$1" "$2" ;;
        drag)
            # A person's drag: pressed on the title bar above the client area, moved, released.
            local ax ay
            read -r ax ay <<<"$at"
            ay=$((ay - 10))
            xdotool mousemove "$((ax + 60))" "$ay" sleep 0.2 mousedown 1 sleep 0.2 \
                mousemove "$((ax + 60 + $1 / 2))" "$((ay + $2 / 2))" sleep 0.2 \
                mousemove "$((ax + 60 + $1))" "$((ay + $2))" sleep 0.2 mouseup 1
            ;;
    esac
    if [ "$action" != none ]; then
        # The place the window system answers the person's move with, once it comes.
        for _ in $(seq 50); do now=$(place "$id"); [ "$now" != "$at" ] && break; sleep 0.1; done
        sleep 0.3
        expected=$(place "$id")
        [ "$expected" != "$at" ] || { echo "$name: the window did not move from $at"; fail=1; }
    fi
    sleep 0.5
    xdotool windowfocus --sync "$id" 2>/dev/null
    xdotool key --delay 100 alt+f x
    for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    if kill -0 "$pid" 2>/dev/null; then
        echo "$name: File > Exit did not end the program"; kill "$pid"; fail=1; return
    fi
    local saved
    saved="$(setting WindowXPos) $(setting WindowYPos)"
    if [ "$saved" != "$expected" ]; then
        echo "$name: Exit saved $saved where the window was at $expected (shown at $at)"
        fail=1
    else
        echo "$name: saved $saved"
    fi
}

# No window manager: the window is where the program and the person put it.
run bare_placed 200 150 none
run bare_moved 200 150 move 137 91
run bare_off_the_left 200 150 move -12 40

openbox --sm-disable >"$work/openbox.log" 2>&1 &
pids+=($!)
# Openbox manages the windows mapped once it runs; it is ready once it has its own window.
for _ in $(seq 100); do xdotool search --class openbox >/dev/null 2>&1 && break; sleep 0.1; done
sleep 0.5
# Under a manager: its answer to the program's placement (partly off the screen on the left,
# which it may pull back) is not a person's move; a move and a drag are.
run managed_placed 200 150 none
run managed_nudged -12 40 none
run managed_moved 200 150 move 137 91
run managed_dragged 200 150 drag 60 40

# The Open and Save As dialogs open over the main window, not in a corner of the screen.
printf '[hourMill]\r\nWindowXPos=300\r\nWindowYPos=200\r\n' >"$settings"
"$program" >"$work/dialogs.log" 2>&1 &
pid=$!
main=""
for _ in $(seq 300); do
    main=$(xdotool search --onlyvisible --name '^HourMill$' 2>/dev/null | head -1)
    [ -n "$main" ] && break
    sleep 0.1
done
# "X Y WIDTH HEIGHT" of a window's client area on the screen.
area() { xwininfo -id "$1" | sed -n 's/^ *\(Absolute upper-left [XY]\|Width\|Height\): *//p' | paste -sd' '; }
# over KEYS TITLE: the dialog the keys open holds the main window's centre.
over() {
    local dialog="" mx my mw mh dx dy dw dh
    xdotool windowfocus --sync "$main" 2>/dev/null
    xdotool key --delay 100 $1
    for _ in $(seq 100); do
        dialog=$(xdotool search --onlyvisible --name "^$2\$" 2>/dev/null | head -1)
        [ -n "$dialog" ] && break
        sleep 0.1
    done
    if [ -z "$dialog" ]; then echo "dialogs: $1 showed no $2 dialog"; fail=1; return; fi
    sleep 0.5
    read -r mx my mw mh <<<"$(area "$main")"
    read -r dx dy dw dh <<<"$(area "$dialog")"
    local cx=$((mx + mw / 2)) cy=$((my + mh / 2))
    if ((cx < dx || cx >= dx + dw || cy < dy || cy >= dy + dh)); then
        echo "dialogs: $2 at $dx $dy (${dw}x$dh), not over the main window at $mx $my (${mw}x$mh)"
        fail=1
    else
        echo "dialogs: $2 over the main window"
    fi
    xdotool key Escape
    for _ in $(seq 50); do xdotool search --onlyvisible --name "^$2\$" >/dev/null 2>&1 || break; sleep 0.1; done
}
if [ -n "$main" ]; then
    over ctrl+o Open
    xdotool type --delay 50 "1+2"
    xdotool key Return
    over "alt+f a" "Save As"
else
    echo "dialogs: the main window never showed"; cat "$work/dialogs.log"; fail=1
fi
kill "$pid" 2>/dev/null
exit $fail
