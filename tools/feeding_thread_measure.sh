#!/usr/bin/env bash
# Measures the feeding thread of an ALSA driver while vantor-cli plays SONG into a JACK-paced PCM (a
# private jackd2 server on its dummy clock, reached through alsa-lib's jack plug-in): heap calls,
# mutex locks and condition waits per second (an LD_PRELOAD counter) and system calls per second
# (strace -c on that thread alone).
# Usage: tools/feeding_thread_measure.sh SONG DRIVER [SECONDS] [--record]
#   DRIVER 1 is ALSA Output, 2 ALSA Direct Output. VANTOR_CLI names the program (build/bin/vantor-cli).
set -euo pipefail
song=$1
driver=$2
seconds=${3:-20}
record=${4:-}
cli=${VANTOR_CLI:-build/bin/vantor-cli}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
jack_pid=
cleanup() {
    if [ -n "$jack_pid" ]; then kill "$jack_pid" 2>/dev/null || true; wait "$jack_pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT

cc -O2 -shared -fPIC -o "$work/counter.so" "$here/feeding_counter/feeding_counter.c" -ldl
server="vantor-measure-$$"
JACK_NO_AUDIO_RESERVATION=1 jackd -n "$server" --no-realtime -d dummy -r 44100 -p 1024 >"$work/jack.log" 2>&1 &
jack_pid=$!
sleep 1.5
cat >"$work/.asoundrc" <<'CONF'
pcm.vantor_jack {
    type plug
    slave.pcm { type jack playback_ports { 0 "system:playback_1" 1 "system:playback_2" } }
}
CONF
# ALSA Direct Output in shared mode: the plug-in converts to what the JACK PCM takes.
mkdir -p "$work/Zarvo"
printf '[%s\\AlsaDirect]\nExclusive=hex:00\n' 'Software\Zarvo\Vantor\CurrentVersion' >"$work/Zarvo/Vantor.conf"
args=(play "$song" --driver "$driver" --device vantor_jack --seconds "$seconds")
[ "$record" = --record ] && args+=(--record "$work/take.wav")
HOME=$work XDG_CONFIG_HOME=$work JACK_DEFAULT_SERVER=$server JACK_NO_START_SERVER=1 \
    FEEDING_COUNTER_OUT=$work/counts FEEDING_COUNTER_TID_FILE=$work/tid LD_PRELOAD=$work/counter.so \
    "$cli" "${args[@]}" 2>"$work/play.log" &
play_pid=$!
for _ in $(seq 100); do [ -s "$work/tid" ] && break; sleep 0.05; done
traced=$((seconds - 3))
if [ -s "$work/tid" ] && [ "$traced" -gt 0 ]; then
    sleep 1
    timeout -s INT "$traced" strace -c -p "$(cat "$work/tid")" -o "$work/strace" 2>/dev/null || true
fi
wait "$play_pid" || { cat "$work/play.log" >&2; exit 1; }
tail -1 "$work/play.log"
cat "$work/counts"
if [ -s "$work/strace" ]; then
    total=$(awk '$NF == "total" { print $4 }' "$work/strace")
    echo "system calls over ${traced} s: ${total:-0} ($(awk -v n="${total:-0}" -v s="$traced" 'BEGIN { printf "%.1f", n / s }')/s)"
    grep -vE '^(% time|-----|$)' "$work/strace" | awk '$NF != "total" { printf "  %s %s\n", $NF, $4 }' | head -12
fi
