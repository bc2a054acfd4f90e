#!/usr/bin/env bash
# Installs the Debian packages the build needs; skips apt when all are present. With --test it also
# installs what only the tests use: a spreadsheet program that reads the exported workbooks back,
# dbus-daemon for a private session bus on which the tests stand in for the file manager, and the
# common desktop fonts under which the windows' captions are tested.
set -euo pipefail
packages=(build-essential cmake ninja-build pkg-config qt6-base-dev libgl1-mesa-dev
          libxlsxwriter-dev libglib2.0-dev libpng-dev libgtest-dev libbenchmark-dev clang libclang-rt-14-dev
          python3)
test_packages=(libreoffice-calc-nogui dbus-daemon
               fonts-dejavu-core fonts-noto-core fonts-liberation2 fonts-urw-base35 fonts-cantarell)

missing_of() {
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || echo "$p"
    done
}

missing=($(missing_of "${packages[@]}"))
missing_test=()
if [ "${1:-}" = --test ]; then
    missing_test=($(missing_of "${test_packages[@]}"))
fi
if [ ${#missing[@]} -gt 0 ] || [ ${#missing_test[@]} -gt 0 ]; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    if [ ${#missing[@]} -gt 0 ]; then
        apt-get install -y -qq "${missing[@]}"
    fi
    if [ ${#missing_test[@]} -gt 0 ]; then
        apt-get install -y -qq --no-install-recommends "${missing_test[@]}"
    fi
fi
