#!/usr/bin/python3
"""Fails when a C++ file of the repository differs from what clang-format makes of it.

Lists the files git tracks (and new ones not ignored), so build folders and worktrees are never read.
"""
import argparse
import subprocess
import sys


def main() -> int:
    parser = argparse.ArgumentParser()
    parser.add_argument("--clang-format", default="clang-format")
    parser.add_argument("--source", required=True)
    args = parser.parse_args()

    listed = subprocess.run(
        ["git", "-C", args.source, "ls-files", "--cached", "--others", "--exclude-standard",
         "*.cpp", "*.h"],
        check=True, capture_output=True, text=True).stdout.split()
    if not listed:
        print("no C++ files found under", args.source)
        return 1
    failed = 0
    # Batches keep the command line short; --Werror makes each difference an error.
    for start in range(0, len(listed), 200):
        batch = listed[start:start + 200]
        result = subprocess.run([args.clang_format, "--dry-run", "--Werror", *batch],
                                cwd=args.source, capture_output=True, text=True)
        if result.returncode != 0:
            failed += 1
            sys.stdout.write(result.stderr)
    if failed:
        print("\nRun clang-format -i on the files above.")
        return 1
    print(f"{len(listed)} files formatted as .clang-format asks")
    return 0


if __name__ == "__main__":
    sys.exit(main())
