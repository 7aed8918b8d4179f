"""Fails when C++ code awaits a signal through QCoro's qCoro(sender, &Class::signal).

QCoro 0.8 resumes a waiting coroutine through queued calls that outlive the wait: a signal emitted
twice before the waiter runs reaches it a second time after it has ended, and resumes or writes into
a freed coroutine frame. The program waits for signals through vellora::AwaitSignal
(common/awaitsignal.h) instead.

usage: check_signal_waits.py --source <repository>
"""
import argparse
import pathlib
import re
import sys

# qCoro( <sender, possibly with one level of parentheses> , &
PATTERN = re.compile(r"\bqCoro\s*\((?:[^()]|\([^()]*\))*?,\s*&")
FOLDERS = ("app", "bench", "calendar-control", "common", "contracts", "core", "localization", "models",
           "platform", "tests", "tools", "ui", "viewmodels")


def main() -> int:
    parser = argparse.ArgumentParser()
    parser.add_argument("--source", required=True)
    root = pathlib.Path(parser.parse_args().source)
    found = []
    for folder in FOLDERS:
        for path in sorted((root / folder).rglob("*")):
            if path.suffix not in (".cpp", ".h") or not path.is_file():
                continue
            for number, line in enumerate(path.read_text(encoding="utf-8", errors="replace").splitlines(), 1):
                if PATTERN.search(line):
                    found.append(f"{path.relative_to(root)}:{number}: {line.strip()}")
    if found:
        print("Signals awaited through qCoro(sender, &signal); use vellora::AwaitSignal:")
        print("\n".join(found))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
