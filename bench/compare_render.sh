#!/usr/bin/env bash
# Times the whole-process render of the benchmark songs with vantor-cli against two peers, openmpt123 and
# xmp, on the equivalent modules voices16.it and voices64.it: spline (build/songs/benchN.vnt against
# openmpt123 --filter 4 and xmp -i spline) and linear (benchN-linear.vnt against --filter 2 and -i linear).
# Every program writes the same output: a 16-bit stereo WAV file at 44,100 Hz, without dither (openmpt123
# also without volume ramping). The songs match the modules in pan and level; openmpt123 renders the
# 64-voice module 6 dB quieter, as its first milliseconds (every voice starting in phase) clip otherwise.
# The first round prints each output's RMS and peak level, so that the match can be seen.
#
# A round runs the three programs one after another, the first one rotating from round to round, so that
# none always runs first and all see the same load. Each round gives two ratios of CPU time (perf's task
# clock, where waiting for the disk does not count): peer / ours. Prints the medians of the CPU times,
# the median ratios and their spread (lowest and highest), the medians of the wall times (which include
# our fsync), and the peak memory (maximum resident set) of each program, the median of three runs.
# Then the median CPU time of rendering the demo song (SONGS/demo.vnt, which has no peer module), and
# the fixed cost of a whole process: the CPU time and page faults of rendering a new, empty song. Each
# line ends with the load average when it was measured.
# Usage: bench/compare_render.sh [RUNS] (default 11).
# MODULES names the folder of the modules (default ../shared/bench beside the repository, or beside its
# parent); CLI the vantor-cli to time (default build/bin/vantor-cli); SONGS the folder of the songs
# (default build/songs); ONLY limits the songs to those of a mode and voice count ("spline16",
# "linear64", ...; several separated by spaces).
set -euo pipefail
runs=${1:-11}
here=$(cd "$(dirname "$0")/.." && pwd)
modules=${MODULES:-$here/../shared/bench}
[[ -d $modules || -n ${MODULES:-} ]] || modules=$here/../../shared/bench  # from a worktree in wt/
cli=${CLI:-$here/build/bin/vantor-cli}
songs=${SONGS:-$here/build/songs}
only=${ONLY:-spline16 spline64 linear16 linear64}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for tool in openmpt123:openmpt123 xmp:xmp perf:linux-perf sox:sox /usr/bin/time:time; do
    command -v "${tool%%:*}" >/dev/null || { echo "${tool%%:*} is not installed (Debian package ${tool#*:})"; exit 1; }
done

measure() {  # one command, which must succeed: CPU seconds, wall seconds and page faults into $work/{cpu,wall,faults}
    perf stat -x, -e task-clock,minor-faults,duration_time -o "$work/time" "$@" >/dev/null 2>&1 ||
        { echo "failed: $*" >&2; exit 1; }
    awk -F, '$3 == "task-clock" {print $1 / 1000}' "$work/time" >"$work/cpu"
    awk -F, '$3 == "duration_time" {print $1 / 1e9}' "$work/time" >"$work/wall"
    awk -F, '$3 == "minor-faults" {print $1}' "$work/time" >"$work/faults"
}
seconds() { measure "$@"; cat "$work/cpu"; }
peakMiB() {  # maximum resident set of one command, in MiB
    /usr/bin/time -f %M -o "$work/rss" "$@" >/dev/null 2>&1 || { echo "failed: $*" >&2; exit 1; }
    awk '{print $1 / 1024}' "$work/rss"
}
level() { sox "$1" -n stats 2>&1 | awk '/^RMS lev dB/ {r = $4} /^Pk lev dB/ {p = $4} END {printf "RMS %s dB, peak %s dB", r, p}'; }
load() { echo "(load $(cut -d' ' -f1-3 /proc/loadavg))"; }
median() { sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
med() { printf '%s\n' "$@" | median; }
spread() { printf '%s..%s' "$(printf '%.2f' "$(printf '%s\n' "$@" | sort -g | head -1)")" \
                            "$(printf '%.2f' "$(printf '%s\n' "$@" | sort -g | tail -1)")"; }

names=(vantor-cli openmpt123 xmp)
for mode in spline linear; do
    if [[ $mode == spline ]]; then suffix='' filter=4; else suffix=-linear filter=2; fi
    for voices in 16 64; do
        [[ " $only " == *" $mode$voices "* ]] || continue
        cp "$modules/voices$voices.it" "$work/"
        gain=0
        ((voices == 64)) && gain=-6
        command0=("$cli" render "$songs/bench$voices$suffix.vnt" "$work/ours.wav")
        command1=(openmpt123 -q --render --samplerate 44100 --filter "$filter" --no-float --dither 0 --ramping 0
                  --gain "$gain" --force "$work/voices$voices.it")
        command2=(xmp -q --norc -f 44100 -b 16 -i "$mode" -o "$work/xmp.wav" "$work/voices$voices.it")
        outputs=("$work/ours.wav" "$work/voices$voices.it.wav" "$work/xmp.wav")
        cpu=('' '' '') wall=('' '' '') ratioOpenmpt=() ratioXmp=()
        for ((i = 0; i < runs; ++i)); do
            c=()
            for ((k = 0; k < 3; ++k)); do
                p=$(((i + k) % 3))
                rm -f "${outputs[p]}"  # our render refuses to replace a file
                declare -n argv=command$p
                measure "${argv[@]}"
                unset -n argv
                c[p]=$(cat "$work/cpu")
                cpu[p]+=" ${c[p]}" wall[p]+=" $(cat "$work/wall")"
            done
            ratioOpenmpt+=("$(echo "${c[1]} / ${c[0]}" | bc -l)") ratioXmp+=("$(echo "${c[2]} / ${c[0]}" | bc -l)")
            if ((i == 0)); then
                printf '%-6s %2d voices, output levels:' "$mode" "$voices"
                for p in 0 1 2; do printf ' %s %s%s' "${names[p]}" "$(level "${outputs[p]}")" "$([[ $p == 2 ]] || echo ';')"; done
                echo
            fi
        done
        mem=()
        for p in 0 1 2; do
            declare -n argv=command$p
            m=()
            for ((j = 0; j < 3; ++j)); do rm -f "${outputs[p]}"; m+=("$(peakMiB "${argv[@]}")"); done
            unset -n argv
            mem+=("$(med "${m[@]}")")
        done
        read -ra c0 <<<"${cpu[0]}"; read -ra c1 <<<"${cpu[1]}"; read -ra c2 <<<"${cpu[2]}"
        read -ra w0 <<<"${wall[0]}"; read -ra w1 <<<"${wall[1]}"; read -ra w2 <<<"${wall[2]}"
        printf '%-6s %2d voices, CPU: vantor-cli %.3f s, openmpt123 --filter %d %.3f s (%.2fx, %s), xmp -i %s %.3f s (%.2fx, %s), %d rounds %s\n' \
            "$mode" "$voices" "$(med "${c0[@]}")" "$filter" "$(med "${c1[@]}")" "$(med "${ratioOpenmpt[@]}")" \
            "$(spread "${ratioOpenmpt[@]}")" "$mode" "$(med "${c2[@]}")" "$(med "${ratioXmp[@]}")" \
            "$(spread "${ratioXmp[@]}")" "$runs" "$(load)"
        printf '%-6s %2d voices, wall: vantor-cli %.3f s, openmpt123 %.3f s, xmp %.3f s; peak memory: vantor-cli %.1f MiB, openmpt123 %.1f MiB, xmp %.1f MiB %s\n' \
            "$mode" "$voices" "$(med "${w0[@]}")" "$(med "${w1[@]}")" "$(med "${w2[@]}")" \
            "${mem[0]}" "${mem[1]}" "${mem[2]}" "$(load)"
    done
done
if [[ -f $songs/demo.vnt ]]; then
    times=()
    for ((i = 0; i < runs; ++i)); do
        rm -f "$work/demo.wav"
        times+=("$(seconds "$cli" render "$songs/demo.vnt" "$work/demo.wav")")
    done
    printf 'demo song: vantor-cli %.3f s of CPU (median of %d) %s\n' "$(med "${times[@]}")" "$runs" "$(load)"
fi
"$cli" new "$work/empty.vnt" >/dev/null
times=() faults=()
for ((i = 0; i < runs; ++i)); do
    rm -f "$work/empty.wav"
    times+=("$(seconds "$cli" render "$work/empty.vnt" "$work/empty.wav")")
    faults+=("$(cat "$work/faults")")
done
printf 'empty song: vantor-cli %.1f ms of CPU, %d page faults (medians of %d) %s\n' \
    "$(med "${times[@]}" | awk '{print $1 * 1000}')" "$(med "${faults[@]}")" "$runs" "$(load)"
