"""Starts the real program offscreen on a copy of a school year's database and checks that it
reaches its main view with no QML warning and no error in its log.

usage: schoolyear_start.py <vellora-schoolyear> <vellora>
"""
import os
import pathlib
import re
import subprocess
import sys
import tempfile


def main() -> int:
    schoolyear, program = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory() as scratch:
        home = pathlib.Path(scratch) / "home"
        local = home / "local"
        local.mkdir(parents=True)
        subprocess.run([schoolyear, str(local / "db")], check=True, timeout=300)

        environment = dict(os.environ, VELLORA_HOME=str(home), QT_QPA_PLATFORM="offscreen")
        run = subprocess.run([program, "--self-test"], env=environment, capture_output=True, text=True,
                             timeout=120)
        print(run.stderr, end="")
        if run.returncode != 0:
            print(f"the program ended with {run.returncode}", file=sys.stderr)
            return 1
        # The engine prints each QML warning as "<url>:<line>[:<column>]: <text>".
        warnings = [line for line in run.stderr.splitlines() if re.match(r"^(qrc|file):/.*:\d+", line)]
        if warnings:
            print("QML warnings:\n" + "\n".join(warnings), file=sys.stderr)
            return 1
        errors = []
        for log in sorted((local / "temp" / "logs").glob("*.txt")):
            errors += [line for line in log.read_text(encoding="utf-8").splitlines()
                       if "[ERR]" in line or "[FTL]" in line]
        if errors:
            print("errors in the log:\n" + "\n".join(errors), file=sys.stderr)
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
