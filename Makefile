# make demo: install what is missing, build, run the main job.
# make test: install what is missing, build and run every test, then again
#            in a separate build under AddressSanitizer and UndefinedBehaviorSanitizer.
JOBS ?= $(shell nproc)
SHUTTLE_DATA_DIR ?= $(abspath ../shared/data)
export SHUTTLE_DATA_DIR

.PHONY: deps demo test build build-asan clean

deps:
	./scripts/install-deps.sh

build: deps
	cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DSHUTTLE_WERROR=ON -DSHUTTLE_DATA_DIR=$(SHUTTLE_DATA_DIR)
	cmake --build build -j $(JOBS)

build-asan: deps
	cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DSHUTTLE_SANITIZE=ON -DSHUTTLE_BENCH=OFF -DSHUTTLE_WERROR=ON -DSHUTTLE_DATA_DIR=$(SHUTTLE_DATA_DIR)
	cmake --build build-asan -j $(JOBS)

demo: build
	./build/app/shuttle land --quiet --out out/demo --trace --replay --hud-png out/demo/hud --cockpit-png out/demo/cockpit

test: build build-asan
	cd build && ctest --output-on-failure -j $(JOBS)
	cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest --output-on-failure -j $(JOBS)

clean:
	rm -rf build build-asan
