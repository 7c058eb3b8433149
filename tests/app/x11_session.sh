# What the studio's X11 session scripts share (sourced): they set `dir` (a private folder with the
# studio's output in "$dir/log") and `pid` (the running studio).
fail() { echo "FAILED: $*"; echo "windows: $(windows)"; cat "$dir/log"; exit 1; }
windows() { xdotool search --onlyvisible --name . 2>/dev/null | while read -r w; do xdotool getwindowname "$w"; done | tr '\n' '|'; }
# Waits up to 10 s for a visible window whose name matches, and gives it the keyboard.
focus() {
  for _ in $(seq 100); do
    w=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1)
    if [ -n "$w" ]; then xdotool windowfocus "$w" 2>/dev/null; sleep 0.2; return 0; fi
    kill -0 "$pid" 2>/dev/null || fail "the studio ended while waiting for \"$1\""
    sleep 0.1
  done
  fail "no window \"$1\""
}
key() { xdotool key "$@"; sleep 0.3; }
