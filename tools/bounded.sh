#!/bin/sh
# bounded.sh SECONDS COMMAND [ARG...]: runs COMMAND; when it runs longer than SECONDS, stops it
# (killed 10 s later if it ignores the signal), says so, and fails.
limit=$1
shift
timeout --kill-after=10 "$limit" "$@"
status=$?
if [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then
  echo "TIMEOUT: stopped after $limit s: $*" >&2
fi
exit "$status"
