#!/usr/bin/env bash
# Fills a folder with COUNT libraries (default 500) for measuring what installed plug-ins cost:
# about a third native plug-ins (copies of the example plug-ins), a third VST 2 plug-ins (copies of
# the system's VST 2 libraries in /usr/lib/vst, else of the test VST plug-ins) and a third libraries
# that are not plug-ins (a shared library without plug-in entries, and files that are no library),
# spread over the folder itself, plain and dotted subfolders and VST bundles; a few more sit in
# folders the scan does not enter (a hidden one, an LV2 bundle). Every copy has a name of its own.
# Point "PluginDir" and LXVST_PATH at the folder to scan it as both kinds.
# Usage: tools/populate_plugin_folder.sh DIR [COUNT]. BUILD names the build tree (default build).
set -euo pipefail
dir=${1:?usage: populate_plugin_folder.sh DIR [COUNT]}
count=${2:-500}
here=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD:-$here/build}

native=("$build"/plugins/*.so)
[[ -e ${native[0]} ]] || { echo "no example plug-ins in $build/plugins: build first" >&2; exit 1; }
vst=(/usr/lib/vst/*.so)
[[ -e ${vst[0]} ]] || vst=("$build"/test-vst-plugins/vst_tone.so "$build"/test-vst-plugins/vst_gain.so)
[[ -e ${vst[0]} ]] || { echo "no VST 2 library to copy" >&2; exit 1; }

mkdir -p "$dir"
plain=$(mktemp -d)
trap 'rm -rf "$plain"' EXIT
printf 'int vantor_not_a_plugin(void) { return 1; }\n' >"$plain/lib.c"
cc -shared -fPIC -o "$plain/libplain.so" "$plain/lib.c"
printf 'not a library\n' >"$plain/garbage.so"

folders=("" "sub" "vendor.at" "Bundle.vst" "deep/er")
for f in "${folders[@]}" .hidden skipped.lv2; do mkdir -p "$dir/$f"; done
for ((i = 0; i < count; ++i)); do
    folder=${folders[i % ${#folders[@]}]}
    case $((i % 3)) in
    0) from=${native[(i / 3) % ${#native[@]}]} ;;
    1) from=${vst[(i / 3) % ${#vst[@]}]} ;;
    *) if ((i % 2)); then from=$plain/libplain.so; else from=$plain/garbage.so; fi ;;
    esac
    name=$(basename "$from" .so)
    cp "$from" "$dir/$folder/$(printf '%04d' "$i")-$name.so"
done
cp "${native[0]}" "$dir/.hidden/hidden.so"
cp "${native[0]}" "$dir/skipped.lv2/bundle.so"
echo "$count libraries in $dir (and two in folders the scan skips)"
