#!/usr/bin/env bash
# Starts the program on a virtual display, finds its window by title and
# class, and quits it with its exit key; the program must end cleanly.
set -euo pipefail
program="$1"
export ZYVANT_HOME
ZYVANT_HOME="$(mktemp -d)"
# A runtime folder of its own: no other running program counts as this one.
export XDG_RUNTIME_DIR="$ZYVANT_HOME/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
pid=""
cleanup() {
  if [[ -n "$pid" ]] && kill -0 "$pid" 2>/dev/null; then kill "$pid"; fi
  rm -rf "$ZYVANT_HOME"
}
trap cleanup EXIT
"$program" &
pid=$!
window="$(timeout 20 xdotool search --sync --name '^Zyvant$' | head -n 1)"
[[ -n "$window" ]]
xprop -id "$window" WM_CLASS | grep -qi '"zyvant"'
xwininfo -id "$window" | grep -q 'Width: 480'
# A key sent while the window is still taking focus can be dropped on a busy
# machine: the exit key is sent again until the program has ended.
for _ in 1 2 3 4 5 6 7 8; do
  xdotool key --window "$window" ctrl+q || true
  timeout 5 tail --pid="$pid" -f /dev/null && break
done
status=0
wait "$pid" || status=$?
pid=""
exit "$status"
