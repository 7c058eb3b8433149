#!/usr/bin/env bash
# The studio on a real X server, as a musician meets it: the settings sheet of a first run, the about box, the song given on the
# command line, the audio driver's settings dialog when the view first takes the focus (a first
# run), the pattern editor, playing and stopping through a private ALSA PCM that needs no sound
# card, and quitting through File > Exit with "Are you sure?". The settings are written at the end.
#   studio_session_x11.sh VANTOR SONG          (run inside Xvfb by the test's command)
set -u
vantor=$1
song=$2
for tool in xdotool; do command -v "$tool" >/dev/null || { echo "$tool is missing: skipped"; exit 77; }; done
dir=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null; rm -rf "$dir"' EXIT
printf 'pcm.!default { type null }\nctl.!default { type hw card 0 }\n' >"$dir/alsa.conf"

XDG_CONFIG_HOME="$dir/config" XDG_STATE_HOME="$dir/state" ALSA_CONFIG_PATH="$dir/alsa.conf" QT_QPA_PLATFORM=xcb \
  "$vantor" "$song" >"$dir/log" 2>&1 &
pid=$!

. "$(dirname "$0")/x11_session.sh"

focus "Vantor configuration"; key Return                 # a first run: the settings sheet, OK
focus "About Vantor"; key Return                        # "Start Vantor"
focus "Vantor song loaded"; key Return
focus "\[demo.vnt\] Vantor Modular Music Creation Studio"   # the view takes the focus: the output starts
focus "ALSA Audio Driver Configuration"; key Return      # then the chosen driver's settings, OK
focus "\[demo.vnt\] Vantor"; key F3; key F5; sleep 1; key F8
focus "\[demo.vnt\] Vantor"; key alt+f; key x
focus "Quit Vantor"; key Return                          # Yes
ended "after Quit"
[ "$status" -eq 0 ] || fail "exit status $status"
grep -q 'OutputDriver=dword:00000001' "$dir/config/Zarvo/Vantor.conf" || fail "the settings were not written"
grep -qi 'error' "$dir/log" && fail "errors on the way"
echo "1 passed, 0 failed"
