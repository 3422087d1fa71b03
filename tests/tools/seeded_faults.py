#!/usr/bin/env python3
"""Seeded-fault campaign: one-line faults applied one at a time to scratch clones of this
repository, each built incrementally (the optimised build) and tested with only the CTest
labels of the subsystem it touches; a fault is caught when a test fails or times out.

One command runs the whole campaign (commit first: the clones are made from HEAD):

    tests/tools/seeded_faults.py                       # every list beside this script
    tests/tools/seeded_faults.py --only ID,ID --keep   # a few faults, the clones kept
    tests/tools/seeded_faults.py --check               # only see that every fault applies

Options: --campaign FILE (repeatable), --workers N (clones at once, 3), --jobs N (build and
ctest -j of each clone), --timeout S (one test), --report FILE (the report as Markdown),
--clones DIR (clones kept there and reused by the next run, brought to HEAD and rebuilt
incrementally; the default is a new folder removed at the end).
The lists are tests/tools/seeded_faults*.txt and seeded_faults*.list, one fault a block:

    ## id: a-short-name
    file: src/engine/column_formula.cpp
    - exact original text, found exactly once in the file
    ~ or a Python regular expression matching exactly once (in place of the "-" line)
    + its replacement (literal text; "+" alone deletes)
    labels: engine|batch                  (optional: the CTest label regex, else by folder)
    equivalent: why no test can tell     (optional: left out of the kill rate)

The clones live under /tmp (brelko42-faults-*), the web page's build too when a fault touches
src/web (its faults run the browser tests). Before a label set is used, its tests run once on
the unchanged clone: a test failing there is left out for that set and named in the report,
so that a test failing for another reason is never counted as catching a fault. A file that
has moved is found by its name. The report lists every fault, the survivors, and the kill
rate by folder; the exit status is 0 when every non-equivalent fault was caught.
"""
import argparse
import concurrent.futures
import os
import pathlib
import queue
import re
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
    pattern: bool = False  # the original is a regular expression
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
        elif line.startswith("~ "):
            current.original, current.pattern = line[2:], True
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


def apply_fault(fault, text):
    """The text with the fault in it, and how many times its original was found."""
    if fault.pattern:
        found = len(re.findall(fault.original, text, re.MULTILINE))
        return re.sub(fault.original, lambda _: fault.replacement, text, count=1, flags=re.MULTILINE), found
    return text.replace(fault.original, fault.replacement, 1), text.count(fault.original)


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
        self.broken = set()  # tests that fail in this clone with no fault applied

    def prepare(self):
        head = run(["git", "rev-parse", "HEAD"], SOURCE).stdout.strip()
        if (self.dir / ".git").is_dir():  # a clone kept by --keep: brought to HEAD, its builds reused
            run(["git", "fetch", "--quiet", str(SOURCE), head], self.dir).check_returncode()
            run(["git", "checkout", "--quiet", "--force", head], self.dir).check_returncode()
        else:
            run(["git", "clone", "--quiet", "--shared", str(SOURCE), str(self.dir)], SOURCE).check_returncode()
            run(["git", "checkout", "--quiet", head], self.dir).check_returncode()
        if (SOURCE / "node_modules").is_dir() and not (self.dir / "node_modules").exists():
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

    def try_fault(self, fault, jobs, timeout, baseline, dry_run=False):
        fault.path = locate(self.dir, fault.file)
        if not fault.path:
            fault.outcome, fault.detail = "not applied", f"no single file named {fault.file}"
            return
        target = self.dir / fault.path
        text = target.read_text()
        faulty, count = apply_fault(fault, text)
        if count != 1:
            fault.outcome = "not applied"
            fault.detail = f"the original text is found {count} times in {fault.path}"
            return
        if fault.equivalent:
            fault.outcome, fault.detail = "equivalent", fault.equivalent
            return
        if dry_run:
            fault.outcome = "applies"
            return
        start = time.monotonic()
        target.write_text(faulty)
        try:
            self.build_and_test(fault, jobs, timeout, baseline)
        finally:
            target.write_text(text)
            if self.web and fault.path.startswith("src/web/"):
                self.build_site()  # the next fault's tests see the page unchanged
            fault.seconds = time.monotonic() - start

    def ctest(self, labels, jobs, timeout, excluded=(), stop_on_failure=True):
        command = ["ctest", "--test-dir", "build", "-L", f"^({labels})$", "-j", str(jobs), "--timeout", str(timeout)]
        if stop_on_failure:
            command.append("--stop-on-failure")
        if excluded:
            command += ["-E", "^(" + "|".join(re.escape(name) for name in sorted(excluded)) + ")$"]
        tested = run(command, self.dir, timeout=30 * 60)
        failed = [line.split(" - ", 1)[1].split(" (")[0].strip() for line in tested.stdout.splitlines()
                  if " - " in line and ("(Failed)" in line or "(Timeout)" in line or "(SEGFAULT)" in line
                                        or "Exception" in line or "(Subprocess aborted)" in line)]
        return tested, failed

    def build_and_test(self, fault, jobs, timeout, baseline):
        labels = labels_for(fault)
        excluded = baseline.get(labels, set())
        built = self.build()
        if built.returncode != 0:
            fault.outcome, fault.detail = "does not build", built.stdout.strip().splitlines()[-1][:200]
            return
        if self.web and fault.path.startswith("src/web/"):
            site = self.build_site()
            if site.returncode != 0:
                fault.outcome, fault.detail = "does not build", "the site: " + site.stdout[-200:]
                return
        tested, failed = self.ctest(labels, jobs, timeout, excluded)
        ran = "No tests were found" not in tested.stdout + tested.stderr
        if not ran:
            fault.outcome, fault.detail = "missed", f"no test has the labels {labels}"
        elif tested.returncode != 0:
            fault.outcome, fault.detail = "caught", ", ".join(failed[:3]) or tested.stdout.strip().splitlines()[-1]
        else:
            fault.outcome, fault.detail = "missed", f"labels {labels} all passed"


def folder_of(fault):
    return str(pathlib.Path(fault.path or fault.file).parent)


def kill_rates(faults):
    lines = ["| folder | caught | non-equivalent | kill rate | equivalent |", "| --- | --- | --- | --- | --- |"]
    total_caught = total_counted = 0
    for folder in sorted({folder_of(fault) for fault in faults}):
        mine = [f for f in faults if folder_of(f) == folder]
        caught = sum(f.outcome == "caught" for f in mine)
        counted = sum(f.outcome in ("caught", "missed") for f in mine)
        total_caught += caught
        total_counted += counted
        rate = f"{100 * caught / counted:.0f} %" if counted else "-"
        lines.append(f"| {folder} | {caught} | {counted} | {rate} | {sum(f.outcome == 'equivalent' for f in mine)} |")
    rate = f"{100 * total_caught / total_counted:.1f} %" if total_counted else "-"
    lines.append(f"| all | {total_caught} | {total_counted} | {rate} | "
                 f"{sum(f.outcome == 'equivalent' for f in faults)} |")
    return lines, total_caught == total_counted


def report(faults, baseline):
    lines = ["| id | file | outcome | detail |", "| --- | --- | --- | --- |"]
    for fault in faults:
        lines.append(f"| {fault.id} | {fault.path or fault.file} | {fault.outcome} | {fault.detail} |")
    survivors = [f.id for f in faults if f.outcome == "missed"]
    lines += ["", f"Survivors ({len(survivors)}): " + (", ".join(survivors) or "none"), ""]
    rates, all_caught = kill_rates(faults)
    lines += rates
    for labels, failing in sorted(baseline.items()):
        if failing:
            lines.append(f"\nFailing with no fault applied, left out for labels {labels}: {', '.join(sorted(failing))}")
    others = [f for f in faults if f.outcome in ("not applied", "does not build")]
    if others:
        lines.append(f"\n{len(others)} faults were not tried (not applied, or do not build): fix the campaign.")
    return "\n".join(lines) + "\n", all_caught


def default_campaigns():
    here = SOURCE / "tests/tools"
    return sorted(str(p) for p in list(here.glob("seeded_faults*.txt")) + list(here.glob("seeded_faults*.list")))


def run_in_clones(workers, items, action):
    """Hands the items to the clones, each clone taking the next one when it is free."""
    pending = queue.Queue()
    for item in items:
        pending.put(item)

    def work(scratch):
        while True:
            try:
                item = pending.get_nowait()
            except queue.Empty:
                return
            action(scratch, item)

    threads = [threading.Thread(target=work, args=(w,)) for w in workers]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--campaign", action="append", help="a list of faults (default: every list beside this script)")
    parser.add_argument("--workers", type=int, default=3, help="clones tried at once")
    parser.add_argument("--jobs", type=int, default=max(1, min(8, (os.cpu_count() or 2) // 3)),
                        help="build and ctest -j of each clone")
    parser.add_argument("--timeout", type=int, default=120, help="seconds one test may take")
    parser.add_argument("--only", default="", help="ids, comma-separated")
    parser.add_argument("--report", help="also write the report to this file")
    parser.add_argument("--keep", action="store_true", help="keep the scratch clones")
    parser.add_argument("--clones", help="the folder of the clones, kept and reused (default: a new one in /tmp)")
    parser.add_argument("--check", action="store_true", help="only check that every fault applies, in this tree")
    args = parser.parse_args()

    faults = []
    for campaign in args.campaign or default_campaigns():
        faults += parse_campaign(pathlib.Path(campaign).read_text())
    if len({f.id for f in faults}) != len(faults):
        sys.exit("two faults have the same id")
    if args.only:
        wanted = set(args.only.split(","))
        faults = [f for f in faults if f.id in wanted]
    if args.check:
        checker = Scratch(SOURCE, 0, False, 1)
        checker.dir = SOURCE
        for fault in faults:
            checker.try_fault(fault, 1, 1, {}, dry_run=True)
            if fault.outcome == "not applied":
                print(f"{fault.id}: {fault.detail}")
        print(f"{sum(f.outcome != 'not applied' for f in faults)} of {len(faults)} faults apply, "
              f"{sum(f.outcome == 'equivalent' for f in faults)} marked equivalent")
        return 0 if all(f.outcome != "not applied" for f in faults) else 1

    web = any(f.file.startswith("src/web/") or "serve_site" in f.file for f in faults)
    root = pathlib.Path(args.clones) if args.clones else pathlib.Path(tempfile.mkdtemp(prefix="brelko42-faults-"))
    root.mkdir(parents=True, exist_ok=True)
    # The tests that drop to an unprivileged user run the clone's program: it must be reachable.
    root.chmod(0o755)
    workers = [Scratch(root, i, web, args.jobs) for i in range(max(1, min(args.workers, len(faults))))]
    lock = threading.Lock()
    baseline = {}
    try:
        with concurrent.futures.ThreadPoolExecutor(len(workers)) as pool:
            list(pool.map(lambda w: w.prepare(), workers))

        def check_unchanged(scratch, labels):
            _, failed = scratch.ctest(labels, args.jobs, args.timeout, stop_on_failure=False)
            with lock:
                baseline[labels] = set(failed)
                print(f"unchanged, labels {labels}: " + (", ".join(failed) or "all pass"), flush=True)

        def try_one(scratch, fault):
            scratch.try_fault(fault, args.jobs, args.timeout, baseline)
            with lock:
                print(f"{fault.id}: {fault.outcome} ({fault.seconds:.0f} s) {fault.detail}", flush=True)

        for fault in faults:
            fault.path = locate(workers[0].dir, fault.file)
        run_in_clones(workers, sorted({labels_for(f) for f in faults if not f.equivalent}), check_unchanged)
        run_in_clones(workers, faults, try_one)
    finally:
        if not args.keep and not args.clones:
            shutil.rmtree(root, ignore_errors=True)
    text, all_caught = report(faults, baseline)
    print(text)
    if args.report:
        pathlib.Path(args.report).write_text(text)
    return 0 if all_caught else 1


if __name__ == "__main__":
    sys.exit(main())
