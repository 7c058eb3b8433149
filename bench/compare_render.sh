#!/usr/bin/env bash
# Times the whole-process render of build/songs/bench16.vnt and bench64.vnt with vantor-cli against the
# peer (openmpt123 --filter 4) on the equivalent modules voices16.it and voices64.it: alternating runs,
# medians of the wall-clock seconds. Usage: bench/compare_render.sh [RUNS] (default 11).
# MODULES names the folder of the modules (default ../shared/bench beside the repository).
set -euo pipefail
runs=${1:-11}
here=$(cd "$(dirname "$0")/.." && pwd)
modules=${MODULES:-$here/../shared/bench}
cli=$here/build/bin/vantor-cli
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
command -v openmpt123 >/dev/null || { echo "openmpt123 is not installed (Debian package openmpt123)"; exit 1; }

seconds() {  # wall-clock seconds of one command
    local start end
    start=$(date +%s.%N)
    "$@" >/dev/null 2>&1
    end=$(date +%s.%N)
    echo "$end - $start" | bc -l
}
median() { sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

for voices in 16 64; do
    cp "$modules/voices$voices.it" "$work/"
    ours=() peer=()
    for ((i = 0; i < runs; ++i)); do
        ours+=("$(seconds "$cli" render "$here/build/songs/bench$voices.vnt" "$work/bench$voices.wav")")
        peer+=("$(seconds openmpt123 -q --render --samplerate 44100 --filter 4 --force "$work/voices$voices.it")")
    done
    o=$(printf '%s\n' "${ours[@]}" | median)
    p=$(printf '%s\n' "${peer[@]}" | median)
    printf '%2d voices: vantor-cli render %.3f s, openmpt123 --filter 4 %.3f s, %.2fx faster (medians of %d)\n' \
        "$voices" "$o" "$p" "$(echo "$p / $o" | bc -l)" "$runs"
done
