# Vendle: `make run` and `make test` do every step on a fresh Debian machine.
BUILD_DIR := build
TEST_DIR := build-test
FUZZ_DIR := build-fuzz
JOBS ?= $(shell nproc)
ARGS ?=
# make soak: how long, how many client processes, which level or arena (empty: the soak
# tool's arena of firearms, dynamite and bots).
MINUTES ?= 5
CLIENTS ?= 8
LEVEL ?=

# Tests, benchmarks and fuzzing only ever talk to loopback.
export VENDLE_DISCOVERY_BROADCAST := 127.255.255.255

.PHONY: deps build run test bench soak fuzz clean

deps:
	@bash scripts/install-deps.sh

build: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release -DVENDLE_TESTS=OFF -DVENDLE_BENCH=ON
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	./$(BUILD_DIR)/vendle $(ARGS)

test: deps
	cmake -S . -B $(TEST_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVENDLE_SANITIZE=ON -DVENDLE_BENCH=OFF
	cmake --build $(TEST_DIR) -j $(JOBS)
	cd $(TEST_DIR) && ctest --output-on-failure -j $(JOBS) --timeout 300

bench: build
	@mkdir -p $(BUILD_DIR)/bench
	@set -e; for program in $(BUILD_DIR)/bench/*; do \
	  case "$$program" in *.json) continue;; esac; \
	  [ -x "$$program" ] || continue; \
	  echo "== $$program"; \
	  "$$program" --benchmark_enable_random_interleaving=true --benchmark_repetitions=9 \
	    --benchmark_display_aggregates_only=true \
	    --benchmark_out="$$program.json" --benchmark_out_format=json; \
	done
	@python3 scripts/bench_ratios.py $(BUILD_DIR)/bench/*.json

soak: build
	python3 scripts/soak.py --binary $(BUILD_DIR)/vendle --minutes $(MINUTES) --clients $(CLIENTS) --level "$(LEVEL)"

fuzz:
	@bash scripts/install-deps.sh --fuzz
	CXX=clang++ cmake -S . -B $(FUZZ_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVENDLE_FUZZ=ON -DVENDLE_TESTS=OFF -DVENDLE_BENCH=OFF
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target fuzz_targets
	@set -e; for target in $(FUZZ_DIR)/fuzz/*; do \
	  [ -x "$$target" ] || continue; \
	  name=$$(basename "$$target"); corpus=$(FUZZ_DIR)/corpus/$$name; mkdir -p "$$corpus"; \
	  if [ -d tools/fuzz/seeds/$$name ]; then cp tools/fuzz/seeds/$$name/* "$$corpus"/; fi; \
	  echo "== $$target"; \
	  "$$target" -max_total_time=60 -rss_limit_mb=2048 "$$corpus"; \
	done

clean:
	rm -rf $(BUILD_DIR) $(TEST_DIR) $(FUZZ_DIR)
