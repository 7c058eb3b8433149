#!/usr/bin/env bash
# Finds, for each ALSA back end, the smallest block size at which vantor-cli plays SONG for SECONDS
# with no underrun, through a private JACK server on its dummy clock (jackd2, libasound2-plugins).
# Usage: tools/driver_speed.sh SONG [SECONDS] [busy] [FIRST_SIZE]
#   "busy" keeps every other core spinning; FIRST_SIZE (bytes, default 512) is where the search starts.
#   RECORD=1 records the song to a WAV file while it plays (vantor-cli play --record).
set -euo pipefail
song=$1
seconds=${2:-60}
busy=${3:-}
first=${4:-512}
cli=${VANTOR_CLI:-build/bin/vantor-cli}
work=$(mktemp -d)
server="vantor-speed-$$"
burners=()
cleanup() {
    [ -n "${jack_pid:-}" ] && kill "$jack_pid" 2>/dev/null && wait "$jack_pid" 2>/dev/null || true
    for p in "${burners[@]}"; do kill "$p" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

JACK_NO_AUDIO_RESERVATION=1 jackd -n "$server" --no-realtime -d dummy -r 44100 -p 256 >"$work/jack.log" 2>&1 &
jack_pid=$!
sleep 2
cat >"$work/alsa.conf" <<CONF
pcm.jackraw { type jack playback_ports { 0 "system:playback_1" 1 "system:playback_2" } }
pcm.jack { type plug slave.pcm "jackraw" }
CONF
if [ "$busy" = busy ]; then
    for _ in $(seq 2 "$(nproc)"); do (while :; do :; done) & burners+=($!); done
fi

# Plays with the block size given; prints the underrun count.
trial() {
    local driver=$1 size=$2 time=$3
    mkdir -p "$work/Zarvo"
    local key='Software\Zarvo\Vantor\CurrentVersion'
    printf '[%s\\AlsaOutput]\nBlockSize=dword:%08x\n' "$key" "$size" >"$work/Zarvo/Vantor.conf"
    printf '[%s\\AlsaDirect]\nBufferSize=dword:%08x\nExclusive=hex:00\n' "$key" "$size" >>"$work/Zarvo/Vantor.conf"
    JACK_DEFAULT_SERVER=$server XDG_CONFIG_HOME=$work ALSA_CONFIG_PATH=$work/alsa.conf \
        "$cli" play "$song" --driver "$driver" --device jack --seconds "$time" \
        ${RECORD:+--record "$work/take.wav" --force} 2>&1 >/dev/null |
        sed -n 's/.*underruns: \([0-9]*\).*/\1/p'
}

for driver in 1 2; do
    size=$first
    while [ "$size" -le 32256 ]; do
        quick=$(trial "$driver" "$size" 5)
        if [ "$quick" = 0 ]; then
            full=$(trial "$driver" "$size" "$seconds")
            echo "driver $driver block $size: ${full:-?} underruns in ${seconds} s"
            [ "$full" = 0 ] && break
        else
            echo "driver $driver block $size: ${quick:-?} underruns in 5 s"
        fi
        size=$((size + 512))
    done
done
