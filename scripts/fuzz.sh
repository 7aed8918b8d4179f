#!/usr/bin/env bash
# Builds the fuzz targets of fuzz/ with clang, libFuzzer, AddressSanitizer and UBSan in a folder of
# its own (build-fuzz), then runs each named target (all when none is named) for a while on a copy
# of its seed corpus. Inputs that crash, hang or run out of memory land in build-fuzz/findings/;
# one that shows a fault goes into fuzz/findings/<target>/ with its mend, so the replay test keeps
# running it.
#   scripts/fuzz.sh [-t SECONDS] [TARGET...]      (default 180 s each)
set -euo pipefail
REPO_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
SECONDS_EACH=180
if [ "${1:-}" = "-t" ]; then
    SECONDS_EACH="$2"
    shift 2
fi
export VELLORA_FUZZ=1
export CC="${CC:-clang-14}" CXX="${CXX:-clang++-14}"
VELLORA_BUILD_DIR="${VELLORA_BUILD_DIR:-$REPO_ROOT/build-fuzz}"
VELLORA_CMAKE_ARGS="-DVELLORA_FUZZ=ON -DVELLORA_BUILD_BENCHMARKS=OFF"
source "$REPO_ROOT/scripts/common.sh"

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    mapfile -t targets < <(sed -n 's/^vellora_add_fuzzer(\([a-z]*\).*/\1/p' "$REPO_ROOT/fuzz/CMakeLists.txt")
fi
install_missing_packages
configure_and_build --target "${targets[@]/#/fuzz_}"

export QT_QPA_PLATFORM=offscreen
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:suppressions=$REPO_ROOT/scripts/ubsan-suppressions.txt"
export ASAN_OPTIONS="detect_leaks=1"
export LSAN_OPTIONS="suppressions=$REPO_ROOT/scripts/lsan-suppressions.txt"
for target in "${targets[@]}"; do
    work="$BUILD_DIR/fuzzwork/$target"
    found="$BUILD_DIR/findings/$target"
    mkdir -p "$work" "$found"
    cp -n "$REPO_ROOT/fuzz/corpus/$target/"* "$work/" 2>/dev/null || true
    echo "== $target: $SECONDS_EACH s"
    "$BUILD_DIR/fuzz/fuzz_$target" -max_total_time="$SECONDS_EACH" -rss_limit_mb=2048 -timeout=10 \
        -print_final_stats=1 -artifact_prefix="$found/" "$work" 2>&1 | tee "$BUILD_DIR/fuzzwork/$target.log" |
        grep -E '^(==|SUMMARY|stat::|Done|INFO: -max_total_time)|ERROR' || true
done
