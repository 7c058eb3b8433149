#!/usr/bin/env bash
# What installed plug-ins cost a process: the CPU time (perf's task clock, child processes
# included) and page faults of `vantor-cli render` of an empty song, and of a song holding one
# native plug-in, with only that plug-in installed and with COUNT more libraries
# (tools/populate_plugin_folder.sh) in the plug-in folder and the VST path, the scan cache filled by
# one run before the timing. Medians of RUNS runs, each
# line with the load average beside it. Private settings and caches; the user's are not touched.
# Usage: tools/plugin_fixed_cost.sh [RUNS] [COUNT] (defaults 21 and 500). CLI names the vantor-cli
# to time (default build/bin/vantor-cli); BUILD the build tree the libraries are copied from.
set -euo pipefail
runs=${1:-21}
count=${2:-500}
here=$(cd "$(dirname "$0")/.." && pwd)
cli=${CLI:-$here/build/bin/vantor-cli}
command -v perf >/dev/null || { echo "perf is not installed (Debian package linux-perf)"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

seconds() {  # CPU seconds of one command, which must succeed; its page faults are left in $work/faults
    perf stat -x, -e task-clock,minor-faults -o "$work/time" "$@" >/dev/null 2>&1 || { echo "failed: $*" >&2; exit 1; }
    awk -F, '$3 == "minor-faults" {print $1}' "$work/time" >"$work/faults"
    awk -F, '$3 == "task-clock" {print $1 / 1000}' "$work/time"
}
load() { echo "(load $(cut -d' ' -f1-3 /proc/loadavg))"; }
median() { sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

mkdir -p "$work/none"
"$here/tools/populate_plugin_folder.sh" "$work/many" "$count" >/dev/null
example=$(ls "${BUILD:-$here/build}"/plugins/*.so | head -1)

for folder in none many; do
    export XDG_CONFIG_HOME=$work/$folder-xdg/config XDG_CACHE_HOME=$work/$folder-xdg/cache
    export XDG_DATA_HOME=$work/$folder-xdg/data LXVST_PATH=$work/$folder
    plugins=$work/$folder
    [[ $folder == none ]] || cp "$example" "$plugins/"  # the one the song names
    [[ $folder == many ]] || { mkdir -p "$work/one"; cp "$example" "$work/one/"; plugins=$work/one; }
    mkdir -p "$XDG_CONFIG_HOME/Zarvo"
    printf '[Software\\Zarvo\\Vantor\\CurrentVersion]\nPluginDir="%s"\n' "$plugins" >"$XDG_CONFIG_HOME/Zarvo/Vantor.conf"
    libraries=$(find "$plugins" "$LXVST_PATH" -name '*.so' -not -path '*/.hidden/*' -not -path '*.lv2/*' | sort -u | wc -l)
    "$cli" new "$work/empty.vnt" --force >/dev/null
    "$cli" new "$work/plugin.vnt" --force >/dev/null
    "$cli" add "$work/plugin.vnt" native "$(basename "$example")" >/dev/null  # and fills the scan cache
    for song in empty plugin; do
        times=() faults=()
        for ((i = 0; i < runs; ++i)); do
            rm -f "$work/out.wav"
            times+=("$(seconds "$cli" render "$work/$song.vnt" "$work/out.wav")")
            faults+=("$(cat "$work/faults")")
        done
        printf '%-6s song, %4d plug-in libraries installed: %.1f ms of CPU, %d page faults (medians of %d) %s\n' "$song" \
            "$libraries" "$(printf '%s\n' "${times[@]}" | median | awk '{print $1 * 1000}')" \
            "$(printf '%s\n' "${faults[@]}" | median)" "$runs" "$(load)"
    done
done
