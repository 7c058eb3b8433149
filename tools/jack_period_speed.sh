#!/usr/bin/env bash
# Finds the smallest JACK period at which JACK Output (vantor-cli play --driver 3) plays SONG for
# SECONDS with no xrun and no silent period, on a private JACK server's dummy clock (jackd2).
# Usage: tools/jack_period_speed.sh SONG [SECONDS] [busy]
#   "busy" keeps other cores spinning: all but one, or BURNERS of them when that is set.
set -euo pipefail
song=$1
seconds=${2:-60}
busy=${3:-}
cli=${VANTOR_CLI:-build/bin/vantor-cli}
work=$(mktemp -d)
burners=()
jack_pid=
stop_jack() {
    if [ -n "$jack_pid" ]; then kill "$jack_pid" 2>/dev/null || true; wait "$jack_pid" 2>/dev/null || true; fi
    jack_pid=
}
cleanup() {
    stop_jack
    for p in "${burners[@]}"; do kill "$p" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

if [ "$busy" = busy ]; then
    for _ in $(seq 1 "${BURNERS:-$(($(nproc) - 1))}"); do (while :; do :; done) & burners+=($!); done
fi

# Plays with the period given; prints "underruns xruns".
trial() {
    local period=$1 time=$2 server="vantor-period-$$-$1"
    JACK_NO_AUDIO_RESERVATION=1 jackd -n "$server" --no-realtime -d dummy -r 44100 -p "$period" \
        >"$work/jack.log" 2>&1 &
    jack_pid=$!
    sleep 1.5
    JACK_DEFAULT_SERVER=$server JACK_NO_START_SERVER=1 XDG_CONFIG_HOME=$work \
        "$cli" play "$song" --driver 3 --seconds "$time" 2>&1 >/dev/null |
        sed -n 's/.*underruns: \([0-9]*\); xruns: \([0-9]*\).*/\1 \2/p'
    stop_jack
}

for period in 16 32 64 128 256 512 1024 2048; do
    quick=$(trial "$period" 5)
    if [ "$quick" = "0 0" ]; then
        full=$(trial "$period" "$seconds")
        echo "period $period: underruns/xruns ${full:-?} in ${seconds} s"
        [ "$full" = "0 0" ] && break
    else
        echo "period $period: underruns/xruns ${quick:-?} in 5 s"
    fi
done
