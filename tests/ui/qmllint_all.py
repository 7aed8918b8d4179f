#!/usr/bin/python3
"""Runs qmllint over every QML file of the project and fails on any finding.

The modules' type information is read from the build's QML output folder, so the C++ types of
each module are checked too (unqualified access, unknown properties, wrong types).
"""
import argparse
import pathlib
import subprocess
import sys

SKIP_DIRS = {"build", ".git", "node_modules"}


def qml_files(root: pathlib.Path):
    for path in sorted(root.rglob("*.qml")):
        parts = set(path.relative_to(root).parts)
        if parts & SKIP_DIRS or any(part.startswith("build") for part in path.relative_to(root).parts):
            continue
        yield path


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--qmllint", required=True)
    parser.add_argument("--source", required=True, type=pathlib.Path)
    parser.add_argument("--import-path", required=True, action="append")
    args = parser.parse_args()

    files = list(qml_files(args.source))
    if not files:
        print("no QML files found", file=sys.stderr)
        return 1
    command = [args.qmllint]
    for path in args.import_path:
        command += ["-I", path]
    failed = 0
    for path in files:
        result = subprocess.run(command + [str(path)], capture_output=True, text=True)
        output = (result.stdout + result.stderr).strip()
        # Info lines (an unused import) are hints; every warning fails.
        if result.returncode != 0 or "Warning:" in output:
            failed += 1
            print(f"--- {path.relative_to(args.source)}\n{output}")
    print(f"qmllint: {len(files) - failed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
