# The two everyday commands:
#   make run   installs what is missing, builds and starts the launcher
#   make test  installs what is missing, builds and runs every test
# and, for installing: make package  builds the Debian package into
# $(BUILD)/package (tools/check-package.sh installs, tests and removes it)
BUILD ?= build
CMAKE_FLAGS ?=

.PHONY: all deps configure build check test run package clean

all: build

deps:
	@tools/install-deps.sh

CONFIGURE = cmake -S . -B $(BUILD) -G Ninja -DQLM_WERROR=ON $(CMAKE_FLAGS) >/dev/null

configure: deps
	@$(CONFIGURE)

build: configure
	@cmake --build $(BUILD)

# make check: the fast unit tests of the plain build, for the edit-and-test
# loop (no X server, no Wine, nothing slow); make test stays the full suite.
check: build
	@ctest --test-dir $(BUILD) --output-on-failure -j8 -L unit -LE slow

# The tests run in four passes, each announced by one line:
#  1. as built, in $(BUILD);
#  2. built again in $(ASAN_BUILD) with AddressSanitizer and
#     UndefinedBehaviorSanitizer, where any report fails;
#  3. as root, built again in $(UNPRIVILEGED_BUILD) and run as the user nobody
#     (tools/test-unprivileged.sh), since root reads files whatever their
#     permissions; as any other user pass 1 already ran without privileges;
#  4. the Windows build, cross-built with mingw-w64 in $(WINDOWS_BUILD): the
#     portable core's unit tests, the Windows services' tests and the Win32
#     window's tests under Wine (also alone: make windows-core), then the
#     installer built, installed, started and uninstalled under Wine.
ASAN_BUILD ?= $(BUILD)-asan
UNPRIVILEGED_BUILD ?= $(BUILD)-unprivileged
SANITIZERS = -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all
SANITIZER_ENV = ASAN_OPTIONS=detect_leaks=1 \
  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  LSAN_OPTIONS=suppressions=$(CURDIR)/tools/lsan-suppressions.txt:print_suppressions=0
WINDOWS_BUILD ?= $(BUILD)-windows
WINDOWS_CMAKE_FLAGS ?= $(CMAKE_FLAGS)
banner = echo "== make test, pass $(1) of 4: $(2)"
define windows_core
@cmake -S . -B $(WINDOWS_BUILD) -G Ninja -DQLM_WERROR=ON \
  -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/mingw-w64-x86_64.cmake \
  $(WINDOWS_CMAKE_FLAGS) >/dev/null
@cmake --build $(WINDOWS_BUILD)
@ctest --test-dir $(WINDOWS_BUILD) --output-on-failure -j4
endef

test: deps
	@tools/test-unprivileged.sh --check $(UNPRIVILEGED_BUILD)
	@$(call banner,1,plain build in $(BUILD))
	@$(CONFIGURE)
	@cmake --build $(BUILD)
	@tools/with-display.sh ctest --test-dir $(BUILD) --output-on-failure -j4
	@$(call banner,2,AddressSanitizer and UndefinedBehaviorSanitizer build in $(ASAN_BUILD))
	@cmake -S . -B $(ASAN_BUILD) -G Ninja -DQLM_WERROR=ON $(CMAKE_FLAGS) "-DCMAKE_C_FLAGS=$(SANITIZERS)" \
	  "-DCMAKE_CXX_FLAGS=$(SANITIZERS)" "-DCMAKE_EXE_LINKER_FLAGS=$(SANITIZERS)" \
	  "-DCMAKE_SHARED_LINKER_FLAGS=$(SANITIZERS)" >/dev/null
	@$(SANITIZER_ENV) cmake --build $(ASAN_BUILD)
	@$(SANITIZER_ENV) tools/with-display.sh ctest --test-dir $(ASAN_BUILD) --output-on-failure -j4
	@$(call banner,3,as an unprivileged user in $(UNPRIVILEGED_BUILD))
	@tools/test-unprivileged.sh $(UNPRIVILEGED_BUILD) $(CMAKE_FLAGS)
	@$(call banner,4,the Windows build in $(WINDOWS_BUILD): its tests and its installer under Wine)
	$(windows_core)
	@tools/windows-package.sh $(WINDOWS_BUILD)
	@tools/test-windows-package.sh $(WINDOWS_BUILD)
	@echo "== make test: all four passes passed"

# make format-check: every C and C++ source is as clang-format (.clang-format)
# lays it out; `clang-format -i` on a file puts it right
.PHONY: format-check
format-check:
	@tools/install-deps.sh format
	@git ls-files -z '*.c' '*.cc' '*.h' | xargs -0 clang-format --dry-run -Werror

# make windows-core: pass 4 of make test alone
.PHONY: windows-core
windows-core: deps
	$(windows_core)

# make windows: builds the Windows program, $(WINDOWS_BUILD)/quillmoor-launcher.exe
# (it runs under Wine too: tools/run-windows-launcher.sh)
.PHONY: windows
windows: deps
	@cmake -S . -B $(WINDOWS_BUILD) -G Ninja -DQLM_WERROR=ON \
	  -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/mingw-w64-x86_64.cmake \
	  $(WINDOWS_CMAKE_FLAGS) >/dev/null
	@cmake --build $(WINDOWS_BUILD) --target quillmoor-launcher

# make windows-package: the Windows installer and portable zip in
# $(WINDOWS_BUILD)/package
.PHONY: windows-package
windows-package: windows
	@tools/windows-package.sh $(WINDOWS_BUILD)

run: build
	@tools/run-launcher.sh $(BUILD)/quillmoor-launcher

package: build
	@tools/install-deps.sh package
	@cpack --config $(BUILD)/CPackConfig.cmake -B $(BUILD)/package

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(UNPRIVILEGED_BUILD) $(WINDOWS_BUILD)

# make bench: builds with optimisation in $(BENCH_BUILD), and the Windows
# program with its floor in $(BENCH_WINDOWS_BUILD), and prints the benchmark
# tables (start-up, memory, start-up and memory under Wine, idle CPU,
# saving, per-call costs)
BENCH_BUILD ?= build-bench
BENCH_WINDOWS_BUILD ?= $(BENCH_BUILD)-windows
.PHONY: bench
bench:
	@tools/install-deps.sh bench
	@cmake -S . -B $(BENCH_BUILD) -G Ninja -DQLM_WERROR=ON -DQLM_BUILD_BENCH=ON -DQLM_BUILD_TESTS=OFF -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(BENCH_BUILD)
	@cmake -S . -B $(BENCH_WINDOWS_BUILD) -G Ninja -DQLM_WERROR=ON \
	  -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/mingw-w64-x86_64.cmake \
	  -DQLM_BUILD_BENCH=ON -DQLM_BUILD_TESTS=OFF -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(BENCH_WINDOWS_BUILD) --target quillmoor-launcher qlm-bench-floor-win32
	@BENCH_WINDOWS_BUILD=$(BENCH_WINDOWS_BUILD) bench/run.sh $(BENCH_BUILD)

# make fuzz: builds the fuzz targets with clang in $(FUZZ_BUILD) and runs each
# for FUZZ_SECONDS; what they learn stays in $(FUZZ_BUILD)/fuzz-corpus, what
# they find goes to $(FUZZ_BUILD)/fuzz-findings
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 120
.PHONY: fuzz
fuzz:
	@tools/install-deps.sh fuzz
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DQLM_WERROR=ON -DQLM_BUILD_FUZZ=ON -DQLM_BUILD_TESTS=OFF >/dev/null
	@cmake --build $(FUZZ_BUILD) --target fuzzers
	@tools/fuzz/run-fuzzers.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)
