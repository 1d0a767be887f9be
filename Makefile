# The two everyday commands:
#   make run   installs what is missing, builds and starts the launcher
#   make test  installs what is missing, builds and runs every test
# and, for installing: make package  builds the Debian package into
# $(BUILD)/package (tools/check-package.sh installs, tests and removes it)
BUILD ?= build
CMAKE_FLAGS ?=

.PHONY: all deps configure build test run package clean

all: build

deps:
	@tools/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DQLM_WERROR=ON $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD)

test: build
	@tools/with-display.sh ctest --test-dir $(BUILD) --output-on-failure -j4

run: build
	@tools/run-launcher.sh $(BUILD)/quillmoor-launcher

package: build
	@tools/install-deps.sh package
	@cpack --config $(BUILD)/CPackConfig.cmake -B $(BUILD)/package

clean:
	rm -rf $(BUILD)
