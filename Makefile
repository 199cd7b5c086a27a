# SPDX-License-Identifier: GPL-3.0-or-later
# The two commands a newcomer needs: `make run` and `make test`.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)

# What `make run`, `make package` and `make install` build: the programs alone, not the tests.
PROGRAMS = dotwerk dotwerk-cli

.PHONY: all deps deps-build deps-package configure build programs run test test-sanitize fuzz bench compare translations package install clean

all: build

# Everything; deps-build only what building and running the programs needs, deps-package that and
# the packaging tools.
deps:
	@bash scripts/install-deps.sh test
deps-build:
	@bash scripts/install-deps.sh build
deps-package:
	@bash scripts/install-deps.sh package

# CMAKE_ARGS adds settings to the first configuration, e.g. CMAKE_ARGS=-DDOTWERK_PRECOMPILED_HEADERS=OFF.
$(BUILD_DIR)/build.ninja:
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_ARGS)

configure: deps $(BUILD_DIR)/build.ninja
	@# A folder configured by `make run`, before GoogleTest was installed, has no tests yet.
	@[ -f $(BUILD_DIR)/tests/CTestTestfile.cmake ] || cmake -S . -B $(BUILD_DIR) >/dev/null

# Everything the tests run, the fuzz targets of their short run included (built with clang in a folder of
# their own; skipped without clang).
build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)
	@bash scripts/fuzz.sh --build-dir $(BUILD_DIR)/fuzz --jobs $(JOBS) --build-only

programs: deps-build $(BUILD_DIR)/build.ninja
	cmake --build $(BUILD_DIR) -j $(JOBS) --target $(PROGRAMS)

run: programs
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
	  echo "No display found (neither DISPLAY nor WAYLAND_DISPLAY is set), so the Dotwerk window cannot open; here is what the command line can do:"; \
	  echo; \
	  $(BUILD_DIR)/dotwerk-cli --help; \
	else \
	  $(BUILD_DIR)/dotwerk; \
	fi

test: build
	cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# The test suite built with AddressSanitizer and UndefinedBehaviorSanitizer (gcc), in its own folder;
# SANITIZE_WINDOW_TESTS=OFF leaves out the window tests.
SANITIZE_DIR ?= build-sanitize
SANITIZE_WINDOW_TESTS ?= ON
test-sanitize: deps
	SANITIZE_WINDOW_TESTS=$(SANITIZE_WINDOW_TESTS) bash scripts/test-sanitize.sh $(SANITIZE_DIR)

# Every file reader under libFuzzer (clang) for FUZZ_SECONDS each, one after the other; a crash fails.
FUZZ_SECONDS ?= 60
FUZZ_DIR ?= build-fuzz
fuzz:
	bash scripts/fuzz.sh --build-dir $(FUZZ_DIR) --seconds $(FUZZ_SECONDS)

bench: configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target dotwerk_bench
	QT_QPA_PLATFORM=offscreen $(BUILD_DIR)/dotwerk_bench $(BENCH_ARGS)

# Brings the translation files up to date with the texts of the windows' sources (new texts come in
# unfinished, for Qt Linguist or an editor); the build turns them into the .qm files it embeds.
LUPDATE ?= $(firstword $(wildcard /usr/lib/qt6/bin/lupdate) lupdate)
translations: deps-build
	$(LUPDATE) -no-obsolete -locations none -I src -source-language pl_PL -target-language en_GB src/ui src/app -ts resources/translations/dotwerk_en.ts
	$(LUPDATE) -no-obsolete -locations none -I src -source-language pl_PL -target-language pl_PL src/ui src/app -ts resources/translations/dotwerk_pl.ts

# Our commands beside lv_font_conv, ImageMagick and ffmpeg (each skipped when not installed).
compare: programs
	@bash scripts/install-deps.sh peers
	bash bench/compare.sh $(BUILD_DIR)

# A Debian package of the two programs with the desktop entry, icons, metainfo and manual pages; its
# dependencies are derived from the linked libraries (dpkg-shlibdeps). Built only when asked for.
package: deps-package programs
	cd $(BUILD_DIR) && cpack -G DEB
	@ls $(BUILD_DIR)/dotwerk_*.deb

# Installs under PREFIX (default /usr/local).
PREFIX ?= /usr/local
install: programs
	cmake --install $(BUILD_DIR) --prefix $(PREFIX)

clean:
	rm -rf $(BUILD_DIR)
