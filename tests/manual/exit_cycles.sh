#!/bin/sh
# Starts the game under a virtual display and closes it, N times, counting the exit codes.
# Run by hand, on a machine under load:
#   tests/manual/exit_cycles.sh build/spider 300 [term|int|close]
# Each cycle waits for "started game", lets a few frames run, and sends the application to the
# background: SIGTERM (term), SIGINT (int) or a window
# manager's close (close: an X event, which ends the wait for the next frame). Every rc is printed;
# the summary line counts them and the log of each failed cycle is kept.
set -u
binary=${1:?usage: exit_cycles.sh SPIDER_BINARY [CYCLES] [term|int|close]}
cycles=${2:-300}
how=${3:-term}
work=$(mktemp -d /tmp/exit-cycles.XXXXXX)
display=:$((90 + $$ % 800))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null' EXIT
sleep 1
ok=0
failed=0
i=0
while [ "$i" -lt "$cycles" ]; do
    i=$((i + 1))
    log="$work/cycle-$i.log"
    : >"$log"
    DISPLAY=$display HOME="$work/home" XDG_DATA_HOME="$work/home/data" "$binary" >"$log" 2>&1 &
    game=$!
    waited=0
    while ! grep -q "started game" "$log" && [ "$waited" -lt 600 ] && kill -0 "$game" 2>/dev/null; do
        sleep 0.05
        waited=$((waited + 1))
    done
    sleep 0.$((i % 5))
    case "$how" in
    int) kill -INT "$game" ;;
    close) DISPLAY=$display python3 "$(dirname "$0")/wm_close.py" Spider || kill -TERM "$game" ;;
    *) kill -TERM "$game" ;;
    esac
    wait "$game"
    rc=$?
    if [ "$rc" -eq 0 ]; then
        ok=$((ok + 1))
        rm -f "$log"
    else
        failed=$((failed + 1))
        echo "cycle $i: rc $rc, log kept: $log"
    fi
done
echo "cycles: $cycles, rc 0: $ok, other: $failed (logs in $work)"
[ "$failed" -eq 0 ]
