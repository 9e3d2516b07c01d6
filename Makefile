# The two commands: `make run` plays the game, `make test` builds and runs every test.
BUILD      ?= build
JOBS       ?= $(shell nproc)
CMAKE_ARGS ?=
ARGS       ?=

.PHONY: all deps configure build run test bench test-asan clean

all: build

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release $(CMAKE_ARGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@scripts/run-game $(BUILD)/game/cranehouse $(ARGS)

test: build
	@ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

bench:
	@$(MAKE) --no-print-directory build BUILD=build-bench CMAKE_ARGS=-DCRANEHOUSE_BENCH=ON
	@scripts/run-benchmarks build-bench

test-asan:
	@LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp \
	  $(MAKE) --no-print-directory test BUILD=build-asan \
	  CMAKE_ARGS="-DCRANEHOUSE_SANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo"

clean:
	@rm -rf build build-bench build-asan
