#!/usr/bin/env bash
# Times the whole-process render of the benchmark songs with vantor-cli against the peer, openmpt123, on the
# equivalent modules voices16.it and voices64.it: spline (build/songs/benchN.vnt against --filter 4) and
# linear (benchN-linear.vnt against --filter 2). The time is CPU time (perf's task clock), so waiting for
# the disk does not count. The two programs run alternately, so that both see the same load; each pair
# gives a ratio (peer time / our time). Prints the medians of the times, the median ratio and the spread
# of the ratios (lowest and highest), then the median CPU time of rendering the demo song (SONGS/demo.vnt,
# which has no peer module), and the fixed cost of a whole process: the CPU time and page faults of
# rendering a new, empty song. Each line ends with the load average when it was measured.
# Usage: bench/compare_render.sh [RUNS] (default 11).
# MODULES names the folder of the modules (default ../shared/bench beside the repository, or beside its
# parent); CLI the vantor-cli to time (default build/bin/vantor-cli); SONGS the folder of the songs
# (default build/songs).
set -euo pipefail
runs=${1:-11}
here=$(cd "$(dirname "$0")/.." && pwd)
modules=${MODULES:-$here/../shared/bench}
[[ -d $modules || -n ${MODULES:-} ]] || modules=$here/../../shared/bench  # from a worktree in wt/
cli=${CLI:-$here/build/bin/vantor-cli}
songs=${SONGS:-$here/build/songs}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
command -v openmpt123 >/dev/null || { echo "openmpt123 is not installed (Debian package openmpt123)"; exit 1; }
command -v perf >/dev/null || { echo "perf is not installed (Debian package linux-perf)"; exit 1; }

seconds() {  # CPU seconds of one command, which must succeed; its page faults are left in $work/faults
    perf stat -x, -e task-clock,minor-faults -o "$work/time" "$@" >/dev/null 2>&1 || { echo "failed: $*" >&2; exit 1; }
    awk -F, '$3 == "minor-faults" {print $1}' "$work/time" >"$work/faults"
    awk -F, '$3 == "task-clock" {print $1 / 1000}' "$work/time"
}
load() { echo "(load $(cut -d' ' -f1-3 /proc/loadavg))"; }
median() { sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

for mode in spline linear; do
    if [[ $mode == spline ]]; then suffix='' filter=4; else suffix=-linear filter=2; fi
    for voices in 16 64; do
        cp "$modules/voices$voices.it" "$work/"
        ours=() peer=() ratios=()
        for ((i = 0; i < runs; ++i)); do
            rm -f "$work/bench.wav"  # the render refuses to replace a file
            o=$(seconds "$cli" render "$songs/bench$voices$suffix.vnt" "$work/bench.wav")
            p=$(seconds openmpt123 -q --render --samplerate 44100 --filter "$filter" --force "$work/voices$voices.it")
            ours+=("$o") peer+=("$p") ratios+=("$(echo "$p / $o" | bc -l)")
        done
        o=$(printf '%s\n' "${ours[@]}" | median)
        p=$(printf '%s\n' "${peer[@]}" | median)
        r=$(printf '%s\n' "${ratios[@]}" | median)
        lo=$(printf '%s\n' "${ratios[@]}" | sort -g | head -1)
        hi=$(printf '%s\n' "${ratios[@]}" | sort -g | tail -1)
        printf '%-6s %2d voices: vantor-cli %.3f s, openmpt123 --filter %d %.3f s of CPU; paired ratio %.2fx (%.2f..%.2f, %d pairs) %s\n' \
            "$mode" "$voices" "$o" "$filter" "$p" "$r" "$lo" "$hi" "$runs" "$(load)"
    done
done
if [[ -f $songs/demo.vnt ]]; then
    times=()
    for ((i = 0; i < runs; ++i)); do
        rm -f "$work/demo.wav"
        times+=("$(seconds "$cli" render "$songs/demo.vnt" "$work/demo.wav")")
    done
    printf 'demo song: vantor-cli %.3f s of CPU (median of %d) %s\n' "$(printf '%s\n' "${times[@]}" | median)" "$runs" "$(load)"
fi
"$cli" new "$work/empty.vnt" >/dev/null
times=() faults=()
for ((i = 0; i < runs; ++i)); do
    rm -f "$work/empty.wav"
    times+=("$(seconds "$cli" render "$work/empty.vnt" "$work/empty.wav")")
    faults+=("$(cat "$work/faults")")
done
printf 'empty song: vantor-cli %.1f ms of CPU, %d page faults (medians of %d) %s\n' \
    "$(printf '%s\n' "${times[@]}" | median | awk '{print $1 * 1000}')" "$(printf '%s\n' "${faults[@]}" | median)" \
    "$runs" "$(load)"
