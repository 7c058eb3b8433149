#!/usr/bin/env bash
# Instructions (callgrind) instead of time, for comparisons that the machine's load does not disturb:
#   per voice and output sample of the Sampler's Work (sampler_bench, 16 voices, each mode, filter off,
#   held, moving), per call of the player's work for 256 frames (engine_bench), and the player's rendering
#   of the demo song (vantor-cli render of SONGS/demo.vnt).
# Usage: bench/count_instructions.sh [BIN] (default build/bin; the programs sampler_bench, engine_bench and
# vantor-cli). SONGS names the folder of the demo song (default BIN/../songs). Benchmarks that a build does
# not have are left out.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bin=${1:-$here/build/bin}
songs=${SONGS:-$bin/../songs}
command -v valgrind >/dev/null || { echo "valgrind is not installed (Debian package valgrind)"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Instructions of FUNCTION (with what it calls) per call, over one benchmark run.
perCall() {  # program function-pattern benchmark-filter
    valgrind --tool=callgrind --callgrind-out-file="$work/out" \
        "$bin/$1" --benchmark_filter="$3" --benchmark_min_time=0.01 >/dev/null 2>&1
    callgrind_annotate --inclusive=yes --tree=caller "$work/out" 2>/dev/null | awk -v f="$2" '
        /^ *$/ { calls = 0; next }
        / < / { if (match($0, /\(([0-9,]+)x\)/)) { c = substr($0, RSTART + 1, RLENGTH - 3); gsub(",", "", c); calls += c } next }
        / \*  / && index($0, f) && calls > 0 && !done { ir = $1; gsub(",", "", ir); printf "%.1f\n", ir / calls; done = 1 }'
}

echo "Sampler Work of 16 voices: instructions per voice and output sample (the warm-up blocks included)"
for filter in 0 1 2; do
    for mode in 0 1 2; do
        n=$(perCall sampler_bench 'vantor::Sampler::Work(int)' "BM_SamplerWork/mode:$mode/filter:$filter/voices:16\$")
        [[ -n $n ]] && printf '  mode %d, filter %d: %.2f\n' "$mode" "$filter" "$(echo "$n / (256 * 16)" | bc -l)"
    done
done
echo "Player work of 256 frames: instructions per call"
for name in 'BM_Work/0' 'BM_Work/64' 'BM_OneSampler'; do
    n=$(perCall engine_bench 'vantor::Player::work(void*, int&)' "$name\$")
    [[ -n $n ]] && printf '  %-14s %.0f\n' "$name" "$n"
done
if [[ -x $bin/vantor-cli && -f $songs/demo.vnt ]]; then
    valgrind --tool=callgrind --callgrind-out-file="$work/demo" --toggle-collect='vantor::Player::render(int)' \
        "$bin/vantor-cli" render "$songs/demo.vnt" "$work/demo.wav" >/dev/null 2>&1
    n=$(callgrind_annotate "$work/demo" 2>/dev/null | awk '/PROGRAM TOTALS/ {gsub(",", "", $1); print $1}')
    [[ -n $n ]] && printf 'Demo song render: %.3f G instructions in the player\n' "$(echo "$n / 1000000000" | bc -l)"
fi
