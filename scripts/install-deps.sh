#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need; skips apt when all are present.
set -euo pipefail
packages=(build-essential cmake ninja-build pkg-config qt6-base-dev libgl1-mesa-dev
          libxlsxwriter-dev libglib2.0-dev libgtest-dev libbenchmark-dev clang libclang-rt-14-dev
          python3)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq "${missing[@]}"
fi
