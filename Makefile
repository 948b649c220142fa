# Entry points for people: `make demo` and `make test` on a fresh Debian machine.
BUILD      ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
WIN_BUILD  ?= build-win
CMAKE_GEN  := -G Ninja
JOBS       ?= $(shell nproc)
# WERROR=ON makes every compiler warning an error (CI builds that way).
WERROR     ?= OFF
CMAKE_OPTS := $(CMAKE_GEN) -DTRAVESA_WERROR=$(WERROR)

# The Windows programs run here under Wine, in a prefix (and a home for its
# recycle bin) inside the Windows build folder, so nothing reaches the
# user's own; window tests get a virtual display.
WINE       ?= /usr/lib/wine/wine64
WIN_ABS     = $(abspath $(WIN_BUILD))
WINE_ENV    = WINEPREFIX=$(WIN_ABS)/wine-prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" \
              XDG_DATA_HOME=$(WIN_ABS)/wine-home/share

.PHONY: all bootstrap build demo test test-asan bench fuzz fuzz-long windows test-windows clean

all: build

bootstrap:
	@scripts/bootstrap

build: bootstrap
	cmake -S . -B $(BUILD) $(CMAKE_OPTS) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

demo: build
	tools/demo.sh $(BUILD)

test-asan: bootstrap
	cmake -S . -B $(ASAN_BUILD) $(CMAKE_OPTS) -DCMAKE_BUILD_TYPE=Debug -DTRAVESA_SANITIZE=ON -DTRAVESA_BENCH=OFF
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

bench: build
	@for b in $(BUILD)/bin/*_bench; do echo "== $$b"; $$b || exit 1; done

fuzz: bootstrap
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) $(CMAKE_OPTS) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DTRAVESA_FUZZ=ON -DTRAVESA_TESTS=OFF -DTRAVESA_BENCH=OFF -DTRAVESA_GUI=OFF
	cmake --build $(FUZZ_BUILD) -j $(JOBS)

# Fuzzing with a new seed for SECONDS per target; what it finds lands in
# the target's corpus folder. CI runs the fixed, repeatable run instead.
SECONDS ?= 300
fuzz-long: fuzz
	scripts/run-fuzz-targets $(SECONDS)

# The Windows programs and the test programs, cross-compiled with
# MinGW-w64; dist/travesa-<version>-win64.zip with the programs and a
# read-me, and the installer dist/Travesa-<version>-setup.exe.
windows: bootstrap
	cmake -S . -B $(WIN_BUILD) $(CMAKE_OPTS) --toolchain cmake/mingw-w64-x86_64.cmake \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTRAVESA_WINE=$(WINE)
	cmake --build $(WIN_BUILD) -j $(JOBS)
	cmake --build $(WIN_BUILD) --target windows-zip windows-setup

# Wine run by root opens every file whatever its access list says, so as
# root the Windows tests run as the ordinary user scripts/bootstrap makes,
# who is given the build folder (the tests write beside the programs, in
# the prefix and in their scratch folders).
WIN_TEST_USER ?= travesa-tests
ifeq ($(shell id -u),0)
AS_TEST_USER = setpriv --reuid=$(WIN_TEST_USER) --regid=$(WIN_TEST_USER) --clear-groups \
               env HOME=$(WIN_ABS)/wine-home
endif

# The prefix is made (or brought up to date) before the tests, which start
# in parallel and would otherwise race to make it.
test-windows: windows
	mkdir -p $(WIN_BUILD)/wine-home/share
	$(if $(AS_TEST_USER),chown -R $(WIN_TEST_USER): $(WIN_BUILD))
	# The prefix names the folder in /tmp of the user who ran Wine on it last;
	# one made by root is closed to the test user, and Wine makes a new one.
	$(if $(AS_TEST_USER),rm -f $(WIN_BUILD)/wine-prefix/wineserver)
	# One server for the whole run, and the prefix's services started by it
	# on the tests' display before the tests: programs that start together
	# would otherwise race to start them (the loser ends at once without a
	# word), services started by a test would hold its output open after it
	# ended, and a desktop started without the display makes no window.
	$(AS_TEST_USER) $(WINE_ENV) xvfb-run -a sh -c '$(dir $(WINE))wineserver --persistent; \
	  $(WINE) wineboot --init && ctest --test-dir $(WIN_BUILD) --output-on-failure -j $(JOBS); \
	  status=$$?; $(dir $(WINE))wineserver --kill; exit $$status'

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(WIN_BUILD) dist
