#!/usr/bin/env python3
"""Times csv2kvn-batch against a floor program and two general tools, and writes RESULTS.md.

Every figure is a whole process, started and waited for by kvn_bench_run, which reports its wall
time and its peak resident memory (ru_maxrss) from the kernel's accounting of the finished child. The
commands of a shape run in interleaved rounds (A B C D, B C D A, ...) so a drift of the machine's
speed touches all of them alike; one warm-up round is not counted; medians are reported.

Run it through scripts/bench, which builds the programs first.
"""

import argparse
import datetime
import os
import statistics
import subprocess
import sys
from dataclasses import dataclass, field

# Shapes: name, lines, columns, longest field in bytes.
SHAPES = [
    ("small", 1000, 10, 12),
    ("typical", 32000, 20, 12),
    ("maximum", 32000, 100, 127),
]
GROWTH_FACTORS = [1, 2, 4, 8]  # times the typical shape's line count

# The targets on the maximum shape.
FLOOR_RATIO_TARGET = 1.5
MILLER_TARGET = 10.0
COLUMN_TARGET = 25.0
RSS_SLACK_MIB = 16.0


@dataclass
class Command:
    name: str
    argv: list
    stdin: str = None  # path, or None
    stdout: str = None  # path that receives the output, or None for no output
    runs: int = 5
    warmup: bool = True  # the general tools run for seconds: their first run counts
    walls: list = field(default_factory=list)
    rss_kib: list = field(default_factory=list)


def run_once(runner, command, env):
    """Runs one command through the runner: (wall seconds, peak RSS in KiB)."""
    result = subprocess.run([runner, command.stdin or "-", command.stdout or "-"] + command.argv,
                            env=env, capture_output=True, text=True, check=True)
    # What the run wrote goes to the disk before the next one starts, untimed: otherwise the
    # gigabytes that column writes would still be flushing while the next command runs.
    os.sync()
    # The general tools' output is only counted, and deleted at once: gigabytes of it left in
    # the page cache would make the next command's memory slower to get.
    if command.stdout:
        os.remove(command.stdout)
    wall, rss_kib, code = result.stdout.split()
    if int(code) != 0:
        sys.exit(f"bench: {' '.join(command.argv)} failed ({code}): {result.stderr}")
    return float(wall), int(rss_kib)


def run_interleaved(runner, commands, env):
    """Runs the commands in rotating order until each has its count of runs."""
    for command in commands:
        if command.warmup:
            run_once(runner, command, env)
    round_number = 0
    while any(len(c.walls) < c.runs for c in commands):
        rotation = round_number % len(commands)
        for command in commands[rotation:] + commands[:rotation]:
            if len(command.walls) < command.runs:
                wall, rss = run_once(runner, command, env)
                command.walls.append(wall)
                command.rss_kib.append(rss)
        round_number += 1


def median(values):
    return statistics.median(values)


def mib(kib):
    return kib / 1024.0


def generate(programs, work, name, lines, columns, width):
    path = os.path.join(work, f"{name}.csv")
    subprocess.run([programs["generate"], str(lines), str(columns), str(width), path], check=True)
    return path


def export_size(path):
    return os.path.getsize(path)


def bench_shape(programs, work, env, name, lines, columns, width, runs, peer_runs):
    source = generate(programs, work, name, lines, columns, width)
    export = os.path.join(work, f"{name}.kvn")
    subprocess.run([programs["batch"], source, export], check=True, env=env)
    size = export_size(export)
    commands = [
        Command("csv2kvn-batch", [programs["batch"], source, export], runs=runs),
        Command("floor", [programs["floor"], source, os.path.join(work, f"{name}.floor"), str(size)],
                runs=runs),
        Command("column -t", ["column", "-t", "-s,"], stdin=source,
                stdout=os.path.join(work, f"{name}.column"), runs=peer_runs, warmup=False),
        Command("mlr", ["mlr", "--icsv", "--opprint", "--implicit-csv-header", "cat", source],
                stdout=os.path.join(work, f"{name}.mlr"), runs=peer_runs, warmup=False),
    ]
    print(f"bench: {name}: {lines} lines x {columns} columns, {os.path.getsize(source)} bytes in, "
          f"{size} bytes out", flush=True)
    run_interleaved(programs["run"], commands, env)
    result = {
        "name": name, "lines": lines, "columns": columns, "width": width,
        "input": os.path.getsize(source), "output": size,
        "commands": {c.name: c for c in commands},
    }
    for leftover in [export, commands[1].argv[2]] + [c.stdout for c in commands if c.stdout]:
        if os.path.exists(leftover):
            os.remove(leftover)
    return result


def bench_growth(programs, work, env, runs):
    rows = []
    for factor in GROWTH_FACTORS:
        lines = SHAPES[1][1] * factor
        name = f"growth{factor}"
        source = generate(programs, work, name, lines, SHAPES[1][2], SHAPES[1][3])
        export = os.path.join(work, f"{name}.kvn")
        subprocess.run([programs["lifted"], source, export], check=True, env=env)
        size = export_size(export)
        commands = [
            Command("csv2kvn", [programs["lifted"], source, export], runs=runs),
            Command("floor", [programs["floor"], source, os.path.join(work, f"{name}.floor"),
                              str(size)], runs=runs),
        ]
        print(f"bench: growth x{factor}: {lines} lines, {size} bytes out", flush=True)
        run_interleaved(programs["run"], commands, env)
        rows.append({"factor": factor, "lines": lines, "input": os.path.getsize(source),
                     "output": size, "commands": {c.name: c for c in commands}})
        for path in (source, export, os.path.join(work, f"{name}.floor")):
            if os.path.exists(path):
                os.remove(path)
    return rows


def verdict(met, kvn=None, needed=None):
    """"met", or by how much csv2kvn-batch's median time misses the time the target allows."""
    if met:
        return "met"
    if kvn is None:
        return "**missed**"
    return (f"**missed**: csv2kvn-batch would need {needed:.3f} s, "
            f"{100 * (1 - needed / kvn):.0f} % less time")


def write_results(path, shapes, growth, args):
    now = datetime.datetime.now(datetime.timezone.utc)
    lines = [
        "# Benchmark results",
        "",
        f"Written by `scripts/bench` on {now:%Y-%m-%d %H:%M} UTC, on a machine with "
        f"{os.cpu_count()} cores ({platform_text()}).",
        "",
        "Every figure is a whole process: wall time from start to exit and peak resident memory",
        "(RSS) from the kernel's accounting of the finished process. The commands of a shape run",
        "in interleaved rounds; the figures are medians of "
        f"{args.runs} runs for csv2kvn-batch and the floor, after one warm-up run each, and of",
        f"{args.peer_runs} runs for the general tools, which take seconds and run no warm-up.",
        "",
        "- **floor**: `kvn_bench_floor`, ours: reads the CSV file whole and writes as many bytes as",
        "  the export file has, through the same file operations (temporary file, then moved over",
        "  the last one), and does nothing else: the least this job costs on this machine.",
        "- **column -t**: `column -t -s,` (util-linux), input on stdin.",
        "- **mlr**: `mlr --icsv --opprint --implicit-csv-header cat` (Miller).",
        "",
        "csv2kvn-batch and the floor write over their export file of the run before, as a",
        "conversion replaces the export file of the last one; the general tools write to a new",
        "file that their stdout is redirected to, deleted after the run. All run with `LC_ALL=C`.",
        "Between two runs the driver waits, untimed, until everything written has reached the disk",
        "(`sync`).",
        "",
        "## Shapes",
        "",
        "| shape | lines x columns, longest field | CSV bytes | export bytes | csv2kvn-batch | floor | column -t | mlr | csv2kvn / floor | column / csv2kvn | mlr / csv2kvn |",
        "|---|---|---|---|---|---|---|---|---|---|---|",
    ]
    for s in shapes:
        c = s["commands"]
        kvn = median(c["csv2kvn-batch"].walls)
        floor = median(c["floor"].walls)
        col = median(c["column -t"].walls)
        mlr = median(c["mlr"].walls)
        lines.append(
            f"| {s['name']} | {s['lines']} x {s['columns']}, {s['width']} B | {s['input']:,} | "
            f"{s['output']:,} | {kvn:.3f} s | {floor:.3f} s | {col:.2f} s | {mlr:.2f} s | "
            f"{kvn / floor:.2f} | {col / kvn:.1f} | {mlr / kvn:.1f} |")
    lines += [
        "",
        "Peak RSS, MiB (median):",
        "",
        "| shape | CSV MiB | csv2kvn-batch | floor | column -t | mlr |",
        "|---|---|---|---|---|---|",
    ]
    for s in shapes:
        c = s["commands"]
        lines.append(f"| {s['name']} | {mib(s['input'] / 1024):.1f} | " + " | ".join(
            f"{mib(median(c[n].rss_kib)):.1f}" for n in ("csv2kvn-batch", "floor", "column -t", "mlr"))
            + " |")

    m = shapes[-1]
    c = m["commands"]
    kvn = median(c["csv2kvn-batch"].walls)
    floor_ratio = kvn / median(c["floor"].walls)
    mlr_ratio = median(c["mlr"].walls) / kvn
    col_ratio = median(c["column -t"].walls) / kvn
    rss = mib(median(c["csv2kvn-batch"].rss_kib))
    rss_limit = mib(m["input"] / 1024) + RSS_SLACK_MIB
    lines += [
        "",
        "## Targets, on the maximum shape",
        "",
        "| target | this run | verdict |",
        "|---|---|---|",
        f"| csv2kvn-batch within {FLOOR_RATIO_TARGET}x of the floor | {floor_ratio:.2f}x | "
        f"{verdict(floor_ratio <= FLOOR_RATIO_TARGET, kvn, median(c['floor'].walls) * FLOOR_RATIO_TARGET)} |",
        f"| at least {MILLER_TARGET:.0f}x faster than mlr | {mlr_ratio:.1f}x | "
        f"{verdict(mlr_ratio >= MILLER_TARGET, kvn, median(c['mlr'].walls) / MILLER_TARGET)} |",
        f"| at least {COLUMN_TARGET:.0f}x faster than column -t | {col_ratio:.1f}x | "
        f"{verdict(col_ratio >= COLUMN_TARGET, kvn, median(c['column -t'].walls) / COLUMN_TARGET)} |",
        f"| peak RSS at most the input plus {RSS_SLACK_MIB:.0f} MiB ({rss_limit:.1f} MiB) | "
        f"{rss:.1f} MiB | {verdict(rss <= rss_limit)} |",
    ]

    if growth:
        lines += [
            "",
            "## Cost as the work grows",
            "",
            "The typical shape (20 columns, fields up to 12 bytes) at 1, 2, 4 and 8 times its line",
            "count. Beyond 32000 lines the model refuses the file, so these rows use",
            "`kvn_bench_batch_lifted`: csv2kvn-batch built from the same sources with the line limit",
            "lifted (only the benchmark builds it; see bench/CMakeLists.txt).",
            "",
            "| lines | CSV bytes | export bytes | csv2kvn | floor | csv2kvn / floor | csv2kvn ns per export byte |",
            "|---|---|---|---|---|---|---|",
        ]
        for row in growth:
            kvn = median(row["commands"]["csv2kvn"].walls)
            floor = median(row["commands"]["floor"].walls)
            lines.append(f"| {row['lines']} | {row['input']:,} | {row['output']:,} | {kvn:.3f} s | "
                         f"{floor:.3f} s | {kvn / floor:.2f} | {kvn * 1e9 / row['output']:.2f} |")
    notes = args.notes.read() if args.notes else ""
    if notes:
        lines += ["", notes.rstrip()]
    with open(path, "w", encoding="utf-8") as out:
        out.write("\n".join(lines) + "\n")


def platform_text():
    try:
        with open("/proc/cpuinfo", encoding="utf-8") as info:
            for line in info:
                if line.startswith("model name"):
                    return line.split(":", 1)[1].strip() + ", Linux"
    except OSError:
        pass
    return sys.platform


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", required=True, help="build folder with the bench programs")
    parser.add_argument("--work", required=True, help="folder for the generated files")
    parser.add_argument("--results", required=True, help="RESULTS.md to write")
    parser.add_argument("--runs", type=int, default=7, help="runs of csv2kvn-batch and the floor")
    parser.add_argument("--peer-runs", type=int, default=3, help="runs of column and mlr")
    parser.add_argument("--notes", type=argparse.FileType("r", encoding="utf-8"),
                        help="a text appended to RESULTS.md")
    parser.add_argument("--shapes", default="small,typical,maximum,growth",
                        help="which parts to run, comma-separated")
    args = parser.parse_args()

    programs = {
        "batch": os.path.join(args.build, "csv2kvn-batch"),
        "floor": os.path.join(args.build, "kvn_bench_floor"),
        "generate": os.path.join(args.build, "kvn_bench_generate"),
        "lifted": os.path.join(args.build, "kvn_bench_batch_lifted"),
        "run": os.path.join(args.build, "kvn_bench_run"),
    }
    os.makedirs(args.work, exist_ok=True)
    env = dict(os.environ, LC_ALL="C")
    wanted = args.shapes.split(",")

    shapes = [bench_shape(programs, args.work, env, *shape, args.runs, args.peer_runs)
              for shape in SHAPES if shape[0] in wanted]
    growth = bench_growth(programs, args.work, env, args.runs) if "growth" in wanted else []
    if [s["name"] for s in shapes] == [s[0] for s in SHAPES]:
        write_results(args.results, shapes, growth, args)
        print(f"bench: wrote {args.results}")
    for s in shapes:
        c = s["commands"]
        kvn = median(c["csv2kvn-batch"].walls)
        print(f"bench: {s['name']}: csv2kvn {kvn:.3f} s, floor x{kvn / median(c['floor'].walls):.2f}, "
              f"column /{median(c['column -t'].walls) / kvn:.1f}, mlr /{median(c['mlr'].walls) / kvn:.1f}, "
              f"RSS {mib(median(c['csv2kvn-batch'].rss_kib)):.1f} MiB of input "
              f"{mib(s['input'] / 1024):.1f} MiB")


if __name__ == "__main__":
    main()
