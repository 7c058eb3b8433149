# The README's commands. `make build` builds everything in build/ (programs in build/bin/); `make run`
# builds and renders the demo song to build/demo.wav;
# `make test` runs the whole suite, then again under AddressSanitizer and UndefinedBehaviorSanitizer.
JOBS ?= $(shell nproc)
CTEST_FLAGS = --output-on-failure --no-tests=error -j $(JOBS)

.PHONY: all deps build run test test-release test-sanitize test-tsan bench clean play-if-device screenshots

all: build

deps:
	@bash tools/install-deps.sh

build: deps
	cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build build -j $(JOBS)

# Renders the demo song that the build writes (build/songs/demo.vnt) to a WAV file, then plays it
# when there is a sound device.
DEMO_WAV = $(CURDIR)/build/demo.wav
DEMO_SONG = build/songs/demo.vnt
run: build
	./build/bin/vantor-cli render $(DEMO_SONG) $(DEMO_WAV)
	@echo "The demo song is in $(DEMO_WAV)"
	@$(MAKE) --no-print-directory play-if-device SONG=$(DEMO_SONG)

test-release: build
	ctest --test-dir build $(CTEST_FLAGS)

# The sanitizer build uses clang so that the libFuzzer targets build beside the tests.
test-sanitize: deps
	cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
	      -DCMAKE_C_COMPILER=clang -DVANTOR_SANITIZE=ON -DVANTOR_FUZZ=ON
	cmake --build build-sanitize -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --test-dir build-sanitize $(CTEST_FLAGS) -LE fuzz
	# The fuzz targets run apart from the tests, so that their load never starves a threaded test.
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --test-dir build-sanitize $(CTEST_FLAGS) -L fuzz

# Threads under ThreadSanitizer: the audio drivers (start, stop and destruction while running) and
# sample loads beside a rendering audio thread.
test-tsan: deps
	cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
	      -DCMAKE_C_COMPILER=clang -DVANTOR_TSAN=ON
	cmake --build build-tsan -j $(JOBS) --target test_audio test_files
	TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 ./build-tsan/bin/test_audio \
	  --gtest_filter='DriverLifecycle.*:AlsaOutputDriver.*:AlsaDirectDriver.*'
	TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 ./build-tsan/bin/test_files \
	  --gtest_filter='WaveLoadingFrame.*:PreviewSlot.*'

test: test-release test-tsan test-sanitize

# PNGs of every window and dialog into build/screenshots/ (offscreen platform, the same every run).
screenshots: build
	cmake --build build -j $(JOBS) --target screenshots

bench: build
	./build/bin/engine_bench
	./build/bin/effects_bench
	./build/bin/sampler_bench
	./build/bin/pattern_view_bench

# Plays SONG through the sound card for PLAY_SECONDS when the machine has one (the last step of
# `make run`); without a sound device it says so and succeeds.
PLAY_SECONDS ?= 30
play-if-device: build
	@if grep -qs '^ *[0-9]' /proc/asound/cards; then \
	  ./build/bin/vantor-cli play "$(SONG)" --seconds $(PLAY_SECONDS); \
	else echo "No sound device here: not playing $(SONG)"; fi

clean:
	rm -rf build build-sanitize build-tsan
