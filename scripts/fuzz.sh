#!/usr/bin/env bash
# Builds the fuzz targets of the Info.plist and Mach-O readers with clang in their own build
# folder and runs each for a fixed time (FUZZ_SECONDS, default 20). Fails on any crash, hang or
# runaway allocation the fuzzer finds.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${FUZZ_BUILD_DIR:-build-fuzz}
seconds=${FUZZ_SECONDS:-20}
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCORVANE_BUILD_FUZZ=ON -DCORVANE_BUILD_TESTS=OFF >/dev/null
cmake --build "$build_dir" --target property_list_fuzz macho_fuzz
for target in property_list macho; do
    work="$build_dir/fuzz/corpus-$target"
    mkdir -p "$work"
    echo "fuzzing $target for ${seconds}s"
    # Seeds are copied, never written back into the tree. Inputs are capped a little above the
    # readers' own limits; -rss_limit_mb and -timeout catch runaway memory and hangs.
    "$build_dir/fuzz/${target}_fuzz" "$work" fuzz/corpus/$target \
        -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=1024 -timeout=10 \
        -artifact_prefix="$build_dir/fuzz/$target-" -print_final_stats=1 2>&1 | tail -n 12
done
