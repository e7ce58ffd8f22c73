# make demo: install what is missing, build, run the main job.
# make test: install what is missing, build and run every test, then again
#            in a separate build under AddressSanitizer and UndefinedBehaviorSanitizer.
JOBS ?= $(shell nproc)
SHUTTLE_DATA_DIR ?= $(abspath ../shared/data)
export SHUTTLE_DATA_DIR

.PHONY: deps demo test build build-asan fuzz clean

deps:
	./scripts/install-deps.sh

build: deps
	cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DSHUTTLE_WERROR=ON -DSHUTTLE_DATA_DIR=$(SHUTTLE_DATA_DIR)
	cmake --build build -j $(JOBS)

build-asan: deps
	cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DSHUTTLE_SANITIZE=ON -DSHUTTLE_BENCH=OFF -DSHUTTLE_WERROR=ON -DSHUTTLE_DATA_DIR=$(SHUTTLE_DATA_DIR)
	cmake --build build-asan -j $(JOBS)

demo: build
	./build/app/shuttle land --quiet --persistent out/demo/persistent --out out/demo --trace --replay --hud-png out/demo/hud --cockpit-png out/demo/cockpit
	./build/app/shuttle run --quiet --strict --persistent out/demo/persistent --script app/tests/runs/tour.json --expect app/tests/runs/tour.expect \
	  --out out/demo/run --png out/demo/run/pictures

test: build build-asan
	cd build && ctest --output-on-failure -j $(JOBS)
	cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest --output-on-failure -j $(JOBS)

# make fuzz: builds the libFuzzer harnesses with clang and runs each for FUZZ_SECONDS
#            on its corpus in fuzz/corpus/ (new inputs go to build-fuzz/corpus/).
FUZZ_SECONDS ?= 30
FUZZ_TARGETS = input_script input_trace replay_file star_csv aero_asset atmosphere_coefficients saved_settings \
               clip_list best_scores noise_permutation catalogue_file timeline mission
fuzz: deps
	cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
	  -DSHUTTLE_FUZZ=ON -DSHUTTLE_BENCH=OFF -DSHUTTLE_DATA_DIR=$(SHUTTLE_DATA_DIR)
	cmake --build build-fuzz -j $(JOBS) --target $(addprefix fuzz_,$(FUZZ_TARGETS))
	for t in $(FUZZ_TARGETS); do \
	  mkdir -p build-fuzz/corpus/$$t && \
	  ./build-fuzz/fuzz/fuzz_$$t -max_total_time=$(FUZZ_SECONDS) -rss_limit_mb=2048 -max_len=65536 \
	    -artifact_prefix=build-fuzz/crash-$$t- build-fuzz/corpus/$$t fuzz/corpus/$$t || exit 1; \
	done

clean:
	rm -rf build build-asan build-fuzz
