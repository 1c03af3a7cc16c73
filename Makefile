# Thin wrapper over CMake presets. The two set-up commands are `make play` and `make test`.
JOBS ?= $(shell nproc)

FUZZ_SECONDS ?= 30

.PHONY: deps play test debug release asan test-asan clang test-clang fuzz bench format format-check clean

deps:
	bash scripts/install-deps.sh

release: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS)

debug: deps
	cmake --preset debug
	cmake --build --preset debug -j $(JOBS)

asan: deps
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)

clang: deps
	cmake --preset clang
	cmake --build --preset clang -j $(JOBS)

# Builds only the game itself (no tests or benchmarks), then starts it; ARGS go to the game,
# as in `make play ARGS="--scene 1"`.
play: deps
	cmake --preset release
	cmake --build --preset release --target ridgeline -j $(JOBS)
	bash scripts/play.sh build/release/src/app/ridgeline $(ARGS)

test: debug
	cd build/debug && ctest --output-on-failure -j $(JOBS)

test-asan: asan
	cd build/asan && ctest --output-on-failure -j $(JOBS)

test-clang: clang
	cd build/clang && ctest --output-on-failure -j $(JOBS)

fuzz: clang
	bash scripts/run-fuzzers.sh build/clang $(FUZZ_SECONDS)

bench: release
	build/release/bench/ridgeline_bench

format:
	find src tests bench fuzz -name '*.h' -o -name '*.cpp' | xargs clang-format -i

format-check:
	find src tests bench fuzz -name '*.h' -o -name '*.cpp' | xargs clang-format --dry-run --Werror

clean:
	rm -rf build
