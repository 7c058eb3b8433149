#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when any is missing.
set -euo pipefail
packages=(cmake ninja-build g++ clang libclang-rt-14-dev clang-22 libclang-rt-22-dev make pkg-config python3
          libgtest-dev libgmock-dev libbenchmark-dev libasound2-dev sox
          jackd2 libasound2-plugins libjack-jackd2-dev
          qt6-base-dev fonts-dejavu-core libx11-dev xvfb xauth xdotool x11-xkb-utils libsndfile1-dev
          dpf-plugins-vst liblilv-dev libsuil-dev lv2-dev mda-lv2 x42-plugins
          openmpt123 xmp linux-perf valgrind rt-tests)  # the peers, profilers and latency meter of the benchmarks
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
