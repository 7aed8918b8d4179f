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
    # Leaks are not checked: the QML engine, fontconfig and the GL stack keep their caches until exit.
    export ASAN_OPTIONS="detect_leaks=0"
fi
cd "$BUILD_DIR"
ctest --output-on-failure --parallel "$(nproc)" --timeout 600 "$@"
