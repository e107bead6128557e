# SPDX-License-Identifier: GPL-3.0-or-later
# The two commands of the README: `make run` builds and starts the program, `make test` builds and runs
# every test. Both install what is missing from Debian's packages first: `make run` only what running
# needs, `make test` the test tools as well.
BUILD ?= build
# The build for running leaves out the tests, the tools and the benchmarks.
BUILD_RUN ?= build-run
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=
# ON makes every compiler warning an error (CI sets it).
WARNINGS_AS_ERRORS ?= OFF
# Options for the program under `make run`, e.g. make run ARGS="--scale 2".
ARGS ?=
MAKEFLAGS += --no-print-directory

.PHONY: all deps deps-run deps-package configure build build-run run test package art bench gallery sanitize stress clean

all: build

deps:
	@bash tools/install-deps.sh test

deps-run:
	@bash tools/install-deps.sh run

deps-package:
	@bash tools/install-deps.sh package

build: deps
	@bash tools/build.sh $(BUILD) $(JOBS) -DLAB2_WERROR=$(WARNINGS_AS_ERRORS) $(CMAKE_FLAGS)

configure: deps
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null

build-run: deps-run
	@bash tools/build.sh $(BUILD_RUN) $(JOBS) -DCMAKE_BUILD_TYPE=Release \
	  -DLAB2_BUILD_TESTS=OFF -DLAB2_BUILD_TOOLS=OFF -DLAB2_BUILD_BENCHMARKS=OFF

# Without a display the build is kept and make stops with a note that names a command that works here;
# the note is make's last word, so no "Error" line of make's own comes after it.
define no_display
Лабораторная работа №2 is built ($(BUILD_RUN)/lab2), but it needs a graphical session (X11 or Wayland),
and there is none here (DISPLAY and WAYLAND_DISPLAY are unset). Run make run in a terminal of a desktop
session, or see it start here on a virtual display (Ctrl+C ends it):
    $(if $(shell command -v xvfb-run),,sudo apt install xvfb      # xvfb-run comes with the package xvfb
    )xvfb-run -a $(BUILD_RUN)/lab2$(if $(ARGS), $(ARGS))
endef

run: build-run
	@$(if $(strip $(DISPLAY)$(WAYLAND_DISPLAY)$(QT_QPA_PLATFORM)),$(BUILD_RUN)/lab2 $(ARGS),$(info $(no_display))$(error no graphical session, so the program was not started))

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The Debian package of the build for running, written to $(BUILD_RUN)/lab2_VERSION_ARCH.deb.
package: deps-package build-run
	@cd $(BUILD_RUN) && cpack -G DEB >/dev/null && ls -1 $$PWD/lab2_*.deb

# Redraws the pictures in assets/ and the icons in packaging/icons/ from tools/art_*.cpp.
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

# The sanitizer build's suite pinned to two cores beside two busy loops: no test may need a fast machine.
stress:
	@$(MAKE) build BUILD=build-asan CMAKE_FLAGS="-DLAB2_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug"
	@bash tools/stress.sh build-asan

clean:
	@rm -rf $(BUILD) $(BUILD_RUN)
