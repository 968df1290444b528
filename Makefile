# The two commands of the README are `make run` and `make test`; the rest are helpers for developers.
JOBS        ?= $(shell nproc)
# CTest runs half as many entries again as there are cores: a whole-program case draws at most ten frames a second
# and waits for its game's time, so a third of its core stood idle. The suite's tests on two cores: 802 s with an
# entry a core (225 of 1,603 core-seconds idle), 636 s with three entries (66 idle).
TEST_JOBS   ?= $(shell echo $$(( $(JOBS) * 3 / 2 )))
CMAKE_GEN   := -G Ninja
# Worktrees of one repository share compiled objects through ccache when it is there (and not turned off with
# CCACHE_DISABLE=1, which then builds as a fresh CI machine does); paths are taken relative to each checkout so that
# the cache hits across them.
CCACHE      := $(if $(filter 1,$(CCACHE_DISABLE)),,$(shell command -v ccache 2>/dev/null))
ifneq ($(CCACHE),)
CMAKE_GEN   += -DCMAKE_C_COMPILER_LAUNCHER=$(CCACHE) -DCMAKE_CXX_COMPILER_LAUNCHER=$(CCACHE)
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := 1
endif
# Worktrees share ccache's results for precompiled headers only when it ignores their time stamps.
export CCACHE_SLOPPINESS := pch_defines,time_macros,include_file_mtime,include_file_ctime
BUILD_RUN   := build/release
BUILD_TEST  := build/test
BUILD_TSAN  := build/tsan
FUZZ_SECONDS ?= 5
# The test build: clang with AddressSanitizer and UndefinedBehaviorSanitizer. Its libraries carry libFuzzer's
# coverage hooks, so the fuzz targets link the same objects as the tests and nothing is compiled twice.
TEST_CONFIG := -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
               -DFM_SANITIZE=address,undefined -DFM_FUZZ=ON

.PHONY: run test test-one bless-digests ci deps build-run build-all build-test tsan fuzz bench sounds models movies

deps:
	@scripts/install-deps.sh

build-run: deps
	cmake -S . -B $(BUILD_RUN) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD_RUN) -j $(JOBS) --target frostmarrowbay

run: build-run
	cd content && ../$(BUILD_RUN)/main/frostmarrowbay

# Everything (the game, tests, benchmarks, tools) optimised with GCC: the warnings only an optimiser finds.
build-all: deps
	cmake -S . -B $(BUILD_RUN) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD_RUN) -j $(JOBS)

build-test: deps
	cmake -S . -B $(BUILD_TEST) $(CMAKE_GEN) $(TEST_CONFIG)
	cmake --build $(BUILD_TEST) -j $(JOBS)

# The fuzzers run first so that CTest's summary closes the output.
test: build-test
	scripts/run-fuzzers.sh $(BUILD_TEST)/fuzz $(FUZZ_SECONDS) $(JOBS)
	cd $(BUILD_TEST) && ctest --output-on-failure -j $(TEST_JOBS)

# One test, or every test a GoogleTest filter matches, from the test build: make test-one T='Suite.Case'.
test-one:
	scripts/run-test.sh $(BUILD_TEST) '$(T)'

# Writes every shipped location's kept simulation and looks anew (tests/gamekit/digests/) after a meant change.
bless-digests: build-test
	cd $(BUILD_TEST) && FM_BLESS_DIGESTS=1 ctest -R LevelDigestTest -j $(JOBS)

# Before a submission: the whole tree optimised (the warnings only GCC's optimiser finds), then every test.
ci: build-all
	$(MAKE) --no-print-directory test

# The thread tests (label "tsan") once more, under ThreadSanitizer; `make test` runs them under ASan+UBSan.
tsan: deps
	cmake -S . -B $(BUILD_TSAN) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DFM_SANITIZE=thread
	cmake --build $(BUILD_TSAN) -j $(JOBS)
	cd $(BUILD_TSAN) && ctest --output-on-failure -j $(JOBS) -L tsan

# libFuzzer targets (built by the test build), each run for a few seconds on its seed corpus.
fuzz: deps
	cmake -S . -B $(BUILD_TEST) $(CMAKE_GEN) $(TEST_CONFIG)
	cmake --build $(BUILD_TEST) -j $(JOBS) --target fuzz_all
	scripts/run-fuzzers.sh $(BUILD_TEST)/fuzz $(FUZZ_SECONDS) $(JOBS)

bench: build-run
	cmake --build $(BUILD_RUN) -j $(JOBS)
	scripts/run-benchmarks.sh $(BUILD_RUN)/bench

# Regenerates the game's sounds (content/data/sounds) from their description in tools/soundwriter/sounds.txt.
sounds: deps
	cmake -S . -B $(BUILD_RUN) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD_RUN) -j $(JOBS) --target fm_soundwriter
	mkdir -p content/data/sounds
	$(BUILD_RUN)/tools/soundwriter/fm_soundwriter tools/soundwriter/sounds.txt content/data/sounds

# The models of content/data/models from their descriptions in content/models.
models: deps
	cmake -S . -B $(BUILD_RUN) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD_RUN) -j $(JOBS) --target model_writer
	scripts/make-models.sh $(BUILD_RUN)/tools/model_writer/model_writer

# The sample movie of content/data/movies, drawn and scored by the movie writer.
movies: deps
	cmake -S . -B $(BUILD_RUN) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD_RUN) -j $(JOBS) --target fm_moviewriter
	mkdir -p content/data/movies
	$(BUILD_RUN)/tools/moviewriter/fm_moviewriter content/data/movies
