# Thin wrapper over CMake. `make run` and `make test` work on a fresh Debian
# machine: they install what is missing first.
BUILD      ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 5
JOBS       ?= $(shell nproc)
CMAKE_GEN  := -G Ninja

.PHONY: deps configure program build run test test-asan fuzz bench install clean

deps:
	@bash scripts/install-deps.sh

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo

configure: deps $(BUILD)/build.ninja

# The program and its data files alone: what `make run` waits for. The
# tests and benchmarks come with `build`, in the same folder.
program: configure
	cmake --build $(BUILD) -j $(JOBS) --target venmora

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: program
	$(BUILD)/bin/venmora

# The sanitizer and fuzz runs go first so that the run ends with the summary
# of the whole suite.
test: build
	$(MAKE) --no-print-directory fuzz
	$(MAKE) --no-print-directory test-asan
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen VENMORA_REQUIRE_X11=1 ctest --output-on-failure -j $(JOBS)

# The widget-free core once more, under AddressSanitizer and UBSan.
test-asan: deps
	cmake -S . -B $(ASAN_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug \
	  -DVENMORA_CORE_ONLY=ON -DVENMORA_SANITIZE=ON -DVENMORA_BENCH=OFF
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS)

# A short run of each libFuzzer target (clang, ASan/UBSan) over the seeds in
# fuzz/corpus; new inputs it finds are kept in the build folder. Leaks are
# left to the sanitizer test run: the leak checker needs to stop the process
# with ptrace, which many sandboxes forbid, and would then fail the run.
fuzz: deps
	cmake -S . -B $(FUZZ_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_CXX_COMPILER=clang++ -DVENMORA_FUZZ=ON -DVENMORA_CORE_ONLY=ON \
	  -DVENMORA_SANITIZE=ON -DVENMORA_BENCH=OFF -DBUILD_TESTING=OFF
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_style_lines fuzz_ini
	@for t in style_lines ini; do \
	  mkdir -p $(FUZZ_BUILD)/corpus/$$t && \
	  echo "fuzz_$$t: $(FUZZ_SECONDS) s" && \
	  { $(FUZZ_BUILD)/bin/fuzz_$$t -max_total_time=$(FUZZ_SECONDS) -max_len=4096 -detect_leaks=0 \
	      -artifact_prefix=$(FUZZ_BUILD)/ \
	      $(FUZZ_BUILD)/corpus/$$t fuzz/corpus/$$t > $(FUZZ_BUILD)/fuzz_$$t.log 2>&1 || \
	    { tail -n 60 $(FUZZ_BUILD)/fuzz_$$t.log; exit 1; }; } && \
	  grep -E "^Done [0-9]+ runs" $(FUZZ_BUILD)/fuzz_$$t.log; \
	done

bench: build
	@for b in $(BUILD)/bin/bench_* $(BUILD)/bin/gui_bench_*; do \
	  [ -x "$$b" ] || continue; echo "== $$b"; QT_QPA_PLATFORM=offscreen "$$b"; done

install: program
	cmake --install $(BUILD)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
