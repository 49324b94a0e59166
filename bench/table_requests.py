#!/usr/bin/env python3
"""The program zeko itself showing the day, month or year table: the processor time
of each request, from the window message a table window posts to the table painted,
as the whole process takes it (the evaluation, the grids, the progress box, and
under X also the X server's share that the program's own threads do).

    bench/table_requests.py [--table day|month|year] [--requests N] [--build DIR ...]

The program folder holds two years (2024, 2025) of quarter-hour records of four
inputs. Each request is posted through the test automation, a step on from the one
before as "Další" does; the time the process takes while it only waits (the test
automation looks at its script every 50 ms) is measured first and taken off. Several
--build folders are measured in turn, request by request, so that a busy machine
weighs on all of them alike. Under a display (DISPLAY set) the program runs on it,
otherwise offscreen.
"""
import argparse
import datetime
import os
import shutil
import statistics
import struct
import subprocess
import sys
import tempfile
import time

from processor_time import processor_seconds

MESSAGES = {"day": (1426, 1431), "month": (1427, 1429), "year": (1428, 1430)}  # show, open
SETTLE = 0.4  # seconds a request is given before its time is read


def record(at, index, n):
    """A stored record of 100 bytes (core/RegulatorRecord.h) whose inputs count n."""
    counts = (n % 500, n % 500 // 2, 7, n % 50)
    return (bytes([at.second, at.minute, at.hour, at.day, at.month, at.year % 100])
            + struct.pack("<IH4H4f3IH", index, 0, *counts, 2.5, 2.5, 2.5, 1.0, 0, 0, 0, 0) + b"\xff" * 50)


def write_archive(folder, first_year, years):
    at = datetime.datetime(first_year, 1, 1)
    end = datetime.datetime(first_year + years, 1, 1)
    files = {}
    index = 0
    while at < end:
        files.setdefault((at.year, at.month), []).append(record(at, index % 75325, index))
        index += 1
        at += datetime.timedelta(minutes=15)
    for (year, month), records in files.items():
        path = os.path.join(folder, f"ROK{year:04d}")
        os.makedirs(path, exist_ok=True)
        with open(os.path.join(path, f"Mesic{month:02d}.zek"), "wb") as f:
            f.write(b"".join(records))


def day_number(date):
    return (date - datetime.date(1899, 12, 30)).days


def request_dates(table, n):
    first = datetime.date(2024, 3, 1)
    if table == "day":
        return [first + datetime.timedelta(days=i) for i in range(n)]
    dates = []
    for i in range(n):
        m = 2 + i % (9 if table == "year" else 22)
        dates.append(datetime.date(2024 + m // 12, m % 12 + 1, 1))
    return dates


class Program:
    def __init__(self, build, work, name, env):
        self.folder = os.path.join(work, name)
        os.makedirs(self.folder)
        for entry in os.listdir(os.path.join(work, "archive")):
            shutil.copytree(os.path.join(work, "archive", entry), os.path.join(self.folder, entry))
        self.log = os.path.join(self.folder, "zeko.log")
        self.script = os.path.join(self.folder, "zeko.script")
        open(self.script, "w").close()
        env = dict(env, ZEKO_PROGRAM_DIR=self.folder + "/", ZEKO_TEST_LOG=self.log, ZEKO_TEST_SCRIPT=self.script)
        for n in range(1, 9):
            env[f"ZEKO_COM{n}"] = os.path.join(self.folder, "no-port")
        self.process = subprocess.Popen([os.path.join(build, "app/zeko")], env=env, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)

    def command(self, line):
        with open(self.script, "a") as f:
            f.write(line + "\n")

    def commands_run(self):
        try:
            with open(self.log, encoding="utf-8", errors="replace") as f:
                return sum(1 for line in f if line.startswith("Command "))
        except FileNotFoundError:
            return 0

    def wait_for_commands(self, n, timeout=60):
        deadline = time.time() + timeout
        while self.commands_run() < n:
            if time.time() > deadline:
                sys.exit(f"{self.folder}: the program did not run its commands")
            time.sleep(0.02)

    def close(self):
        self.command("close")
        try:
            self.process.wait(30)
        except subprocess.TimeoutExpired:
            self.process.kill()


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser()
    parser.add_argument("--table", choices=MESSAGES, default="year")
    parser.add_argument("--requests", type=int, default=10)
    parser.add_argument("--idle", type=float, default=5.0, help="seconds of waiting measured first")
    parser.add_argument("--build", action="append", default=[])
    args = parser.parse_args()
    builds = args.build or [os.environ.get("ZEKO_BUILD_DIR", os.path.join(root, "build"))]

    env = dict(os.environ)
    env.setdefault("QT_QPA_PLATFORM", "xcb" if os.environ.get("DISPLAY") else "offscreen")
    show, open_window = MESSAGES[args.table]
    dates = request_dates(args.table, args.requests + 1)
    work = tempfile.mkdtemp(prefix="zeko-tables-")
    programs = []
    try:
        write_archive(os.path.join(work, "archive"), 2024, 2)
        programs = [Program(build, work, f"p{i}", env) for i, build in enumerate(builds)]
        for p in programs:
            # Whatever the start asks (no port), then the table window with its first
            # request, which also lays the window out.
            time.sleep(3)
            p.command(f"post {open_window} {day_number(dates[0])} 0")
            p.wait_for_commands(1)
        time.sleep(2)
        idle = []
        for p in programs:
            cpu, wall = processor_seconds(p.process.pid), time.time()
            time.sleep(args.idle)
            idle.append((processor_seconds(p.process.pid) - cpu) / (time.time() - wall))
        costs = [[] for _ in programs]
        for i, date in enumerate(dates[1:]):
            for k, p in enumerate(programs):
                cpu, wall = processor_seconds(p.process.pid), time.time()
                p.command(f"post {show} {day_number(date)} 0")
                p.wait_for_commands(2 + i)
                time.sleep(SETTLE)
                used = processor_seconds(p.process.pid) - cpu - idle[k] * (time.time() - wall)
                costs[k].append(used * 1000)
        for k, build in enumerate(builds):
            c = sorted(costs[k])
            print(f"{build}: {args.table} table, {len(c)} requests: median {statistics.median(c):.1f} ms "
                  f"({c[0]:.1f}-{c[-1]:.1f}), waiting {idle[k] * 100:.2f} % of a core, {env['QT_QPA_PLATFORM']}")
    finally:
        for p in programs:
            p.close()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
