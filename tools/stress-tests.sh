#!/usr/bin/env bash
# Runs the tests that show windows or run threads under load, to show that none hangs or fails
# (`make test-stress`; not part of `make test`):
#   1. COPIES copies of test_ui side by side;
#   2. COPIES copies of each threaded test program side by side (the ThreadSanitizer stage's tests,
#      here in the release build);
#   3. the X11 tests, X11_COPIES runs of each side by side;
#   4. the whole suite ROUNDS times in a row under CTest while a busy loop runs on every core.
# Each run has a time limit (LIMIT seconds): one that reaches it counts as a hang. Prints the counts
# of passes, failures and hangs; fails when any run failed or hung. Logs go to BUILD/stress/.
#   tools/stress-tests.sh [BUILD]     (COPIES=30 X11_COPIES=8 ROUNDS=3 JOBS=nproc LIMIT=600)
set -u
build=${1:-build}
copies=${COPIES:-30}
x11_copies=${X11_COPIES:-8}
rounds=${ROUNDS:-3}
jobs=${JOBS:-$(nproc)}
limit=${LIMIT:-600}
bin="$build/bin"
logs="$(cd "$build" && pwd)/stress"
rm -rf "$logs" && mkdir -p "$logs" || exit 1
[ -x "$bin/test_ui" ] || { echo "no $bin/test_ui: build first (make build)"; exit 1; }
bad=0

# Runs COMMAND as copy NAME with a private runtime folder; leaves its status in $logs/NAME.status.
run_copy() {
  local name=$1
  shift
  local runtime="$logs/$name.runtime"
  mkdir -p "$runtime" && chmod 700 "$runtime"
  XDG_RUNTIME_DIR="$runtime" QT_QPA_PLATFORM=offscreen VANTOR_SOURCE_DIR="$PWD" \
    timeout --kill-after=10 "$limit" "$@" >"$logs/$name.log" 2>&1
  echo $? >"$logs/$name.status"
}

# Waits for the copies started, then counts those named PREFIX-*: 0 passed, 124 or 137 hung.
tally() {
  wait
  local prefix=$1 passed=0 failed=0 hung=0 status
  for file in "$logs/$prefix"-*.status; do
    status=$(cat "$file")
    case $status in
      0) passed=$((passed + 1)) ;;
      124 | 137) hung=$((hung + 1)); echo "  hung: $(basename "$file" .status) (log: ${file%.status}.log)" ;;
      *) failed=$((failed + 1)); echo "  failed ($status): $(basename "$file" .status) (log: ${file%.status}.log)" ;;
    esac
  done
  echo "$prefix: $passed passed, $failed failed, $hung hung"
  [ $((failed + hung)) -eq 0 ] || bad=1
}

echo "== $copies copies of test_ui side by side"
for i in $(seq "$copies"); do run_copy "ui-$i" "$bin/test_ui" & done
tally ui

threaded=(
  "test_engine:WavRecorder.*:Player.Record*:Player.ARecording*:Concurrency.*"
  "test_audio:DriverLifecycle.*:AlsaOutputDriver.*:AlsaDirectDriver.*"
  "test_files:WaveLoadingFrame.*:PreviewSlot.*"
  "test_plugins:PluginMachine.ParameterChangesFromTheInterfaceThread*:PluginUndoWhilePlaying.*"
  "test_vst:VstMachine.ParameterAndProgramCallsFromTheInterfaceThread*"
  "test_editor:MachineDialogsWhilePlaying.*:MachineViewWhilePlaying.*:WaveFade.*:InstrumentEdits.*:UndoWhilePlaying.*:AutosaveWhilePlaying.*:EditsWhilePlaying.*"
  "test_midi:MidiInput.RingCarriesEventsBetweenTwoThreads"
)
for entry in "${threaded[@]}"; do
  program=${entry%%:*}
  echo "== $copies copies of $program (${entry#*:}) side by side"
  for i in $(seq "$copies"); do run_copy "$program-$i" "$bin/$program" "--gtest_filter=${entry#*:}" & done
  tally "$program"
done

echo "== the X11 tests, $x11_copies runs of each side by side"
# CTest lists a program's tests when it first reads them after a build; one listing first, so that
# the runs side by side do not write those lists at the same time.
ctest --test-dir "$build" -N >/dev/null
for i in $(seq "$x11_copies"); do
  run_copy "x11-$i" ctest --test-dir "$build" -R '_x11$' --output-on-failure --timeout "$limit" &
done
tally x11

echo "== the whole suite $rounds times in a row, a busy loop on each of $(nproc) cores beside it"
busy=()
for _ in $(seq "$(nproc)"); do
  sh -c 'while :; do :; done' &
  busy+=($!)
done
for round in $(seq "$rounds"); do
  run_copy "suite-$round" ctest --test-dir "$build" -j "$jobs" --output-on-failure --timeout "$limit"
  grep -E "tests passed|Total Test time" "$logs/suite-$round.log" | sed "s/^/  round $round: /"
done
kill "${busy[@]}" 2>/dev/null
wait "${busy[@]}" 2>/dev/null
tally suite

[ "$bad" -eq 0 ] && echo "stress: no failure, no hang" || echo "stress: FAILED (logs in $logs)"
exit "$bad"
