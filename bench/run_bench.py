#!/usr/bin/env python3
"""Times csv2kvn-batch against two floors and two general tools, and writes RESULTS.md.

Every figure is a whole process, started and waited for by kvn_bench_run, which reports its wall
time, its peak resident memory (ru_maxrss) and its processor time from the kernel's accounting of
the finished child. The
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

# The targets, against the plain floor with syncs.
FLOOR_RATIO_TARGETS = {"typical": 1.3, "maximum": 1.15}
MILLER_TARGET = 10.0
COLUMN_TARGET = 25.0
RSS_SLACK_MIB = 16.0
CHECK_RATIO_TARGET = 1.5  # kvn check of the maximum export against cat FILE >/dev/null
GROWTH_FLATNESS = 1.1  # ns per export byte at the largest size at most this times the smallest's

# The timed commands of a shape: the converter and the floors, each with and without syncs.
SYNCED = ["csv2kvn-batch", "plain floor", "replacement floor"]
UNSYNCED = [name + ", no syncs" for name in SYNCED]
PEERS = ["column -t", "mlr"]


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
    cpu: list = field(default_factory=list)  # user + system seconds


def run_once(runner, command, env):
    """Runs one command through the runner: (wall seconds, peak RSS in KiB, processor seconds)."""
    result = subprocess.run([runner, command.stdin or "-", command.stdout or "-"] + command.argv,
                            env=env, capture_output=True, text=True, check=True)
    # What the run wrote goes to the disk before the next one starts, untimed: otherwise the
    # gigabytes that column writes would still be flushing while the next command runs.
    os.sync()
    # The general tools' output is only counted, and deleted at once: gigabytes of it left in
    # the page cache would make the next command's memory slower to get.
    if command.stdout:
        os.remove(command.stdout)
    wall, rss_kib, code, user, system = result.stdout.split()
    if int(code) != 0:
        sys.exit(f"bench: {' '.join(command.argv)} failed ({code}): {result.stderr}")
    return float(wall), int(rss_kib), float(user) + float(system)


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
                wall, rss, cpu = run_once(runner, command, env)
                command.walls.append(wall)
                command.rss_kib.append(rss)
                command.cpu.append(cpu)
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


def conversion_commands(programs, work, name, source, export, size, runs, batch, unsynced):
    """The converter and the two floors, each with and without syncs."""
    floor = [programs["floor"]]
    plain, replacement = os.path.join(work, f"{name}.plain"), os.path.join(work, f"{name}.floor")
    # The plain floor writes over an earlier file, as the converter does.
    with open(plain, "wb") as earlier:
        earlier.truncate(size)
    return [
        Command(SYNCED[0], [batch, source, export], runs=runs),
        Command(SYNCED[1], floor + ["--in-place", source, plain, str(size)], runs=runs),
        Command(SYNCED[2], floor + [source, replacement, str(size)], runs=runs),
        Command(UNSYNCED[0], [unsynced, source, export], runs=runs),
        Command(UNSYNCED[1], floor + ["--in-place", "--no-sync", source, plain, str(size)],
                runs=runs),
        Command(UNSYNCED[2], floor + ["--no-sync", source, replacement, str(size)], runs=runs),
    ], [plain, replacement]


def bench_shape(programs, work, env, name, lines, columns, width, runs, peer_runs):
    source = generate(programs, work, name, lines, columns, width)
    export = os.path.join(work, f"{name}.kvn")
    subprocess.run([programs["batch"], source, export], check=True, env=env)
    size = export_size(export)
    commands, floor_files = conversion_commands(programs, work, name, source, export, size, runs,
                                                programs["batch"], programs["unsynced"])
    if peer_runs > 0:
        commands += [
            Command("column -t", ["column", "-t", "-s,"], stdin=source,
                    stdout=os.path.join(work, f"{name}.column"), runs=peer_runs, warmup=False),
            Command("mlr", ["mlr", "--icsv", "--opprint", "--implicit-csv-header", "cat", source],
                    stdout=os.path.join(work, f"{name}.mlr"), runs=peer_runs, warmup=False),
        ]
    print(f"bench: {name}: {lines} lines x {columns} columns, {os.path.getsize(source)} bytes in, "
          f"{size} bytes out", flush=True)
    run_interleaved(programs["run"], commands, env)
    # Reading the export back: kvn check against the least a reader of the file does.
    readers = [Command("kvn check", [programs["kvn"], "check", export], runs=runs),
               Command("cat", ["cat", export], runs=runs)]
    run_interleaved(programs["run"], readers, env)
    result = {
        "name": name, "lines": lines, "columns": columns, "width": width,
        "input": os.path.getsize(source), "output": size,
        "commands": {c.name: c for c in commands + readers},
    }
    for leftover in [source, export] + floor_files + [c.stdout for c in commands if c.stdout]:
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
        commands, floor_files = conversion_commands(programs, work, name, source, export, size,
                                                    runs, programs["lifted"],
                                                    programs["lifted unsynced"])
        commands = [c for c in commands if "replacement" not in c.name]
        print(f"bench: growth x{factor}: {lines} lines, {size} bytes out", flush=True)
        run_interleaved(programs["run"], commands, env)
        rows.append({"factor": factor, "lines": lines, "input": os.path.getsize(source),
                     "output": size, "commands": {c.name: c for c in commands}})
        for path in [source, export] + floor_files:
            if os.path.exists(path):
                os.remove(path)
    return rows


def verdict(met, kvn=None, needed=None, what="csv2kvn-batch"):
    """"met", or by how much the median time misses the time the target allows."""
    if met:
        return "met"
    if kvn is None:
        return "**missed**"
    return (f"**missed**: {what} would need {needed:.3f} s, "
            f"{100 * (1 - needed / kvn):.0f} % less time")


def wall(s, name):
    return median(s["commands"][name].walls)


def write_results(path, shapes, growth, args):
    now = datetime.datetime.now(datetime.timezone.utc)
    peers = args.peer_runs > 0
    lines = [
        "# Benchmark results",
        "",
        f"Written by `scripts/bench` on {now:%Y-%m-%d %H:%M} UTC, on a machine with "
        f"{os.cpu_count()} cores ({platform_text()}).",
        "",
        "Every figure is a whole process: wall time from start to exit, processor time (user and",
        "system, all threads) and peak resident memory (RSS) from the kernel's accounting of the",
        "finished process. The commands of a shape run in interleaved rounds; the figures are",
        f"medians of {args.runs} runs for csv2kvn-batch and the floors, after one warm-up run each,",
        f"and of {args.peer_runs} runs for the general tools, which take seconds and run no warm-up.",
        "",
        "- **csv2kvn-batch**: the shipped program. **csv2kvn-batch, no syncs**:",
        "  `kvn_bench_batch_unsynced`, the same sources with the file system's two syncs made",
        "  no-ops (bench/unsynced_file_system.cc; only the benchmark builds it).",
        "- **plain floor**: `kvn_bench_floor --in-place`, ours: reads the CSV file whole as the",
        "  converter does (mapped) and writes as many bytes as the export file has from one reused",
        "  1 MiB buffer over the earlier file, opened with `O_TRUNC`, as a program that writes its",
        "  export in place does; nothing else. The least this job costs on this machine.",
        "- **replacement floor**: `kvn_bench_floor`: the same, through the converter's file",
        "  operations (a temporary file beside the export, then moved over it): the plain floor",
        "  plus the cost of the atomic replacement.",
        "- Both floors sync as the converter does (the data before the move, the folder after it);",
        "  their **no syncs** rows leave both syncs out.",
        "- **column -t**: `column -t -s,` (util-linux), input on stdin.",
        "- **mlr**: `mlr --icsv --opprint --implicit-csv-header cat` (Miller).",
        "",
        "csv2kvn-batch and the floors write over their export file of the run before, as a",
        "conversion replaces the export file of the last one; the general tools write to a new",
        "file that their stdout is redirected to, deleted after the run. All run with `LC_ALL=C`.",
        "Between two runs the driver waits, untimed, until everything written has reached the disk",
        "(`sync`).",
        "",
        "## Shapes, with syncs",
        "",
        "| shape | lines x columns, longest field | CSV bytes | export bytes | csv2kvn-batch | plain floor | replacement floor | column -t | mlr | csv2kvn / plain floor | replacement / plain floor | column / csv2kvn | mlr / csv2kvn |",
        "|---|---|---|---|---|---|---|---|---|---|---|---|---|",
    ]
    def peer(s, name, scale=1.0, digits=2):
        return f"{wall(s, name) * scale:.{digits}f}" if peers else "-"
    for s in shapes:
        kvn, plain, repl = (wall(s, n) for n in SYNCED)
        col = f"{wall(s, 'column -t') / kvn:.1f}" if peers else "-"
        mlr = f"{wall(s, 'mlr') / kvn:.1f}" if peers else "-"
        lines.append(
            f"| {s['name']} | {s['lines']} x {s['columns']}, {s['width']} B | {s['input']:,} | "
            f"{s['output']:,} | {kvn:.3f} s | {plain:.3f} s | {repl:.3f} s | "
            f"{peer(s, 'column -t')} s | {peer(s, 'mlr')} s | {kvn / plain:.2f} | "
            f"{repl / plain:.2f} | {col} | {mlr} |")
    lines += [
        "",
        "## Shapes, without syncs",
        "",
        "The same programs with both syncs left out; the last columns are what the syncs add to",
        "each (its time with syncs less its time without).",
        "",
        "| shape | csv2kvn-batch | plain floor | replacement floor | csv2kvn / plain floor | replacement / plain floor | syncs: csv2kvn | syncs: plain floor | syncs: replacement floor |",
        "|---|---|---|---|---|---|---|---|---|",
    ]
    for s in shapes:
        kvn, plain, repl = (wall(s, n) for n in UNSYNCED)
        synced = [wall(s, n) for n in SYNCED]
        lines.append(
            f"| {s['name']} | {kvn:.3f} s | {plain:.3f} s | {repl:.3f} s | {kvn / plain:.2f} | "
            f"{repl / plain:.2f} | {synced[0] - kvn:+.3f} s | {synced[1] - plain:+.3f} s | "
            f"{synced[2] - repl:+.3f} s |")
    lines += [
        "",
        "Processor time, user and system, seconds (median):",
        "",
        "| shape | " + " | ".join(SYNCED + UNSYNCED) + " |",
        "|---|" + "---|" * len(SYNCED + UNSYNCED),
    ]
    for s in shapes:
        lines.append(f"| {s['name']} | " + " | ".join(
            f"{median(s['commands'][n].cpu):.3f}" for n in SYNCED + UNSYNCED) + " |")
    lines += [
        "",
        "Peak RSS, MiB (median):",
        "",
        "| shape | CSV MiB | csv2kvn-batch | plain floor | replacement floor | column -t | mlr |",
        "|---|---|---|---|---|---|---|",
    ]
    for s in shapes:
        c = s["commands"]
        lines.append(f"| {s['name']} | {mib(s['input'] / 1024):.1f} | " + " | ".join(
            f"{mib(median(c[n].rss_kib)):.1f}" if n in c else "-" for n in SYNCED + PEERS) + " |")
    lines += [
        "",
        "Reading the export back: `kvn check FILE` against `cat FILE >/dev/null` (median wall",
        "time, peak RSS):",
        "",
        "| shape | export bytes | kvn check | cat | kvn check / cat | kvn check RSS |",
        "|---|---|---|---|---|---|",
    ]
    for s in shapes:
        check, cat = wall(s, "kvn check"), wall(s, "cat")
        rss = mib(median(s["commands"]["kvn check"].rss_kib))
        lines.append(f"| {s['name']} | {s['output']:,} | {check:.3f} s | {cat:.3f} s | "
                     f"{check / cat:.2f} | {rss:.1f} MiB |")

    by_name = {s["name"]: s for s in shapes}
    lines += [
        "",
        "## Targets",
        "",
        "Against the plain floor with syncs, as the shipped program syncs.",
        "",
        "| target | this run | verdict |",
        "|---|---|---|",
    ]
    for name, target in FLOOR_RATIO_TARGETS.items():
        s = by_name[name]
        kvn, plain = wall(s, SYNCED[0]), wall(s, SYNCED[1])
        lines.append(f"| {name}: csv2kvn-batch within {target}x of the plain floor | "
                     f"{kvn / plain:.2f}x | {verdict(kvn / plain <= target, kvn, plain * target)} |")
    for name in FLOOR_RATIO_TARGETS:
        s = by_name[name]
        kvn = wall(s, SYNCED[0])
        if peers:
            mlr = wall(s, "mlr")
            lines.append(f"| {name}: at least {MILLER_TARGET:.0f}x faster than mlr | "
                         f"{mlr / kvn:.1f}x | "
                         f"{verdict(mlr / kvn >= MILLER_TARGET, kvn, mlr / MILLER_TARGET)} |")
    if peers:
        s = by_name["maximum"]
        kvn, col = wall(s, SYNCED[0]), wall(s, "column -t")
        lines.append(f"| maximum: at least {COLUMN_TARGET:.0f}x faster than column -t | "
                     f"{col / kvn:.1f}x | "
                     f"{verdict(col / kvn >= COLUMN_TARGET, kvn, col / COLUMN_TARGET)} |")
    for name in FLOOR_RATIO_TARGETS:
        s = by_name[name]
        rss = mib(median(s["commands"][SYNCED[0]].rss_kib))
        limit = mib(s["input"] / 1024) + RSS_SLACK_MIB
        lines.append(f"| {name}: peak RSS at most the input plus {RSS_SLACK_MIB:.0f} MiB "
                     f"({limit:.1f} MiB) | {rss:.1f} MiB | {verdict(rss <= limit)} |")
    s = by_name["maximum"]
    check, cat = wall(s, "kvn check"), wall(s, "cat")
    lines.append(f"| maximum: kvn check within {CHECK_RATIO_TARGET}x of cat | {check / cat:.2f}x | "
                 f"{verdict(check / cat <= CHECK_RATIO_TARGET, check, cat * CHECK_RATIO_TARGET, 'kvn check')} |")
    if growth:
        per_byte = [wall(r, SYNCED[0]) / r["output"] for r in growth]
        ratio = per_byte[-1] / per_byte[0]
        lines.append(f"| cost per export byte flat as the work grows: {GROWTH_FACTORS[-1]}x the "
                     f"lines at most {GROWTH_FLATNESS}x the cost per byte of 1x | {ratio:.2f}x | "
                     f"{verdict(ratio <= GROWTH_FLATNESS)} |")

    if growth:
        lines += [
            "",
            "## Cost as the work grows",
            "",
            "The typical shape (20 columns, fields up to 12 bytes) at 1, 2, 4 and 8 times its line",
            "count. Beyond 32000 lines the model refuses the file, so these rows use",
            "`kvn_bench_batch_lifted` (and `kvn_bench_batch_lifted_unsynced`): csv2kvn-batch built",
            "from the same sources with the line limit lifted (only the benchmark builds them; see",
            "bench/CMakeLists.txt).",
            "",
            "| lines | CSV bytes | export bytes | csv2kvn | plain floor | csv2kvn / plain floor | csv2kvn ns per export byte | csv2kvn, no syncs | plain floor, no syncs | ratio, no syncs | ns per export byte, no syncs |",
            "|---|---|---|---|---|---|---|---|---|---|---|",
        ]
        for row in growth:
            kvn, plain = wall(row, SYNCED[0]), wall(row, SYNCED[1])
            kvn_u, plain_u = wall(row, UNSYNCED[0]), wall(row, UNSYNCED[1])
            lines.append(f"| {row['lines']} | {row['input']:,} | {row['output']:,} | {kvn:.3f} s | "
                         f"{plain:.3f} s | {kvn / plain:.2f} | {kvn * 1e9 / row['output']:.2f} | "
                         f"{kvn_u:.3f} s | {plain_u:.3f} s | {kvn_u / plain_u:.2f} | "
                         f"{kvn_u * 1e9 / row['output']:.2f} |")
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
    parser.add_argument("--peer-runs", type=int, default=3,
                        help="runs of column and mlr; 0 leaves them out")
    parser.add_argument("--notes", type=argparse.FileType("r", encoding="utf-8"),
                        help="a text appended to RESULTS.md")
    parser.add_argument("--shapes", default="small,typical,maximum,growth",
                        help="which parts to run, comma-separated")
    args = parser.parse_args()

    programs = {
        "batch": os.path.join(args.build, "csv2kvn-batch"),
        "floor": os.path.join(args.build, "kvn_bench_floor"),
        "generate": os.path.join(args.build, "kvn_bench_generate"),
        "unsynced": os.path.join(args.build, "kvn_bench_batch_unsynced"),
        "lifted": os.path.join(args.build, "kvn_bench_batch_lifted"),
        "lifted unsynced": os.path.join(args.build, "kvn_bench_batch_lifted_unsynced"),
        "kvn": os.path.join(args.build, "kvn"),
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
        kvn, kvn_u = wall(s, SYNCED[0]), wall(s, UNSYNCED[0])
        text = (f"bench: {s['name']}: csv2kvn {kvn:.3f} s (no syncs {kvn_u:.3f} s), "
                f"plain floor x{kvn / wall(s, SYNCED[1]):.2f} (no syncs x{kvn_u / wall(s, UNSYNCED[1]):.2f}), "
                f"replacement floor / plain {wall(s, SYNCED[2]) / wall(s, SYNCED[1]):.2f}, "
                f"cpu {median(c[SYNCED[0]].cpu):.3f} s against {median(c[SYNCED[1]].cpu):.3f} s, "
                f"RSS {mib(median(c[SYNCED[0]].rss_kib)):.1f} MiB of input "
                f"{mib(s['input'] / 1024):.1f} MiB, kvn check / cat "
                f"{wall(s, 'kvn check') / wall(s, 'cat'):.2f}")
        if "mlr" in c:
            text += f", column /{wall(s, 'column -t') / kvn:.1f}, mlr /{wall(s, 'mlr') / kvn:.1f}"
        print(text)
    for row in growth:
        kvn, kvn_u = wall(row, SYNCED[0]), wall(row, UNSYNCED[0])
        print(f"bench: growth x{row['factor']}: {kvn * 1e9 / row['output']:.2f} ns/B "
              f"(no syncs {kvn_u * 1e9 / row['output']:.2f}), plain floor x{kvn / wall(row, SYNCED[1]):.2f} "
              f"(no syncs x{kvn_u / wall(row, UNSYNCED[1]):.2f})")


if __name__ == "__main__":
    main()
