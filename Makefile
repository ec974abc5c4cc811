# The two ways in: `make demo` runs the engine on the bundled demo data,
# `make test` builds with sanitizers and runs every test.
JOBS ?= $(shell nproc)
BUILD_DEMO := build
BUILD_TEST := build-test

.PHONY: help demo test bench deps

# The default: what each target does.
help:
	@echo "make demo   install what is missing, build (Release) and run the engine on the demo data"
	@echo "make test   install what is missing, build with sanitizers and run every test"
	@echo "make bench  install what is missing, build (Release) and run the benchmarks"
	@echo "make deps   install the packages the build needs"
	@echo "make help   show this list"

deps:
	@bash scripts/install-deps

demo: deps
	cmake -S . -B $(BUILD_DEMO) -G Ninja -DCMAKE_BUILD_TYPE=Release -DZEL_TESTS=OFF
	cmake --build $(BUILD_DEMO) -j $(JOBS)
	@bash scripts/run-demo $(BUILD_DEMO)

test: deps
	cmake -S . -B $(BUILD_TEST) -G Ninja -DCMAKE_BUILD_TYPE=Debug \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DZEL_SANITIZE=ON -DZEL_FUZZ=ON
	cmake --build $(BUILD_TEST) -j $(JOBS)
	cd $(BUILD_TEST) && ctest --output-on-failure -j $(JOBS) --timeout 300

# Benchmarks are run on demand, not by the tests.
bench: deps
	cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DZEL_TESTS=OFF -DZEL_BENCHMARKS=ON
	cmake --build build-bench -j $(JOBS)
	@: > build-bench/goals.txt; \
	for b in build-bench/benchmarks/bench_*; do \
	  [ -x "$$b" ] || continue; \
	  "$$b" > build-bench/run.txt 2>&1; status=$$?; \
	  cat build-bench/run.txt; grep "^goal: " build-bench/run.txt >> build-bench/goals.txt; \
	  [ $$status -eq 0 ] || exit 1; \
	done; \
	echo; echo "Goals not met:"; grep "NOT MET\|not measured" build-bench/goals.txt || echo "  none"
