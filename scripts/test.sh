#!/usr/bin/env bash
# Installs what is missing, builds everything, and runs every test through ctest.
# With VELLORA_ASAN=1 it builds in a folder of its own (build-asan) with AddressSanitizer and UBSan
# and runs every test there; any report fails its test.
set -euo pipefail
REPO_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
if [ "${VELLORA_ASAN:-0}" = "1" ]; then
    VELLORA_BUILD_DIR="${VELLORA_BUILD_DIR:-$REPO_ROOT/build-asan}"
    VELLORA_CMAKE_ARGS="-DVELLORA_SANITIZE=ON"
fi
source "$REPO_ROOT/scripts/common.sh"

install_missing_packages
configure_and_build

export QT_QPA_PLATFORM=offscreen
if [ "$(id -u)" -eq 0 ]; then
    export QTWEBENGINE_DISABLE_SANDBOX=1
fi
if [ "${VELLORA_ASAN:-0}" = "1" ]; then
    # Reports from Qt's own inline code, listed one by one with the reason, in the suppression file.
    export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:suppressions=$REPO_ROOT/scripts/ubsan-suppressions.txt"
    # Leaks are checked; only the caches that Qt keeps until exit are left out, by the function that
    # fills each, in the suppression file. Qt's libraries have no frame pointers: the slow unwinder
    # sees past their first frame to those functions, over a short stack to keep it fast enough.
    export ASAN_OPTIONS="detect_leaks=1:fast_unwind_on_malloc=0:malloc_context_size=12"
    export LSAN_OPTIONS="print_suppressions=0:suppressions=$REPO_ROOT/scripts/lsan-suppressions.txt"
fi
cd "$BUILD_DIR"
ctest --output-on-failure --parallel "$(nproc)" --timeout 600 "$@"
