"""Lists which folders and files of the sources include each other.

A folder here is a top-level folder, or one level below it for the folders that are cut into
features (viewmodels/<feature>, app/<module>). The report shows every folder edge with the number of
includes behind it, the folder pairs that include each other both ways, and the file pairs that do.

usage: include_scan.py --source <repository> [--under viewmodels] [--files]
"""
import argparse
import pathlib
import re
import sys
from collections import defaultdict

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
FOLDERS = ("app", "bench", "calendar-control", "common", "contracts", "core", "fuzz", "localization",
           "models", "platform", "tests", "tools", "ui", "viewmodels")
# Folders whose first level below is a folder of its own.
SPLIT = ("viewmodels", "app", "tests")
SUFFIXES = (".cpp", ".h")


def folder_of(relative: str) -> str:
    parts = relative.split("/")
    if parts[0] in SPLIT and len(parts) > 2:
        return parts[0] + "/" + parts[1]
    return parts[0]


def includes(root: pathlib.Path):
    """Yields (file, included file, line number), both relative to the root, for the includes that
    name a file of the repository."""
    for top in FOLDERS:
        for path in sorted((root / top).rglob("*")):
            if path.suffix not in SUFFIXES or not path.is_file():
                continue
            relative = path.relative_to(root).as_posix()
            if relative.startswith("build"):
                continue
            text = path.read_text(encoding="utf-8", errors="replace")
            for number, line in enumerate(text.splitlines(), 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                target = match.group(1)
                if (root / target).is_file():
                    yield relative, target, number
                elif (path.parent / target).is_file():
                    yield relative, (path.parent / target).relative_to(root).as_posix(), number


def main() -> int:
    parser = argparse.ArgumentParser()
    parser.add_argument("--source", required=True)
    parser.add_argument("--under", default="", help="only files below this folder")
    arguments = parser.parse_args()
    root = pathlib.Path(arguments.source)
    under = arguments.under.rstrip("/")

    def inside(relative: str) -> bool:
        return not under or relative.startswith(under + "/")

    folder_edges = defaultdict(int)
    file_edges = set()
    for source, target, _ in includes(root):
        if not (inside(source) and inside(target)):
            continue
        a, b = folder_of(source), folder_of(target)
        if a != b:
            folder_edges[(a, b)] += 1
        stem_a, stem_b = source.rsplit(".", 1)[0], target.rsplit(".", 1)[0]
        if stem_a != stem_b:
            file_edges.add((stem_a, stem_b))

    pairs = {tuple(sorted(edge)) for edge in folder_edges}
    both = sorted(pair for pair in pairs if pair in folder_edges and (pair[1], pair[0]) in folder_edges)
    print(f"folder edges ({len(folder_edges)}), pairs that touch: {len(pairs)}, both ways: {len(both)}")
    for (a, b), count in sorted(folder_edges.items()):
        print(f"  {a} -> {b}  ({count})")
    print("folder pairs that include each other:")
    for a, b in both:
        print(f"  {a} <-> {b}  ({folder_edges[(a, b)]} / {folder_edges[(b, a)]})")
    file_both = sorted({tuple(sorted(e)) for e in file_edges if (e[1], e[0]) in file_edges})
    print(f"file pairs that include each other: {len(file_both)}")
    for a, b in file_both:
        print(f"  {a} <-> {b}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
