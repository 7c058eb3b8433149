#!/usr/bin/env bash
# A studio killed while a song with unsaved changes plays, then started again: the copy written
# while it played is offered, "Yes" brings the song back byte for byte (saved where it came from),
# and a clean quit removes the copy.
#   autosave_recovery_x11.sh VANTOR SONG          (run inside Xvfb by the test's command)
set -u
vantor=$1
for tool in xdotool cmp; do command -v "$tool" >/dev/null || { echo "$tool is missing: skipped"; exit 77; }; done
dir=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill -9 "$pid" 2>/dev/null; rm -rf "$dir"' EXIT
cp "$2" "$dir/song.vnt"
song=$dir/song.vnt
printf 'pcm.!default { type null }\nctl.!default { type hw card 0 }\n' >"$dir/alsa.conf"
# Settings that exist (no first-run dialog): ALSA Output into the null PCM, a copy after 5 s.
mkdir -p "$dir/config/Zarvo"
cat >"$dir/config/Zarvo/Vantor.conf" <<'END'
[Software\Zarvo\Vantor\CurrentVersion]
OutputDriver=dword:00000001
AutosaveSeconds=dword:00000005
[Software\Zarvo\Vantor\CurrentVersion\AlsaOutput]
NumBlocks=dword:00000004
BlockSize=dword:00001000
DeviceID=dword:00000000
PollSleep=dword:00000014
Dither=dword:00000000
SamplesPerSec=dword:0000ac44
END
autosave=$dir/state/Vantor/autosave

start() {
  XDG_CONFIG_HOME="$dir/config" XDG_STATE_HOME="$dir/state" XDG_DATA_HOME="$dir/data" \
    ALSA_CONFIG_PATH="$dir/alsa.conf" QT_QPA_PLATFORM=xcb "$vantor" "$@" >>"$dir/log" 2>&1 &
  pid=$!
}
. "$(dirname "$0")/x11_session.sh"
copies() { ls "$autosave"/run-*/song.vnt 2>/dev/null; }

# First run: a note typed into the song, which then plays until the copy is there; then it is killed.
start "$song"
focus "About Vantor"; key Return
focus "Vantor song loaded"; key Return
focus "\[song.vnt\] Vantor Modular Music Creation Studio"
key F3; key z x c v b
focus "^\*\[song.vnt\] Vantor"                     # the title marks the unsaved note
key F5
deadline=$((SECONDS + X11_WAIT))
while [ -z "$(copies)" ] && [ "$SECONDS" -lt "$deadline" ]; do sleep 0.1; done
[ -n "$(copies)" ] || fail "no autosave copy while playing"
sleep 0.5
kill -9 "$pid"; wait "$pid" 2>/dev/null; pid=
cp "$(copies)" "$dir/copy.vnt"
cmp -s "$dir/copy.vnt" "$song" && fail "the copy holds no change"

# Second run: the copy is offered and taken; Save writes the song where it came from.
start
focus "About Vantor"; key Return
focus "^Vantor$"; key Return                        # "Recover the song you were working on?": Yes
focus "^\*\[song.vnt\] Vantor"
key alt+f; key s                                    # Save ("Song Saved" in the status bar)
focus "^\[song.vnt\] Vantor"
cmp -s "$dir/copy.vnt" "$song" || fail "the recovered song does not save to the copy's bytes"
key alt+f; key x
focus "Quit Vantor"; key Return
ended "after Quit"
[ "$status" -eq 0 ] || fail "exit status $status"
[ -z "$(ls -A "$autosave" 2>/dev/null)" ] || fail "a clean quit left $(ls -A "$autosave")"
echo "1 passed, 0 failed"
