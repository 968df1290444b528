# The two commands of the README are `make run` and `make test`; the rest are helpers for developers.
JOBS        ?= $(shell nproc)
CMAKE_GEN   := -G Ninja
# Worktrees of one repository share compiled objects through ccache when it is there; paths are taken relative to
# each checkout so that the cache hits across them.
CCACHE      := $(shell command -v ccache 2>/dev/null)
ifneq ($(CCACHE),)
CMAKE_GEN   += -DCMAKE_C_COMPILER_LAUNCHER=$(CCACHE) -DCMAKE_CXX_COMPILER_LAUNCHER=$(CCACHE)
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := 1
endif
BUILD_RUN   := build/release
BUILD_TEST  := build/test
BUILD_TSAN  := build/tsan
BUILD_FUZZ  := build/fuzz
FUZZ_SECONDS ?= 5

.PHONY: run test deps build-run build-test tsan fuzz bench sounds models movies

deps:
	@scripts/install-deps.sh

build-run: deps
	cmake -S . -B $(BUILD_RUN) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD_RUN) -j $(JOBS) --target frostmarrowbay

run: build-run
	cd content && ../$(BUILD_RUN)/main/frostmarrowbay

build-test: deps
	cmake -S . -B $(BUILD_TEST) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DFM_SANITIZE=address,undefined
	cmake --build $(BUILD_TEST) -j $(JOBS)

# The fuzzers run first so that CTest's summary closes the output.
test: build-test
	$(MAKE) --no-print-directory fuzz
	cd $(BUILD_TEST) && ctest --output-on-failure -j $(JOBS)

# The thread tests (label "tsan") once more, under ThreadSanitizer; `make test` runs them under ASan+UBSan.
tsan: deps
	cmake -S . -B $(BUILD_TSAN) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DFM_SANITIZE=thread
	cmake --build $(BUILD_TSAN) -j $(JOBS)
	cd $(BUILD_TSAN) && ctest --output-on-failure -j $(JOBS) -L tsan

# libFuzzer targets, each run for a few seconds on its seed corpus.
fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B $(BUILD_FUZZ) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DFM_FUZZ=ON
	cmake --build $(BUILD_FUZZ) -j $(JOBS) --target fuzz_all
	scripts/run-fuzzers.sh $(BUILD_FUZZ)/fuzz $(FUZZ_SECONDS)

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
