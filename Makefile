# The two commands: `make run` plays the game, `make test` builds and runs every test.
BUILD      ?= build
JOBS       ?= $(shell nproc)
CMAKE_ARGS ?=
ARGS       ?=
# The browser build's libraries, built once and kept outside any checkout so that every clone
# (and `make test` on a fresh clone) finds them.
WEB_DEPS   ?= $(or $(XDG_CACHE_HOME),$(HOME)/.cache)/cranehouse/web-deps
# `make test` ends with the browser test when the machine has what it needs (auto), or not (no).
WEB_TEST   ?= auto

.PHONY: all deps configure build run test bench test-asan test-arm64 fuzz soak kill-test web web-game serve-web \
        test-web clean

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
ifeq ($(WEB_TEST),auto)
	@JOBS=$(JOBS) scripts/web/test-if-ready $(WEB_DEPS)
endif

bench:
	@$(MAKE) --no-print-directory build BUILD=build-bench CMAKE_ARGS=-DCRANEHOUSE_BENCH=ON
	@scripts/run-benchmarks build-bench

test-asan:
	@LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp \
	  $(MAKE) --no-print-directory test BUILD=build-asan WEB_TEST=no \
	  CMAKE_ARGS="-DCRANEHOUSE_SANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo"

# Cross-builds for 64-bit Arm and runs every test under qemu (CMake's cross-compiling emulator).
test-arm64:
	@scripts/install-deps --arm64
	@cmake -S . -B build-arm64 -G Ninja -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/aarch64-linux-gnu.cmake $(CMAKE_ARGS) >/dev/null
	@cmake --build build-arm64 -j $(JOBS)
	@ctest --test-dir build-arm64 --output-on-failure -j $(JOBS)

# Reliability runs, as long as asked: FUZZ_SECONDS per loader, LEVELS of self-play under the
# sanitizers, KILLS of the game at random moments.
FUZZ_SECONDS ?= 60
LEVELS  ?= 1000
KILLS   ?= 200
SANITIZED = LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp \
	  $(MAKE) --no-print-directory build BUILD=build-asan \
	  CMAKE_ARGS="-DCRANEHOUSE_SANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo"

fuzz:
	@$(SANITIZED)
	@build-asan/tests/fuzz/fuzz_loaders --seconds $(FUZZ_SECONDS) --seed $$(date +%s)

soak:
	@$(SANITIZED)
	@LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp \
	  scripts/soak build-asan/game/cranehouse --levels $(LEVELS)

kill-test: build
	@scripts/kill-test $(BUILD)/game/cranehouse --kills $(KILLS)

# The browser build: libraries from Debian's source packages (built once into WEB_DEPS),
# then the game as a page in build-web/game/game (cranehouse.html, .js, .wasm, .data).
web:
	@scripts/web/install-toolchain
	@JOBS=$(JOBS) scripts/web/build-deps $(WEB_DEPS)
	@$(MAKE) --no-print-directory web-game

web-game:
	@NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B build-web/game -G Ninja \
	  -DCMAKE_BUILD_TYPE=Release -DCRANEHOUSE_WEB_DEPS=$(WEB_DEPS)/prefix >/dev/null
	@NODE_PATH=/usr/share/nodejs cmake --build build-web/game -j $(JOBS)

serve-web:
	@scripts/web/serve

test-web:
	@cd tools/web && npm ci --prefer-offline --no-audit --no-fund --silent
	@node tools/web/test-web.mjs

clean:
	@rm -rf build build-bench build-asan build-arm64 build-web
