# What the studio's X11 session scripts share (sourced): they set `dir` (a private folder with the
# studio's output in "$dir/log") and `pid` (the running studio).
# How long to wait for a window or for the studio to end: far longer than a loaded machine needs.
X11_WAIT=${X11_WAIT:-60}
fail() { echo "FAILED: $*"; echo "windows: $(windows)"; cat "$dir/log"; exit 1; }
windows() { xdotool search --onlyvisible --name . 2>/dev/null | while read -r w; do xdotool getwindowname "$w"; done | tr '\n' '|'; }
# Waits for a visible window whose name matches and gives it the keyboard: returns once it has the
# focus, so that the keys that follow reach it.
focus() {
  local deadline=$((SECONDS + X11_WAIT)) w
  while [ "$SECONDS" -lt "$deadline" ]; do
    w=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1)
    if [ -n "$w" ]; then
      xdotool windowfocus "$w" 2>/dev/null
      [ "$(xdotool getwindowfocus 2>/dev/null)" = "$w" ] && { sleep 0.2; return 0; }
    fi
    kill -0 "$pid" 2>/dev/null || fail "the studio ended while waiting for \"$1\""
    sleep 0.1
  done
  fail "no window \"$1\" with the focus within $X11_WAIT s"
}
key() { xdotool key "$@"; sleep 0.3; }
# Waits for the studio to end, and takes its exit status into `status`.
ended() {
  local deadline=$((SECONDS + X11_WAIT))
  while kill -0 "$pid" 2>/dev/null && [ "$SECONDS" -lt "$deadline" ]; do sleep 0.1; done
  kill -0 "$pid" 2>/dev/null && fail "the studio did not end $1 within $X11_WAIT s"
  wait "$pid"; status=$?; pid=
}
