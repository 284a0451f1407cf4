#!/usr/bin/env python3
"""Times kestrelion-cli against ngspice on the generated netlists, runs the Google Benchmark
cases, times SymPy on the solver's circuits and prints everything as one table. Called by
bench/run."""
import argparse
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time


SYMPY_LIMIT = 60  # seconds for each SymPy solution in the table


def run(cmd):
    res = subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    if res.returncode != 0:
        raise RuntimeError(f"{' '.join(cmd)} failed ({res.returncode}): "
                           f"{res.stderr.strip()[-400:]}")


def peak_memory_kb(cmd):
    """The peak resident memory of one run, as /usr/bin/time -v reports it."""
    with tempfile.NamedTemporaryFile("r", suffix=".time") as tf:
        run(["/usr/bin/time", "-v", "-o", tf.name] + cmd)
        for line in tf.read().splitlines():
            if "Maximum resident set size" in line:
                return int(line.split(":")[1])
    raise RuntimeError(f"no peak memory reported for {' '.join(cmd)}")


def timed_rounds(cmds, repeats):
    """The wall times in seconds of each command over the repeats. The commands take turns, so a
    busy spell of the machine falls on both sides alike."""
    times = [[] for _ in cmds]
    for _ in range(repeats):
        slow = False
        for i, cmd in enumerate(cmds):
            t0 = time.perf_counter()
            run(cmd)
            t = time.perf_counter() - t0
            times[i].append(t)
            slow = slow or t > 5
        if slow:
            break  # slow runs are measured once: their noise is small beside them
    return times


def fmt_time(seconds):
    if seconds is None:
        return "-"
    if seconds < 1e-3:
        return f"{seconds * 1e6:.1f} us"
    if seconds < 1:
        return f"{seconds * 1e3:.1f} ms"
    return f"{seconds:.2f} s"


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--cli", required=True)
    p.add_argument("--bench", required=True)
    p.add_argument("--canvas-bench")
    p.add_argument("--floor")
    p.add_argument("--netlists", required=True)
    p.add_argument("--repeats", type=int, default=11)
    p.add_argument("--before", help="another kestrelion-cli timed beside, in the notes")
    a = p.parse_args()

    rows = []  # (what, kestrelion, ngspice, ratio, note)
    memory = []
    # One untimed run of each program first: binaries and libraries into the page cache.
    small = os.path.join(a.netlists, "ladder-100-op.cir")
    run([a.cli, "analyse", "--format", "equations", small])
    run(["ngspice", "-b", small])
    # The 100 x 100 grid is the mesh of 20,000 elements.
    sizes = {"ladder": (100, 1000, 10000, 100000), "mesh": (100, 1000, 10000, 20000),
             "graph": (100, 1000, 10000)}
    medians_of = {}
    for kind, counts in sizes.items():
        for n in counts:
            plain = os.path.join(a.netlists, f"{kind}-{n}.cir")
            op = os.path.join(a.netlists, f"{kind}-{n}-op.cir")
            kes_cmd = [a.cli, "analyse", "--format", "equations", plain]
            spice_cmd = ["ngspice", "-b", op]
            cmds = [kes_cmd, spice_cmd]
            # Reading the same netlist and writing as many bytes as the analysis does; the
            # warnings say whether the equation check gave way.
            out = subprocess.run(kes_cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
            warned = [w for w in out.stderr.decode(errors="replace").splitlines()
                      if "warning:" in w]
            if a.floor:
                cmds.append([a.floor, plain, str(len(out.stdout))])
            if a.before:
                cmds.append([a.before] + kes_cmd[1:])
            times = timed_rounds(cmds, a.repeats)
            kes_ts, spice_ts = times[0], times[1]
            kes_t, spice_t = min(kes_ts), min(spice_ts)
            ratio = kes_t / spice_t if spice_t else float("nan")
            medians = statistics.median(kes_ts) / statistics.median(spice_ts)
            medians_of[(kind, n)] = statistics.median(kes_ts)
            label = {"ladder": "RC ladder", "mesh": "random grid mesh",
                     "graph": "random graph"}[kind]
            note = f"median ratio {medians:.2f}"
            if a.floor:
                floor_t = min(times[2])
                note += f", floor {fmt_time(floor_t)} ({kes_t / floor_t:.1f} x)"
            if a.before:
                before_ts = times[-1]
                note += (f", before {fmt_time(min(before_ts))} (median ratio "
                         f"{statistics.median(before_ts) / statistics.median(spice_ts):.2f})")
            if warned:
                note += f", {len(warned)} warning(s): {warned[0][:70]}"
            rows.append((f"{label}, {n} elements: equations vs .op", fmt_time(kes_t),
                         fmt_time(spice_t), f"{ratio:.2f}", note))
            if n >= 10000 and kind != "graph":
                kes_kb = peak_memory_kb(kes_cmd)
                spice_kb = peak_memory_kb(spice_cmd)
                note = ""
                if a.before:
                    note = f"before {peak_memory_kb([a.before] + kes_cmd[1:]) / 1024:.1f} MB"
                memory.append((f"{label}, {n} elements: peak memory", f"{kes_kb / 1024:.1f} MB",
                               f"{spice_kb / 1024:.1f} MB", f"{kes_kb / spice_kb:.2f}", note))
    growth = medians_of[("ladder", 100000)] / medians_of[("ladder", 10000)]
    rows.append(("RC ladder: time of 100,000 elements over 10,000", f"{growth:.1f} x", "", "",
                 "ratio of medians"))

    # --format json against the list alone and the script's own cost, on a 1,000-element ladder.
    ladder = os.path.join(a.netlists, "ladder-1000.cir")
    fmts = ["equations", "script", "json"]
    fmt_ts = timed_rounds([[a.cli, "analyse", "--format", f, ladder] for f in fmts], a.repeats)
    eq_t, script_t, json_t = (statistics.median(t) for t in fmt_ts)
    budget = 1.5 * eq_t + max(script_t - eq_t, 0)
    rows.append(("RC ladder, 1000 elements: --format json", fmt_time(json_t), "", "",
                 f"medians: equations {fmt_time(eq_t)}, script {fmt_time(script_t)}; "
                 f"json / (1.5 equations + script's own cost) {json_t / budget:.2f}"))

    benchmarks = []
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    for program in [a.bench] + ([a.canvas_bench] if a.canvas_bench else []):
        res = subprocess.run([program, "--benchmark_format=json", "--benchmark_min_time=0.2"],
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                             check=True, env=env)
        benchmarks += json.loads(res.stdout)["benchmarks"]
    scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}
    for b in benchmarks:
        if b.get("run_type") == "aggregate" or "error_occurred" in b:
            if "error_occurred" in b:
                rows.append((b["name"], "error", "", "", b.get("error_message", "")))
            continue
        t = b["real_time"] * scale[b.get("time_unit", "ns")]
        note = ", ".join(f"{k} {v:g}" for k, v in b.items()
                         if k in ("parts", "chars", "script_bytes", "draw_calls",
                                  "denominator_terms", "paints", "painted_px"))
        rows.append((f"benchmark {b['name']}", fmt_time(t), "", "", note))
    rows += memory

    # The solver beside SymPy, which a user would pick instead: linsolve and cancel on the same
    # node equations, once, within a time limit.
    here = os.path.dirname(os.path.abspath(__file__))
    solver_times = {b["name"]: b["real_time"] * scale[b.get("time_unit", "ns")]
                    for b in benchmarks
                    if "error_occurred" not in b and b.get("run_type") != "aggregate"}
    for name, kind, n in (("SymbolicLadder/8", "ladder", 8), ("SymbolicLadder/10", "ladder", 10),
                          ("SymbolicGrid/3", "grid", 3), ("NumericLadder/100", "numeric-ladder", 100)):
        if name not in solver_times:
            continue
        kes_t = solver_times[name]
        try:
            res = subprocess.run([sys.executable, os.path.join(here, "solve_sympy.py"), kind, str(n)],
                                 stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                                 timeout=SYMPY_LIMIT, check=True)
            sympy_t = float(res.stdout.split()[-1])
            rows.append((f"solve {name} vs SymPy linsolve + cancel", fmt_time(kes_t),
                         fmt_time(sympy_t), f"{kes_t / sympy_t:.2g}",
                         f"{sympy_t / kes_t:,.0f} x faster"))
        except subprocess.TimeoutExpired:
            rows.append((f"solve {name} vs SymPy linsolve + cancel", fmt_time(kes_t),
                         f"> {SYMPY_LIMIT} s", "-", "SymPy stopped at the limit"))
        except (subprocess.CalledProcessError, ValueError, IndexError) as e:
            rows.append((f"solve {name} vs SymPy linsolve + cancel", fmt_time(kes_t), "error",
                         "", str(e)[-80:]))

    # The solver's memory on the largest answer: every value of the numeric 1,000-section ladder,
    # in a run of that benchmark alone.
    kb = peak_memory_kb([a.bench, "--benchmark_filter=^NumericLadderAllValues/1000$",
                         "--benchmark_min_time=0"])
    rows.append(("solve, every value of the numeric 1,000-section ladder: peak memory",
                 f"{kb / 1024:.0f} MB", "", "", "the benchmark NumericLadderAllValues/1000 alone"))

    head = ("measurement", "kestrelion", "ngspice", "ratio", "notes")
    widths = [max(len(str(r[i])) for r in rows + [head]) for i in range(5)]
    line = "+".join("-" * (w + 2) for w in widths)
    def show(r):
        print(" " + " | ".join(str(c).ljust(w) for c, w in zip(r, widths)))
    show(head)
    print(line)
    for r in rows:
        show(r)


if __name__ == "__main__":
    try:
        main()
    except RuntimeError as e:
        sys.exit(f"bench/run: {e}")
