"""Starts the real program again and again on a school year's database with a holiday region,
WebDAV sync settings and, every other start, the start-up password on, in English and German, and
fails on any start that dies (a signal, a crash report) or does not reach its main view.

The program runs in a real X window on a display of the test's own (Xvfb) with a window manager
(openbox), maximised in half of the starts: the window manager answers the maximising after the
window is shown, so the home page is laid out anew while its first loads run, as on a teacher's
desktop. Offscreen the window has its final size at once and that race never shows. Without Xvfb
and openbox the starts run offscreen.

A start that dies now and then is what a teacher meets as "it closes by itself": the count of starts
makes it likely that a race between the start-up steps and the first page shows.

usage: startloop.py <vellora-schoolyear> <vellora> <starts> [--long]
With --long the run happens only when VELLORA_LONG_TESTS=1 (else it is skipped, exit code 77).
"""
import json
import os
import pathlib
import shutil
import signal
import subprocess
import sys
import tempfile
import time
from contextlib import contextmanager

SKIPPED = 77


def entry(kind: str, value) -> dict:
    return {"type": kind, "value": value}


def settings(protect_startup: bool, language: str, maximized: bool = False) -> dict:
    return {
        "WindowIsMaximized": entry("boolean", maximized),
        "Language": entry("string", language),
        "Holiday": entry("string", "baden_wuerttemberg"),
        "CheckForHolidaysPerformed": entry("boolean", True),
        # WebDAV on a port nobody listens on: the sync's start-up steps run and fail quietly.
        "CloudProvider": entry("int32", 2),
        "WebDavServerUrl": entry("string", "http://127.0.0.1:9/vellora"),
        "WebDavUsername": entry("string", "teacher"),
        "IsAutoSyncSetup": entry("boolean", True),
        "IsAutoSyncActive": entry("boolean", True),
        "CheckForNewerOnlineBackup": entry("boolean", True),
        "ProtectStartup": entry("boolean", protect_startup),
    }


@contextmanager
def display(scratch: pathlib.Path):
    """A display of our own with a window manager, or None when the tools are missing."""
    if shutil.which("Xvfb") is None or shutil.which("openbox") is None:
        print("no Xvfb or openbox: the starts run offscreen")
        yield None
        return
    # The server takes a free display number itself and names it once it takes connections: a number
    # chosen here could be taken by another server starting at the same time (two test runs, or a
    # desktop of another session), and the starts would then run on that one.
    ready, announce = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(announce), "-screen", "0", "1600x1000x24",
                               "-nolisten", "tcp"],
                              pass_fds=(announce,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(announce)
    manager = None
    try:
        with os.fdopen(ready) as announced:
            number = announced.readline().strip()
        if not number:
            raise RuntimeError(f"Xvfb did not start (exit code {server.poll()})")
        name = f":{number}"
        manager = subprocess.Popen(["openbox"], env=dict(os.environ, DISPLAY=name, HOME=str(scratch)),
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(0.5)
        yield name
    finally:
        for process in (manager, server):
            if process is not None:
                process.terminate()
                process.wait(timeout=10)


def on_display(environment: dict, program: str) -> dict:
    """What a start on the display needs beyond a start offscreen, in a build with AddressSanitizer.

    On the display the window draws through Mesa's software driver, whose JIT (llvmpipe) registers
    the unwind tables of the code it makes. The first unwind after that makes libgcc sort them under
    its lock, allocating; with the slow unwinder (scripts/test.sh) that allocation unwinds again, takes
    the same lock, and the start hangs for good, whatever its time limit. The fast unwinder walks frame
    pointers without libgcc. Our code keeps its frame pointers, so its leaks are reported with their
    stacks as before; stacks through Qt end sooner, which can only match fewer suppressions, never
    hide a leak.

    The driver is unloaded when the program closes its display at the end, before the leak check:
    what it keeps is then held only by its unmapped data, and reported with no name to suppress it
    by. Loaded ahead of the program, after the sanitizer's runtime, which must come first, it stays.
    """
    options = environment.get("ASAN_OPTIONS")
    if options is None:
        return {}
    # A later flag overrides an earlier one of the same name.
    added = {"ASAN_OPTIONS": options + ":fast_unwind_on_malloc=1"}
    libraries = subprocess.run(["ldd", program], capture_output=True, text=True, check=True).stdout
    runtime = next((line.split("=>")[1].split()[0] for line in libraries.splitlines()
                    if line.strip().startswith("libasan.so") and "=>" in line), None)
    driver = next(iter(sorted(pathlib.Path("/usr/lib").glob("*/dri/swrast_dri.so"))), None)
    if runtime is not None and driver is not None:
        added["LD_PRELOAD"] = f"{runtime}:{driver}"
    return added


def describe(run: subprocess.CompletedProcess) -> str:
    if run.returncode < 0:
        return f"died of {signal.Signals(-run.returncode).name}"
    return f"ended with {run.returncode}"


def main() -> int:
    schoolyear, program, starts = sys.argv[1], sys.argv[2], int(sys.argv[3])
    if "--long" in sys.argv[4:] and os.environ.get("VELLORA_LONG_TESTS") != "1":
        print("the long start loop runs only with VELLORA_LONG_TESTS=1")
        return SKIPPED
    failures = []
    with tempfile.TemporaryDirectory() as scratch, display(pathlib.Path(scratch)) as shown_on:
        sanitized = on_display(dict(os.environ), program) if shown_on is not None else {}
        database = pathlib.Path(scratch) / "schoolyear.db"
        subprocess.run([schoolyear, str(database)], check=True, timeout=300)
        for start in range(starts):
            protect = start % 2 == 1
            language = "de" if start % 4 >= 2 else "en"
            maximized = start % 8 < 4
            home = pathlib.Path(scratch) / f"home-{start}"
            local = home / "local"
            local.mkdir(parents=True)
            shutil.copy(database, local / "db")
            (home / "settings").mkdir()
            (home / "settings" / "settings.json").write_text(
                json.dumps(settings(protect, language, maximized), indent=2), encoding="utf-8")
            environment = dict(os.environ, VELLORA_HOME=str(home),
                               LANG="de_DE.UTF-8" if language == "de" else "C.UTF-8")
            if shown_on is not None:
                # A session bus address where none listens: without one, the D-Bus library launches a bus
                # itself for the display, forking the program, and under AddressSanitizer the child can
                # hang on an allocator lock another thread held at the fork, and the start with it.
                environment.update(QT_QPA_PLATFORM="xcb", DISPLAY=shown_on, XDG_RUNTIME_DIR=str(home / "run"),
                                   DBUS_SESSION_BUS_ADDRESS=f"unix:path={home / 'run' / 'no-bus'}")
                (home / "run").mkdir(mode=0o700)
                environment.update(sanitized)
            else:
                environment.update(QT_QPA_PLATFORM="offscreen")
            run = subprocess.run([program, "--self-test"], env=environment, capture_output=True, text=True,
                                 timeout=120)
            found = sorted(home.rglob("crash-*.json"))
            reports = [p.name for p in found]
            what = (f"start {start + 1} ({language}, start-up password {'on' if protect else 'off'}, "
                    f"{'maximised' if maximized else 'as last closed'})")
            if run.returncode != 0 or reports:
                # The report holds the crashing thread's stack and the last log lines: the cause.
                tail = "\n".join(run.stderr.splitlines()[-40:] +
                                 [p.read_text(encoding="utf-8", errors="replace") for p in found])
                failures.append(f"{what} {describe(run)}, crash reports {reports}:\n{tail}")
                print(failures[-1], file=sys.stderr)
            else:
                print(f"{what}: main view reached")
            shutil.rmtree(home, ignore_errors=True)
    if failures:
        print(f"{len(failures)} of {starts} starts failed", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
