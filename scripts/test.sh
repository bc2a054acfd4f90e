#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
#
# Run as root, it hands the build and the tests to an unprivileged user (corvane-test) in a copy
# of the tree: permissions do not bind root, so only then do the tests of read-only folders and
# unreadable files really run.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "$(id -u)" -eq 0 ]; then
    bash scripts/install-deps.sh --test
    if [ "${CORVANE_TEST_AS_ROOT:-0}" != 1 ]; then
        id corvane-test >/dev/null 2>&1 || useradd --create-home --shell /bin/bash corvane-test
        work=$(mktemp -d /tmp/corvane-test.XXXXXX)
        trap 'rm -rf "$work"' EXIT
        tar --exclude='./build*' -cf - . | tar -xf - -C "$work"
        chown -R corvane-test: "$work"
        chmod 755 "$work"
        exec_as=(runuser -u corvane-test -- env HOME=/home/corvane-test)
        "${exec_as[@]}" bash "$work/scripts/test.sh"
        exit $?
    fi
fi

# The benchmarks are built too (not run), so that they keep compiling.
BUILD_DIR=${BUILD_DIR:-build} bash scripts/build.sh -DCORVANE_BUILD_BENCH=ON
# A short fixed-time fuzz run of the Info.plist and Mach-O readers (CORVANE_SKIP_FUZZ=1 skips it).
if [ "${CORVANE_SKIP_FUZZ:-0}" != 1 ]; then
    bash scripts/fuzz.sh
fi
cd "${BUILD_DIR:-build}"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)" --timeout 300
