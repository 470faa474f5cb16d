# Obrivo: the front door. `make run` sets up, builds and starts the program;
# `make test` sets up, builds and runs every test layer.

SHELL := /bin/bash
BUILD_DIR := build
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=Release

.PHONY: all setup page host build run run-headless dev test bench package clean

all: build

setup:
	@scripts/setup

# The page: type-checked TypeScript, built by Vite into dist/.
page: setup
	npm run build

# The host embeds dist/, so it is built after the page.
host: page
	@if [ -f host/CMakeLists.txt ]; then \
	  cmake -S host -B $(BUILD_DIR) $(CMAKE_FLAGS) >/dev/null && cmake --build $(BUILD_DIR) -j$$(nproc); \
	else echo "host: not built yet"; fi

build: page host

run: build
	@scripts/run

run-headless: build
	@scripts/run --headless

dev: setup
	@scripts/dev

test: build
	@node scripts/test-all.mjs

bench: build
	npm run bench --silent
	@if [ -x scripts/bench-host ]; then scripts/bench-host; fi

clean:
	rm -rf dist $(BUILD_DIR)
