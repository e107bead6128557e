# The two commands of the README: `make run` builds and starts the program, `make test` builds and runs
# every test. Both install what is missing from Debian's packages first.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=

.PHONY: all deps configure build run test art bench gallery sanitize clean

all: build

deps:
	@bash tools/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@bash tools/run.sh $(BUILD)/lab2

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# Redraws the pictures in assets/ from tools/art_*.cpp.
art: build
	@for t in $(BUILD)/tools/art_*; do QT_QPA_PLATFORM=offscreen $$t assets || exit 1; done

# Renders every screen in its typical states, and a sample report and class table, to docs/gallery
# (the pictures the README shows).
gallery: build
	@$(BUILD)/tools/tool_gallery docs/gallery
	@$(BUILD)/tools/tool_reportsample docs/gallery

# The benchmarks, measured on an optimised build; under a real X server when one is at hand.
bench:
	@$(MAKE) build BUILD=build-release CMAKE_FLAGS="-DCMAKE_BUILD_TYPE=Release"
	@bash benchmarks/run.sh build-release

# The whole suite under AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize:
	@$(MAKE) test BUILD=build-asan CMAKE_FLAGS="-DLAB2_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug"

clean:
	@rm -rf $(BUILD)
