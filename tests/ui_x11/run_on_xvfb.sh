#!/usr/bin/env bash
# Runs a program on a private X server that keeps its keyboard map between clients. Xvfb picks a free
# display itself, so that any number of these run side by side.
for tool in Xvfb xdotool setxkbmap; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: skipped"; exit 77; }
done
dir=$(mktemp -d)
Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 1280x800x24 3>"$dir/display" 2>"$dir/log" &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -rf "$dir"' EXIT
deadline=$((SECONDS + 60))
until [ -s "$dir/display" ]; do
  if ! kill -0 "$server" 2>/dev/null || [ "$SECONDS" -ge "$deadline" ]; then
    echo "Xvfb did not start:"; cat "$dir/log"; exit 1
  fi
  sleep 0.05
done
DISPLAY=":$(head -n 1 "$dir/display")" "$@"
