"""Fails when an #include crosses from one folder to another that the table of folder edges does not
allow.

The table (folder_edges.txt beside this script) names, for each folder, the folders its files may
include; a folder may always include itself. The folders are those of include_scan.py: top-level
folders, and one level below viewmodels/, app/ and tests/. The table is checked too: two folders
that may include each other give no direction, nor do three or more that may include one another
in a circle, so such a pair or circle fails unless one of its edges is marked "!" as a known edge
against the direction that is still to be cut.

Table lines:   <folder>: <folder> <folder> !<folder> ...     ("*" allows every folder)

usage: check_folder_edges.py --source <repository> [--table <file>]
"""
import argparse
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from include_scan import folder_of, includes  # noqa: E402


class TableError(Exception):
    pass


def read_table(path: pathlib.Path):
    """Returns {folder: (allowed folders, back edges, everything allowed)}."""
    table = {}
    for number, raw in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        line = raw.split("#", 1)[0].strip()
        if not line:
            continue
        if ":" not in line:
            raise TableError(f"{path.name}:{number}: expected '<folder>: <folders>'")
        folder, rest = (part.strip() for part in line.split(":", 1))
        if folder in table:
            raise TableError(f"{path.name}:{number}: {folder} is listed twice")
        allowed, back, everything = set(), set(), False
        for word in rest.split():
            if word == "*":
                everything = True
            elif word.startswith("!"):
                allowed.add(word[1:])
                back.add(word[1:])
            else:
                allowed.add(word)
        table[folder] = (allowed, back, everything)
    return table


def circles(table, name):
    """The circles of three or more folders whose unmarked edges lead back to where they began;
    pairs are reported on their own. Each circle once, from its least folder."""
    edges = {}
    for folder, (allowed, back, everything) in table.items():
        if everything:
            continue
        edges[folder] = sorted(other for other in allowed - back
                               if other != folder and other in table and not table[other][2])
    found, state = set(), {}

    def walk(folder, path):
        state[folder] = "open"
        path.append(folder)
        for other in edges.get(folder, []):
            if state.get(other) == "open":
                circle = path[path.index(other):]
                if len(circle) > 2:
                    start = circle.index(min(circle))
                    found.add(tuple(circle[start:] + circle[:start]))
            elif other not in state:
                walk(other, path)
        path.pop()
        state[folder] = "done"

    for folder in sorted(edges):
        if folder not in state:
            walk(folder, [])
    return [f"{name}: {' -> '.join(circle + (circle[0],))} may include one another in a circle"
            for circle in sorted(found)]


def check(root: pathlib.Path, table_path: pathlib.Path):
    """Returns the list of faults; empty when every include and the table keep the direction."""
    try:
        table = read_table(table_path)
    except TableError as error:
        return [str(error)]
    faults = []
    for folder, (allowed, back, _) in sorted(table.items()):
        for other in sorted(allowed):
            if other == folder:
                continue
            if other not in table:
                faults.append(f"{table_path.name}: {folder} may include {other}, which has no line")
                continue
            other_allowed, other_back, other_everything = table[other]
            if folder in other_allowed and other_everything is False and folder < other \
                    and other not in back and folder not in other_back:
                faults.append(f"{table_path.name}: {folder} and {other} may include each other")
    faults.extend(circles(table, table_path.name))
    for source, target, number in includes(root):
        a, b = folder_of(source), folder_of(target)
        if a == b:
            continue
        if a not in table:
            faults.append(f"{source}:{number}: its folder {a} has no line in {table_path.name}")
            continue
        allowed, _, everything = table[a]
        if everything:
            continue
        if b not in allowed:
            faults.append(f"{source}:{number}: {a} may not include {target} ({b})")
    return faults


def main() -> int:
    parser = argparse.ArgumentParser()
    parser.add_argument("--source", required=True)
    parser.add_argument("--table", default=str(pathlib.Path(__file__).with_name("folder_edges.txt")))
    arguments = parser.parse_args()
    faults = check(pathlib.Path(arguments.source), pathlib.Path(arguments.table))
    if faults:
        print("Includes against the folder edges of", arguments.table)
        print("\n".join(faults))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
