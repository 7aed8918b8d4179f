#!/usr/bin/python3
"""Round trip of the generated school year through a sync file, driven through the two command-line
tools as an outside user would: every row of every table must come back equal, and a refused restore
must leave the target database byte for byte as it was."""

import shutil
import sqlite3
import subprocess
import sys
import tempfile
from pathlib import Path


def rows_by_table(path):
    connection = sqlite3.connect(f"file:{path}?mode=ro", uri=True)
    try:
        tables = [name for (name,) in connection.execute(
            "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY name")]
        return {table: sorted(connection.execute(f'SELECT * FROM "{table}"').fetchall(), key=repr)
                for table in tables}
    finally:
        connection.close()


def run(*arguments):
    return subprocess.run([str(a) for a in arguments], capture_output=True, text=True, timeout=300)


def main():
    schoolyear, syncfile = sys.argv[1], sys.argv[2]
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        folder = Path(folder)
        original = folder / "schoolyear.db"
        sync_file = folder / "schoolyear.vellora"
        restored = folder / "restored.db"

        generated = run(schoolyear, original)
        if generated.returncode != 0:
            sys.exit(f"vellora-schoolyear failed: {generated.stderr}")
        written = run(syncfile, "write", original, "year-password", sync_file)
        if written.returncode != 0 or not sync_file.is_file():
            sys.exit(f"writing the sync file failed: {written.stderr}")
        back = run(syncfile, "restore", sync_file, "year-password", restored)
        if back.returncode != 0:
            sys.exit(f"restoring the sync file failed: {back.stderr}")

        before, after = rows_by_table(original), rows_by_table(restored)
        if set(before) != set(after):
            failures.append(f"tables differ: {sorted(set(before) ^ set(after))}")
        for table in sorted(set(before) & set(after)):
            if before[table] != after[table]:
                missing = [row for row in before[table] if row not in after[table]][:2]
                extra = [row for row in after[table] if row not in before[table]][:2]
                failures.append(f"{table}: {len(before[table])} rows before, {len(after[table])} after; "
                                f"missing {missing}, extra {extra}")
        empty = [table for table, rows in before.items() if not rows and table != "Event"]
        if empty:
            failures.append(f"the school year leaves tables empty, so the round trip proves nothing for them: {empty}")

        # A wrong password is refused with a message, and the target stays as it was.
        target = folder / "target.db"
        shutil.copyfile(original, target)
        refused = run(syncfile, "restore", sync_file, "other-password", target)
        if refused.returncode == 0:
            failures.append("a wrong password was not refused")
        if not refused.stderr.strip():
            failures.append("the refusal gave no message")
        if target.read_bytes() != original.read_bytes():
            failures.append("the refused restore changed the target database")

    for failure in failures:
        print(failure, file=sys.stderr)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
