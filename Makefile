# Obrivo: the front door. `make run` sets up, builds and starts the program;
# `make test` sets up, builds and runs every test layer.

SHELL := /bin/bash
BUILD_DIR := build
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=Release

.PHONY: all setup page host build run run-headless dev test bench package manual-pictures clean fuzz windows \
	windows-installer server bench-server

all: build

setup:
	@scripts/setup

# The page, built by Vite into dist/ (the type check is a test layer).
page: setup
	npm run build

# The host embeds dist/, so it is built after the page.
host: page
	cmake -S host -B $(BUILD_DIR) $(CMAKE_FLAGS) >/dev/null
	cmake --build $(BUILD_DIR) -j$$(nproc)

build: page host

# The team server: build-server/obrivo-server and its unit tests.
SERVER_DIR := build-server
server: setup
	cmake -S server -B $(SERVER_DIR) -DCMAKE_BUILD_TYPE=Release >/dev/null
	cmake --build $(SERVER_DIR) -j2

# Tries the team server: a local PostgreSQL cluster under build-server/pg-dev
# and the server on 127.0.0.1:8470, with a development administrator password
# printed to the terminal. Ctrl+C stops both.
.PHONY: run-server
run-server: server
	@scripts/run-server

# The Windows x64 build, cross-compiled with MinGW-w64 from the same page and
# resource table: build-windows/obrivo.exe with WebView2Loader.dll beside it,
# and the core's tests (CTest runs them under wine64 in build-windows/wineprefix).
WINDOWS_DIR := build-windows
windows: host
	@scripts/setup-windows
	cmake -S host -B $(WINDOWS_DIR) -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/host/windows/toolchain-mingw64.cmake \
	  -DCMAKE_BUILD_TYPE=Release >/dev/null
	cmake --build $(WINDOWS_DIR) -j$$(nproc)

# build-windows/obrivo-<version>-x64-setup.exe (NSIS): a per-user install.
windows-installer: windows
	cmake --build $(WINDOWS_DIR) --target installer

run: build
	@scripts/run

run-headless: build
	@scripts/run --headless

dev: setup
	@scripts/dev

test: build package windows-installer server
	@node scripts/test-all.mjs

# The data service's model-based test at length: 10 000 random sequences of
# operations (make test runs a bounded number). MODEL_RUNS=n sets another count.
fuzz: setup
	MODEL_RUNS=$${MODEL_RUNS:-10000} npx vitest run service/model.test.ts

bench: build server
	npm run bench --silent
	scripts/bench-host
	bench/server/run

# The team server's figures alone: a private cluster holding the benchmarks'
# large document, the Release server over it, wrk for the mix; no assertions.
bench-server: server
	bench/server/run

# The quick manual's pictures: the built page over demo data in Chromium,
# written to resources/ and optimised; `make build` then embeds them.
manual-pictures: page
	npx vitest run --config scripts/manual-pictures/vitest.config.ts
	scripts/manual-pictures/optimise

# The Debian package build/obrivo_<version>_amd64.deb.
package: host
	cd $(BUILD_DIR) && cpack -G DEB

clean:
	rm -rf dist $(BUILD_DIR) build-dev $(WINDOWS_DIR) $(SERVER_DIR)
