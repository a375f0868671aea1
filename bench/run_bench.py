#!/usr/bin/env python3
"""Times csv2kvn-batch against the durable floor and two general tools, and writes RESULTS.md.

Every figure is a whole process, started and waited for by kvn_bench_run, which reports its wall
time, its peak resident memory (ru_maxrss) and its processor time from the kernel's accounting of
the finished child. Each shape's commands run at one core, two cores (`taskset -c`) and all
cores, all of them in the same interleaved rounds (A B C D, B C D A, ...), so that a drift of the
machine's speed touches all alike and every ratio compares figures of one run; one warm-up round
is not counted; medians are reported.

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

# The targets, against the durable floor, by core count.
FLOOR_RATIO_TARGETS = {("1", "maximum"): 1.15, ("1", "typical"): 1.3,
                       ("all", "maximum"): 1.1, ("all", "typical"): 1.15}
MILLER_TARGET = 10.0  # on the typical shape, at all cores
RSS_SLACK_MIB = 16.0
CHECK_RATIO_TARGET = 1.5  # kvn check of the maximum export against cat FILE >/dev/null
GROWTH_FLATNESS = 1.1  # ns per export byte at the largest size at most this times the smallest's

CONVERTER, DURABLE, IN_PLACE = "csv2kvn-batch", "durable floor", "in-place floor"
BEFORE = "csv2kvn-batch before"  # an earlier build's converter, with --before
PROGRAMS = [CONVERTER, DURABLE, IN_PLACE]
# column -t takes minutes on the maximum shape (see NOTES.md): it runs on the two smaller ones.
PEER_SHAPES = {"column -t": ["small", "typical"], "mlr": ["small", "typical", "maximum"]}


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
    # What the run wrote goes to the disk before the next one starts, untimed.
    os.sync()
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


def pinned(cores, argv):
    """argv run on the given cores (None: on all of them)."""
    return argv if cores is None else ["taskset", "-c", cores] + argv


def conversion_commands(programs, work, name, source, export, size, runs, batch, core_sets,
                        before=None):
    """The converter and the two floors at each core count, and the earlier converter where
    `before` names it: keys (program, cores)."""
    in_place = os.path.join(work, f"{name}.in-place")
    with open(in_place, "wb") as earlier:  # written over, as the converter writes over its export
        earlier.truncate(size)
    durable = os.path.join(work, f"{name}.durable")
    floor = [programs["floor"]]
    commands = {}
    for label, cores in core_sets:
        commands[(CONVERTER, label)] = Command(CONVERTER, pinned(cores, batch + [source, export]),
                                               runs=runs)
        commands[(DURABLE, label)] = Command(DURABLE, pinned(cores, floor + [source, durable,
                                                                             str(size)]), runs=runs)
        commands[(IN_PLACE, label)] = Command(
            IN_PLACE, pinned(cores, floor + ["--in-place", source, in_place, str(size)]), runs=runs)
        if before:
            commands[(BEFORE, label)] = Command(
                BEFORE, pinned(cores, [before, source, export + ".before"]), runs=runs)
    return commands, [in_place, durable, export + ".before"]


def bench_shape(programs, work, env, core_sets, name, lines, columns, width, runs, peer_runs,
                before=None):
    source = generate(programs, work, name, lines, columns, width)
    export = os.path.join(work, f"{name}.kvn")
    subprocess.run([programs["batch"], source, export], check=True, env=env)
    size = os.path.getsize(export)
    input_size = os.path.getsize(source)
    # The durable floor replaces an earlier file, as the converter replaces its export.
    commands, floor_files = conversion_commands(programs, work, name, source, export, size, runs,
                                                [programs["batch"]], core_sets, before)
    subprocess.run([programs["floor"], source, floor_files[1], str(size)], check=True)
    if before:
        # Both builds must make the same export, byte for byte.
        subprocess.run([before, source, floor_files[2]], check=True, env=env)
        with open(export, "rb") as a, open(floor_files[2], "rb") as b:
            if a.read() != b.read():
                sys.exit(f"bench: {name}: the earlier build's export differs")
    if peer_runs > 0:
        if name in PEER_SHAPES["column -t"]:
            commands[("column -t", "all")] = Command(
                "column -t", ["column", "-t", "-s,"], stdin=source,
                stdout=os.path.join(work, f"{name}.column"), runs=peer_runs, warmup=False)
        if name in PEER_SHAPES["mlr"]:
            commands[("mlr", "all")] = Command(
                "mlr", ["mlr", "--icsv", "--opprint", "--implicit-csv-header", "cat", source],
                stdout=os.path.join(work, f"{name}.mlr"), runs=peer_runs, warmup=False)
    print(f"bench: {name}: {lines} lines x {columns} columns, {os.path.getsize(source)} bytes in, "
          f"{size} bytes out", flush=True)
    run_interleaved(programs["run"], list(commands.values()), env)
    # Reading the export back: kvn check against the least a reader of the file does.
    commands[("kvn check", "all")] = Command("kvn check", [programs["kvn"], "check", export],
                                             runs=runs)
    commands[("cat", "all")] = Command("cat", ["cat", export], runs=runs)
    run_interleaved(programs["run"], [commands[("kvn check", "all")], commands[("cat", "all")]],
                    env)
    for leftover in [source, export] + floor_files:
        if os.path.exists(leftover):
            os.remove(leftover)
    return {"name": name, "lines": lines, "columns": columns, "width": width,
            "input": input_size, "output": size, "commands": commands}


def bench_growth(programs, work, env, core_sets, runs):
    rows = []
    for factor in GROWTH_FACTORS:
        lines = SHAPES[1][1] * factor
        name = f"growth{factor}"
        source = generate(programs, work, name, lines, SHAPES[1][2], SHAPES[1][3])
        export = os.path.join(work, f"{name}.kvn")
        lifted = [programs["lifted"]]
        subprocess.run(lifted + [source, export], check=True, env=env)
        size = os.path.getsize(export)
        commands, floor_files = conversion_commands(programs, work, name, source, export, size,
                                                    runs, lifted, core_sets)
        floor_files = floor_files[:2]
        subprocess.run([programs["floor"], source, floor_files[1], str(size)], check=True)
        commands = {k: c for k, c in commands.items() if k[0] != IN_PLACE}
        print(f"bench: growth x{factor}: {lines} lines, {size} bytes out", flush=True)
        run_interleaved(programs["run"], list(commands.values()), env)
        rows.append({"factor": factor, "lines": lines, "input": os.path.getsize(source),
                     "output": size, "commands": commands})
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


def wall(s, name, cores="all"):
    return median(s["commands"][(name, cores)].walls)


def cpu(s, name, cores="all"):
    return median(s["commands"][(name, cores)].cpu)


def write_results(path, shapes, growth, core_sets, args):
    now = datetime.datetime.now(datetime.timezone.utc)
    labels = [label for label, _ in core_sets]
    described = ", ".join(f"{label} ({'cores ' + cores if cores else 'no taskset'})"
                          for label, cores in core_sets)
    lines = [
        "# Benchmark results",
        "",
        f"Written by `scripts/bench` on {now:%Y-%m-%d %H:%M} UTC, on a machine with "
        f"{os.cpu_count()} cores ({platform_text()}). Core counts: {described}.",
        "",
        "Every figure is a whole process: wall time from start to exit, processor time (user and",
        "system, all threads) and peak resident memory (RSS) from the kernel's accounting of the",
        "finished process. All commands of a shape, at every core count, run in the same",
        f"interleaved rounds, so each ratio compares figures of one run; medians of {args.runs}",
        "runs for csv2kvn-batch and the floors after one warm-up run each, and of",
        f"{args.peer_runs} runs for the general tools, which take seconds and run no warm-up.",
        "",
        "- **csv2kvn-batch**: the shipped program, writing over its export of the run before.",
        "- **durable floor**, the floor of record: `kvn_bench_floor`: reads the CSV file whole",
        "  (mapped, as the converter reads it, one search for 0x1A over it) and writes the",
        "  export's size from one reused 1 MiB buffer into a new file beside the export, starting",
        "  the writing-back every 8 MiB (`sync_file_range`), then `fdatasync`, `rename` over the",
        "  earlier file and `fsync` of the folder. No work on the bytes at all.",
        "- **in-place floor**: `kvn_bench_floor --in-place`: the same read, the bytes written over",
        "  the earlier file opened with `O_TRUNC`, then `fsync` of the file and of the folder.",
        "- **column -t**: `column -t -s,` (util-linux), input on stdin; **mlr**:",
        "  `mlr --icsv --opprint --implicit-csv-header cat` (Miller); both at all cores.",
        "",
        "All run with `LC_ALL=C`. Between two runs the driver waits, untimed, until everything",
        "written has reached the disk (`sync`).",
        "",
        "## Shapes",
        "",
        "Wall time (processor time, user and system, all threads, in brackets):",
        "",
        "| shape | cores | csv2kvn-batch | durable floor | in-place floor | csv2kvn / durable floor | in-place / durable floor | processor csv2kvn / durable floor |",
        "|---|---|---|---|---|---|---|---|",
    ]
    for s in shapes:
        for label in labels:
            kvn, dur, inp = (wall(s, n, label) for n in PROGRAMS)
            ckvn, cdur, cinp = (cpu(s, n, label) for n in PROGRAMS)
            lines.append(
                f"| {s['name']} | {label} | {kvn:.3f} s ({ckvn:.3f}) | {dur:.3f} s ({cdur:.3f}) | "
                f"{inp:.3f} s ({cinp:.3f}) | {kvn / dur:.2f} | {inp / dur:.2f} | "
                f"{ckvn / cdur:.2f} |")
    lines += [
        "",
        "| shape | lines x columns, longest field | CSV bytes | export bytes | column -t | mlr | column / csv2kvn | mlr / csv2kvn |",
        "|---|---|---|---|---|---|---|---|",
    ]
    for s in shapes:
        kvn = wall(s, CONVERTER)
        cells = []
        for peer in ["column -t", "mlr"]:
            key = (peer, "all")
            cells.append(f"{wall(s, peer):.2f} s ({cpu(s, peer):.2f})"
                         if key in s["commands"] else "-")
        ratios = [f"{wall(s, p) / kvn:.1f}" if (p, "all") in s["commands"] else "-"
                  for p in ["column -t", "mlr"]]
        lines.append(f"| {s['name']} | {s['lines']} x {s['columns']}, {s['width']} B | "
                     f"{s['input']:,} | {s['output']:,} | {cells[0]} | {cells[1]} | {ratios[0]} | "
                     f"{ratios[1]} |")
    lines += [
        "",
        "Peak RSS, MiB (median, all cores):",
        "",
        "| shape | CSV MiB | csv2kvn-batch | durable floor | in-place floor | column -t | mlr |",
        "|---|---|---|---|---|---|---|",
    ]
    for s in shapes:
        c = s["commands"]
        lines.append(f"| {s['name']} | {mib(s['input'] / 1024):.1f} | " + " | ".join(
            f"{mib(median(c[(n, 'all')].rss_kib)):.1f}" if (n, "all") in c else "-"
            for n in PROGRAMS + ["column -t", "mlr"]) + " |")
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
        rss = mib(median(s["commands"][("kvn check", "all")].rss_kib))
        lines.append(f"| {s['name']} | {s['output']:,} | {check:.3f} s | {cat:.3f} s | "
                     f"{check / cat:.2f} | {rss:.1f} MiB |")

    if args.before:
        lines += [
            "",
            "## Before and after",
            "",
            f"The build given as `--before` ({args.before_label}) and this one, in the same",
            "interleaved rounds as the floors; both exports byte for byte the same. Wall time",
            "(processor time) and the ratio to the durable floor of the same core count.",
            "",
            "| shape | cores | durable floor | before | after | before / floor | after / floor | after / before |",
            "|---|---|---|---|---|---|---|---|",
        ]
        for s in shapes:
            for label in labels:
                dur, old, new = (wall(s, n, label) for n in (DURABLE, BEFORE, CONVERTER))
                cdur, cold, cnew = (cpu(s, n, label) for n in (DURABLE, BEFORE, CONVERTER))
                lines.append(
                    f"| {s['name']} | {label} | {dur:.3f} s ({cdur:.3f}) | {old:.3f} s "
                    f"({cold:.3f}) | {new:.3f} s ({cnew:.3f}) | {old / dur:.2f}x | "
                    f"{new / dur:.2f}x | {new / old:.2f} |")

    by_name = {s["name"]: s for s in shapes}
    lines += [
        "",
        "## Targets",
        "",
        "Against the durable floor at the same core count, in the same run.",
        "",
        "| target | this run | verdict |",
        "|---|---|---|",
    ]
    for (label, name), target in FLOOR_RATIO_TARGETS.items():
        s = by_name[name]
        kvn, dur = wall(s, CONVERTER, label), wall(s, DURABLE, label)
        where = "pinned to one core" if label == "1" else "all cores"
        lines.append(f"| {name}, {where}: csv2kvn-batch within {target}x of the durable floor | "
                     f"{kvn / dur:.2f}x | {verdict(kvn / dur <= target, kvn, dur * target)} |")
    s = by_name["typical"]
    if ("mlr", "all") in s["commands"]:
        kvn, mlr = wall(s, CONVERTER), wall(s, "mlr")
        lines.append(f"| typical: at least {MILLER_TARGET:.0f}x faster than mlr | "
                     f"{mlr / kvn:.1f}x | "
                     f"{verdict(mlr / kvn >= MILLER_TARGET, kvn, mlr / MILLER_TARGET)} |")
    for name in ["typical", "maximum"]:
        s = by_name[name]
        rss = mib(median(s["commands"][(CONVERTER, "all")].rss_kib))
        limit = mib(s["input"] / 1024) + RSS_SLACK_MIB
        lines.append(f"| {name}: peak RSS at most the input plus {RSS_SLACK_MIB:.0f} MiB "
                     f"({limit:.1f} MiB) | {rss:.1f} MiB | {verdict(rss <= limit)} |")
    s = by_name["maximum"]
    check, cat = wall(s, "kvn check"), wall(s, "cat")
    lines.append(f"| maximum: kvn check within {CHECK_RATIO_TARGET}x of cat | {check / cat:.2f}x | "
                 f"{verdict(check / cat <= CHECK_RATIO_TARGET, check, cat * CHECK_RATIO_TARGET, 'kvn check')} |")
    if growth:
        for label in labels:
            per_byte = [wall(r, CONVERTER, label) / r["output"] for r in growth]
            ratio = per_byte[-1] / per_byte[0]
            lines.append(f"| cost per export byte flat as the work grows ({label} cores): "
                         f"{GROWTH_FACTORS[-1]}x the lines at most {GROWTH_FLATNESS}x the cost per "
                         f"byte of 1x | {ratio:.2f}x | {verdict(ratio <= GROWTH_FLATNESS)} |")

    if growth:
        lines += [
            "",
            "## Cost as the work grows",
            "",
            "The typical shape (20 columns, fields up to 12 bytes) at 1, 2, 4 and 8 times its line",
            "count. Beyond 32000 lines the model refuses the file, so these rows use",
            "`kvn_bench_batch_lifted`: csv2kvn-batch's run with the line limit lifted through the",
            "conversion's limits (a main of its own, bench/lifted_batch_main.cc; only the benchmark",
            "builds it). Wall time, ns per export byte and the ratio to the durable floor:",
            "",
            "| lines | CSV bytes | export bytes | " + " | ".join(
                f"csv2kvn, {l} cores | ns/B, {l} | / floor, {l}" for l in labels) + " |",
            "|---|---|---|" + "---|---|---|" * len(labels),
        ]
        for row in growth:
            cells = []
            for label in labels:
                kvn, dur = wall(row, CONVERTER, label), wall(row, DURABLE, label)
                cells.append(f"{kvn:.3f} s | {kvn * 1e9 / row['output']:.2f} | {kvn / dur:.2f}")
            lines.append(f"| {row['lines']} | {row['input']:,} | {row['output']:,} | " +
                         " | ".join(cells) + " |")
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
    parser.add_argument("--cores", default=None,
                        help="the first of the two cores to pin to (default: the last two)")
    parser.add_argument("--notes", type=argparse.FileType("r", encoding="utf-8"),
                        help="a text appended to RESULTS.md")
    parser.add_argument("--shapes", default="small,typical,maximum,growth",
                        help="which parts to run, comma-separated")
    parser.add_argument("--before", default=None,
                        help="an earlier build's csv2kvn-batch, run in the same rounds: the "
                             "results then hold a table of before and after")
    parser.add_argument("--before-label", default="an earlier build",
                        help="what the earlier build is, for the results")
    args = parser.parse_args()

    first = int(args.cores) if args.cores is not None else max(0, os.cpu_count() - 2)
    core_sets = [("1", f"{first}"), ("2", f"{first},{first + 1}"), ("all", None)]
    programs = {
        "batch": os.path.join(args.build, "csv2kvn-batch"),
        "floor": os.path.join(args.build, "kvn_bench_floor"),
        "generate": os.path.join(args.build, "kvn_bench_generate"),
        "lifted": os.path.join(args.build, "kvn_bench_batch_lifted"),
        "kvn": os.path.join(args.build, "kvn"),
        "run": os.path.join(args.build, "kvn_bench_run"),
    }
    os.makedirs(args.work, exist_ok=True)
    env = dict(os.environ, LC_ALL="C")
    wanted = args.shapes.split(",")

    before = os.path.abspath(args.before) if args.before else None
    shapes = [bench_shape(programs, args.work, env, core_sets, *shape, args.runs, args.peer_runs,
                          before)
              for shape in SHAPES if shape[0] in wanted]
    growth = (bench_growth(programs, args.work, env, core_sets, args.runs)
              if "growth" in wanted else [])
    if [s["name"] for s in shapes] == [s[0] for s in SHAPES]:
        write_results(args.results, shapes, growth, core_sets, args)
        print(f"bench: wrote {args.results}")
    for s in shapes:
        for label, _ in core_sets:
            kvn, dur = wall(s, CONVERTER, label), wall(s, DURABLE, label)
            print(f"bench: {s['name']} at {label} cores: csv2kvn {kvn:.3f} s "
                  f"(cpu {cpu(s, CONVERTER, label):.3f}), durable floor {dur:.3f} s "
                  f"(cpu {cpu(s, DURABLE, label):.3f}), x{kvn / dur:.2f}, in-place floor "
                  f"x{wall(s, IN_PLACE, label) / dur:.2f} of the durable")
    for row in growth:
        for label, _ in core_sets:
            kvn = wall(row, CONVERTER, label)
            print(f"bench: growth x{row['factor']} at {label} cores: "
                  f"{kvn * 1e9 / row['output']:.2f} ns/B, x{kvn / wall(row, DURABLE, label):.2f}")


if __name__ == "__main__":
    main()
