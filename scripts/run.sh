#!/usr/bin/env bash
# Installs what is missing, builds the program (only the program: the tests are built by
# scripts/test.sh), and starts Corvane 2.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
BUILD_DIR=build BUILD_TARGET=corvane bash scripts/build.sh
exec ./build/src/corvane "$@"
