# Shared by run.sh and test.sh: install what is missing, then configure and build.
# Sourced, not run; expects REPO_ROOT to be set.

BUILD_DIR="${VELLORA_BUILD_DIR:-$REPO_ROOT/build}"
PACKAGE_LIST="$REPO_ROOT/scripts/debian-packages.txt"

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

install_missing_packages() {
    local wanted missing=()
    wanted=$(grep -Ev '^\s*(#|$)' "$PACKAGE_LIST")
    for pkg in $wanted; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$pkg")
        fi
    done
    if [ ${#missing[@]} -eq 0 ]; then
        return 0
    fi
    echo "Installing missing packages: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    # Refresh the index only when an install from the current one fails: saves a minute on every run.
    if ! as_root apt-get install -y --no-install-recommends "${missing[@]}" </dev/null; then
        as_root apt-get update </dev/null
        as_root apt-get install -y --no-install-recommends "${missing[@]}" </dev/null
    fi
}

configure_and_build() {
    # ccache keeps its cache under the user's home, so it outlives a fresh clone in CI.
    export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
    export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-8G}"
    # The absolute source path differs between clones; let ccache hash relative paths.
    export CCACHE_BASEDIR="$REPO_ROOT"
    export CCACHE_NOHASHDIR=1
    if [ ! -f "$BUILD_DIR/build.ninja" ]; then
        # Linked binaries keep their symbols but drop the debug sections: every test program links the
        # whole code base statically, and with debug sections the build folder grows past 20 GB.
        # shellcheck disable=SC2086 # VELLORA_CMAKE_ARGS holds separate options.
        cmake -S "$REPO_ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
            -DCMAKE_EXE_LINKER_FLAGS="-Wl,--strip-debug" -DCMAKE_SHARED_LINKER_FLAGS="-Wl,--strip-debug" \
            ${VELLORA_CMAKE_ARGS:-}
    fi
    cmake --build "$BUILD_DIR" "$@"
}
