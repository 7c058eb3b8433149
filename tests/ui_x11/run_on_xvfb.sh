#!/usr/bin/env bash
# Runs a program on a private X server that keeps its keyboard map between clients.
for tool in xvfb-run xdotool setxkbmap; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: skipped"; exit 77; }
done
exec xvfb-run -a -s "-noreset -screen 0 1280x800x24" "$@"
