#!/usr/bin/env bash
# Finds the smallest JACK period at which JACK Output (vantor-cli play --driver 3) plays SONG for
# SECONDS with no xrun and no silent period, on a private JACK server's dummy clock (jackd2).
# Usage: tools/jack_period_speed.sh SONG [SECONDS] [busy]
#   "busy" keeps other cores spinning: all but one, or BURNERS of them when that is set.
#   REALTIME=1 runs the server (and so the clients' process threads) real-time (jackd -R), where
#   the system allows it; otherwise --no-realtime.
#   COMPARE=1 also runs a trivial client (jack_metro) beside ours; each line then adds how
#   many cycles the server found each client late in ("late: ours/trivial").
#   PERIODS="64 128" tries only those periods, each for SECONDS.
# Every line ends with the load average when it was measured (1-minute figure).
set -euo pipefail
song=$1
seconds=${2:-60}
busy=${3:-}
cli=${VANTOR_CLI:-build/bin/vantor-cli}
work=$(mktemp -d)
burners=()
jack_pid=
trivial_pid=
stop_jack() {
    if [ -n "$trivial_pid" ]; then kill "$trivial_pid" 2>/dev/null || true; wait "$trivial_pid" 2>/dev/null || true; fi
    trivial_pid=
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
if [ "${REALTIME:-0}" = 1 ]; then scheduling=(-R); else scheduling=(--no-realtime); fi

load() { cut -d' ' -f1 /proc/loadavg; }

# Plays with the period given; prints "underruns xruns", and with COMPARE=1 the late counts.
trial() {
    local period=$1 time=$2 server="vantor-period-$$-$1"
    JACK_NO_AUDIO_RESERVATION=1 jackd -n "$server" "${scheduling[@]}" -d dummy -r 44100 -p "$period" \
        >"$work/jack.log" 2>&1 &
    jack_pid=$!
    sleep 1.5
    if [ "${COMPARE:-0}" = 1 ]; then
        JACK_DEFAULT_SERVER=$server JACK_NO_START_SERVER=1 jack_metro -n trivial -b 120 >/dev/null 2>&1 &
        trivial_pid=$!
        sleep 0.5
    fi
    local counts
    counts=$(JACK_DEFAULT_SERVER=$server JACK_NO_START_SERVER=1 XDG_CONFIG_HOME=$work \
        "$cli" play "$song" --driver 3 --seconds "$time" 2>&1 >/dev/null |
        sed -n 's/.*underruns: \([0-9]*\); xruns: \([0-9]*\).*/\1 \2/p')
    stop_jack
    if [ "${COMPARE:-0}" = 1 ]; then
        local ours trivial
        ours=$(grep -c 'client = Vantor was not finished' "$work/jack.log" || true)
        trivial=$(grep -c 'client = trivial was not finished' "$work/jack.log" || true)
        counts="$counts late: $ours/$trivial"
    fi
    echo "$counts"
}

if [ -n "${PERIODS:-}" ]; then
    for period in $PERIODS; do
        result=$(trial "$period" "$seconds")
        echo "period $period: underruns/xruns ${result:-?} in ${seconds} s (load $(load))"
    done
    exit 0
fi
for period in 16 32 64 128 256 512 1024 2048; do
    quick=$(trial "$period" 5)
    if [ "${quick%% late*}" = "0 0" ]; then
        full=$(trial "$period" "$seconds")
        echo "period $period: underruns/xruns ${full:-?} in ${seconds} s (load $(load))"
        [ "${full%% late*}" = "0 0" ] && break
    else
        echo "period $period: underruns/xruns ${quick:-?} in 5 s (load $(load))"
    fi
done
