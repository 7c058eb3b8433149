#!/usr/bin/env bash
# The settings survive a crash: a first run's settings sheet confirmed, the studio killed at once
# (SIGKILL), then the settings file holds the choice (and not the plug-in folder beside the
# programs, which is found again at every start), and the next start goes straight to the about box.
#   settings_kill_x11.sh VANTOR                (run inside Xvfb by the test's command)
set -u
vantor=$1
for tool in xdotool; do command -v "$tool" >/dev/null || { echo "$tool is missing: skipped"; exit 77; }; done
dir=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill -9 "$pid" 2>/dev/null; rm -rf "$dir"' EXIT
printf 'pcm.!default { type null }\nctl.!default { type hw card 0 }\n' >"$dir/alsa.conf"
start() {
  XDG_CONFIG_HOME="$dir/config" XDG_STATE_HOME="$dir/state" XDG_CACHE_HOME="$dir/cache" \
    ALSA_CONFIG_PATH="$dir/alsa.conf" QT_QPA_PLATFORM=xcb "$vantor" >"$dir/log" 2>&1 &
  pid=$!
}
. "$(dirname "$0")/x11_session.sh"
conf="$dir/config/Zarvo/Vantor.conf"

start
focus "Vantor configuration"; key Return                 # a first run: the settings sheet, OK
focus "About Vantor"
kill -9 "$pid"; wait "$pid" 2>/dev/null; pid=
[ -f "$conf" ] || fail "no settings file after the sheet's OK and a kill"
grep -q 'OutputDriver=dword:00000001' "$conf" || fail "the sheet's driver was not written: $(cat "$conf")"
grep -q '^PluginDir=' "$conf" && fail "the default plug-in folder was stored: $(cat "$conf")"

start
focus "About Vantor"                                     # no first-run sheet this time
xdotool search --onlyvisible --name "Vantor configuration" >/dev/null 2>&1 && fail "the first-run sheet came again"
kill -9 "$pid"; wait "$pid" 2>/dev/null; pid=
echo "1 passed, 0 failed"
