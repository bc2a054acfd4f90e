#!/usr/bin/env bash
# Installs what is missing, builds the program (only the program: the tests are built by
# scripts/test.sh), and starts Corvane 2.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target corvane -j "$(nproc)"
exec ./build/src/corvane "$@"
