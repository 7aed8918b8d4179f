#!/usr/bin/python3
"""Round trip of the generated school year through a sync file, driven through the two command-line
tools as an outside user would: every row of every table must come back equal, and a refused restore
must leave the target database byte for byte as it was."""

import base64
import ctypes
import os
import random
import shutil
import sqlite3
import struct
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


IN_DELETE = 0x200
IN_MOVED_FROM = 0x40
IN_NONBLOCK = 0o4000


def removals_while(folder, action):
    """Runs action and returns the names that were deleted or moved away in folder meanwhile."""
    libc = ctypes.CDLL(None, use_errno=True)
    fd = libc.inotify_init1(IN_NONBLOCK)
    if fd < 0 or libc.inotify_add_watch(fd, os.fsencode(folder), IN_DELETE | IN_MOVED_FROM) < 0:
        sys.exit("inotify is not available")
    try:
        result = action()
        data = b""
        while True:
            try:
                chunk = os.read(fd, 65536)
            except BlockingIOError:
                break
            if not chunk:
                break
            data += chunk
        names, offset = [], 0
        while offset < len(data):
            _, mask, _, length = struct.unpack_from("iIII", data, offset)
            names.append((mask, data[offset + 16:offset + 16 + length].rstrip(b"\0").decode()))
            offset += 16 + length
        return result, names
    finally:
        os.close(fd)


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

        # Restoring over an existing database replaces it in one rename: at no moment is it missing.
        overwritten = folder / "overwritten.db"
        shutil.copyfile(original, overwritten)
        again, removed = removals_while(folder, lambda: run(syncfile, "restore", sync_file, "year-password",
                                                           overwritten))
        if again.returncode != 0:
            failures.append(f"restoring over an existing database failed: {again.stderr}")
        if any(name == overwritten.name for _, name in removed):
            failures.append(f"the target was removed before the restored database took its place: {removed}")
        if rows_by_table(overwritten) != rows_by_table(original):
            failures.append("restoring over an existing database did not give the school year")
        leftovers = sorted(p.name for p in folder.iterdir())
        if leftovers != sorted(["schoolyear.db", "schoolyear.vellora", "restored.db", "overwritten.db"]):
            failures.append(f"the restore left files behind: {leftovers}")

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

        # A year of photos: every student with an unoptimised photo of about 400 KB in Base64 makes one
        # table of some 300 MB; the sync file the tool writes of it must restore.
        photos = folder / "photos.db"
        shutil.copyfile(original, photos)
        connection = sqlite3.connect(photos)
        try:
            generator = random.Random(45)
            ids = [student for (student,) in connection.execute("SELECT id FROM Student")]
            for student in ids:
                picture = base64.b64encode(generator.randbytes(300 * 1024)).decode()
                connection.execute("UPDATE Student SET picture = ? WHERE id = ?", (picture, student))
            connection.commit()
        finally:
            connection.close()
        photo_sync = folder / "photos.vellora"
        photo_back = folder / "photos-restored.db"
        written = run(syncfile, "write", photos, "year-password", photo_sync)
        if written.returncode != 0:
            failures.append(f"writing the sync file of a year of photos failed: {written.stderr}")
        else:
            back = run(syncfile, "restore", photo_sync, "year-password", photo_back)
            if back.returncode != 0:
                failures.append(f"the sync file of a year of photos ({photo_sync.stat().st_size} bytes) "
                                f"was written but does not restore: {back.stderr}")
            elif rows_by_table(photo_back)["Student"] != rows_by_table(photos)["Student"]:
                failures.append("the students of a year of photos did not come back")

    for failure in failures:
        print(failure, file=sys.stderr)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
