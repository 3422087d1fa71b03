#!/usr/bin/env python3
"""Seeded-fault campaign: one-line faults applied one at a time to scratch clones of this
repository, each built incrementally (the optimised build) and tested with only the CTest
labels of the subsystem it touches; a fault is caught when a test fails or times out.

    tests/tools/seeded_faults.py [--campaign FILE] [--workers N] [--only ID,...] [--report FILE]

The campaign file (tests/tools/seeded_faults.txt by default) lists faults as blocks:

    ## id: a-short-name
    file: src/engine/column_formula.cpp
    - exact original text, found exactly once in the file
    + its replacement
    labels: engine|batch                  (optional: the CTest label regex, else by folder)
    equivalent: why no test can tell     (optional: left out of the kill rate)

A file that has moved is found by its name when the path no longer exists. The clones are
made from the committed HEAD, so commit before a campaign. The report lists every fault and
the kill rate by folder; the exit status is 0 when every non-equivalent fault was caught.
"""
import argparse
import concurrent.futures
import os
import pathlib
import queue
import shutil
import subprocess
import sys
import tempfile
import threading
import time
from dataclasses import dataclass

SOURCE = pathlib.Path(__file__).resolve().parents[2]

# The labels a fault in each folder must fail: the tests of its subsystem (the first match wins).
LABELS_BY_PATH = [
    ("src/engine/", "engine"),
    ("src/console/", "console"),
    ("src/driver/", "dialogues"),
    ("src/single/", "dialogues"),
    ("src/table/", "dialogues"),
    ("src/closing/", "dialogues"),
    ("src/title/", "dialogues"),
    ("src/run/", "dialogues"),
    ("src/batch/", "batch"),
    ("src/platform/process/", "process"),
    ("src/platform/terminal/stream_mode", "stream"),
    ("src/platform/terminal/", "terminal"),
    ("src/platform/printer/", "printer"),
    ("src/platform/picture/", "picture"),
    ("src/web/", "browser"),
    ("scripts/serve_site.mjs", "web"),
    ("src/main.cpp", "system"),
]


@dataclass
class Fault:
    id: str
    file: str
    original: str
    replacement: str
    labels: str = ""
    equivalent: str = ""
    path: str = ""  # where the file is now, relative to the repository
    outcome: str = ""  # caught, missed, equivalent, not applied, does not build
    detail: str = ""
    seconds: float = 0.0


def parse_campaign(text):
    faults, current = [], None
    for number, line in enumerate(text.splitlines(), 1):
        if line.startswith("## id:"):
            current = Fault(line[6:].strip(), "", "", "")
            faults.append(current)
        elif current is None or not line.strip() or line.startswith("#"):
            continue
        elif line.startswith("file:"):
            current.file = line[5:].strip()
        elif line.startswith("- "):
            current.original = line[2:]
        elif line.startswith("+ ") or line == "+":
            current.replacement = line[2:]
        elif line.startswith("labels:"):
            current.labels = line[7:].strip()
        elif line.startswith("equivalent:"):
            current.equivalent = line[11:].strip()
        else:
            sys.exit(f"campaign line {number}: not understood: {line}")
    for fault in faults:
        if not fault.file or not fault.original:
            sys.exit(f"fault {fault.id}: a file and an original text are needed")
    ids = [fault.id for fault in faults]
    if len(ids) != len(set(ids)):
        sys.exit("two faults have the same id")
    return faults


def locate(repo, name):
    if (repo / name).is_file():
        return name
    found = [p for p in repo.rglob(pathlib.Path(name).name) if "build" not in p.relative_to(repo).parts[0]]
    found = [p for p in found if "node_modules" not in p.parts]
    return str(found[0].relative_to(repo)) if len(found) == 1 else ""


def labels_for(fault):
    if fault.labels:
        return fault.labels
    for prefix, labels in LABELS_BY_PATH:
        if fault.path.startswith(prefix):
            return labels
    return "unit|system"


def run(command, cwd, timeout=None, env=None):
    return subprocess.run(command, cwd=cwd, timeout=timeout, env=env, capture_output=True, text=True)


class Scratch:
    """One clone with its optimised build, where faults are applied one at a time."""

    def __init__(self, root, index, web, jobs):
        self.dir = root / f"clone{index}"
        self.web = web
        self.jobs = jobs

    def prepare(self):
        run(["git", "clone", "--quiet", "--shared", str(SOURCE), str(self.dir)], SOURCE).check_returncode()
        if (SOURCE / "node_modules").is_dir():
            (self.dir / "node_modules").symlink_to(SOURCE / "node_modules")
        if self.web:
            self.build_site()
        configure = run(["cmake", "-S", ".", "-B", "build", "-G", "Ninja", "-DCMAKE_BUILD_TYPE=RelWithDebInfo",
                         "-DBRELKO42_TESTS=ON", "-DBRELKO42_BENCH=OFF"], self.dir)
        if configure.returncode != 0:
            raise RuntimeError("configure failed:\n" + configure.stderr)
        built = self.build()
        if built.returncode != 0:
            raise RuntimeError("the unchanged clone does not build:\n" + built.stdout[-3000:])

    def build(self):
        return run(["cmake", "--build", "build", "--parallel", str(self.jobs)], self.dir)

    def build_site(self):
        env = dict(os.environ, NODE_PATH="/usr/share/nodejs")
        for command in (["emcmake", "cmake", "-S", ".", "-B", "build-web", "-G", "Ninja"],
                        ["cmake", "--build", "build-web", "--parallel", str(self.jobs)]):
            result = run(command, self.dir, env=env)
            if result.returncode != 0:
                return result
        return result

    def try_fault(self, fault, jobs, timeout):
        fault.path = locate(self.dir, fault.file)
        if not fault.path:
            fault.outcome, fault.detail = "not applied", f"no single file named {fault.file}"
            return
        target = self.dir / fault.path
        text = target.read_text()
        if text.count(fault.original) != 1:
            fault.outcome = "not applied"
            fault.detail = f"the original text is found {text.count(fault.original)} times in {fault.path}"
            return
        if fault.equivalent:
            fault.outcome, fault.detail = "equivalent", fault.equivalent
            return
        start = time.monotonic()
        target.write_text(text.replace(fault.original, fault.replacement))
        try:
            self.build_and_test(fault, jobs, timeout)
        finally:
            target.write_text(text)
            fault.seconds = time.monotonic() - start

    def build_and_test(self, fault, jobs, timeout):
        labels = labels_for(fault)
        built = self.build()
        if built.returncode != 0:
            fault.outcome, fault.detail = "does not build", built.stdout.strip().splitlines()[-1][:200]
            return
        if self.web and fault.path.startswith("src/web/"):
            site = self.build_site()
            if site.returncode != 0:
                fault.outcome, fault.detail = "does not build", "the site: " + site.stdout[-200:]
                return
        tested = run(["ctest", "--test-dir", "build", "-L", f"^({labels})$", "-j", str(jobs), "--timeout",
                      str(timeout), "--stop-on-failure"], self.dir, timeout=30 * 60)
        failed = [line.split(" - ", 1)[1].split(" (")[0] for line in tested.stdout.splitlines()
                  if " - " in line and ("(Failed)" in line or "(Timeout)" in line or "(SEGFAULT)" in line
                                        or "Exception" in line)]
        ran = "No tests were found" not in tested.stdout + tested.stderr
        if not ran:
            fault.outcome, fault.detail = "missed", f"no test has the labels {labels}"
        elif tested.returncode != 0:
            fault.outcome, fault.detail = "caught", ", ".join(failed[:3]) or tested.stdout.strip().splitlines()[-1]
        else:
            fault.outcome, fault.detail = "missed", f"labels {labels} all passed"


def folder_of(fault):
    return str(pathlib.Path(fault.path or fault.file).parent)


def report(faults):
    lines = ["| id | file | outcome | detail |", "| --- | --- | --- | --- |"]
    for fault in faults:
        lines.append(f"| {fault.id} | {fault.path or fault.file} | {fault.outcome} | {fault.detail} |")
    lines += ["", "| folder | caught | non-equivalent | kill rate | equivalent |", "| --- | --- | --- | --- | --- |"]
    folders = sorted({folder_of(fault) for fault in faults})
    total_caught = total_counted = 0
    for folder in folders:
        mine = [f for f in faults if folder_of(f) == folder]
        caught = sum(f.outcome == "caught" for f in mine)
        counted = sum(f.outcome in ("caught", "missed") for f in mine)
        equivalent = sum(f.outcome == "equivalent" for f in mine)
        total_caught += caught
        total_counted += counted
        rate = f"{100 * caught / counted:.0f} %" if counted else "-"
        lines.append(f"| {folder} | {caught} | {counted} | {rate} | {equivalent} |")
    rate = f"{100 * total_caught / total_counted:.1f} %" if total_counted else "-"
    lines.append(f"| all | {total_caught} | {total_counted} | {rate} | "
                 f"{sum(f.outcome == 'equivalent' for f in faults)} |")
    others = [f for f in faults if f.outcome in ("not applied", "does not build")]
    if others:
        lines.append(f"\n{len(others)} faults were not tried (not applied, or do not build): fix the campaign.")
    return "\n".join(lines) + "\n", total_caught == total_counted


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--campaign", default=str(SOURCE / "tests/tools/seeded_faults.txt"))
    parser.add_argument("--workers", type=int, default=3, help="clones tried at once")
    parser.add_argument("--jobs", type=int, default=max(1, (os.cpu_count() or 2) // 3),
                        help="build and ctest -j of each clone")
    parser.add_argument("--timeout", type=int, default=120, help="seconds one test may take")
    parser.add_argument("--only", default="", help="ids, comma-separated")
    parser.add_argument("--report", help="also write the report to this file")
    parser.add_argument("--keep", action="store_true", help="keep the scratch clones")
    args = parser.parse_args()

    faults = parse_campaign(pathlib.Path(args.campaign).read_text())
    if args.only:
        wanted = set(args.only.split(","))
        faults = [f for f in faults if f.id in wanted]
    web = any(f.file.startswith("src/web/") or "serve_site" in f.file for f in faults)
    root = pathlib.Path(tempfile.mkdtemp(prefix="brelko42-faults-"))
    # The tests that drop to an unprivileged user run the clone's program: it must be reachable.
    root.chmod(0o755)
    workers = [Scratch(root, i, web, args.jobs) for i in range(max(1, min(args.workers, len(faults))))]
    try:
        with concurrent.futures.ThreadPoolExecutor(len(workers)) as pool:
            list(pool.map(lambda w: w.prepare(), workers))
        pending = queue.Queue()
        for fault in faults:
            pending.put(fault)
        lock = threading.Lock()

        def work(scratch):
            while True:
                try:
                    fault = pending.get_nowait()
                except queue.Empty:
                    return
                scratch.try_fault(fault, args.jobs, args.timeout)
                with lock:
                    print(f"{fault.id}: {fault.outcome} ({fault.seconds:.0f} s) {fault.detail}", flush=True)

        threads = [threading.Thread(target=work, args=(w,)) for w in workers]
        for thread in threads:
            thread.start()
        for thread in threads:
            thread.join()
    finally:
        if not args.keep:
            shutil.rmtree(root, ignore_errors=True)
    text, all_caught = report(faults)
    print(text)
    if args.report:
        pathlib.Path(args.report).write_text(text)
    return 0 if all_caught else 1


if __name__ == "__main__":
    sys.exit(main())
