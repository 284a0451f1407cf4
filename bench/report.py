#!/usr/bin/env python3
"""Times kestrelion-cli against ngspice on the generated netlists, runs the Google Benchmark
cases and prints everything as one table. Called by bench/run."""
import argparse
import json
import os
import subprocess
import sys
import tempfile


def timed(cmd, repeats):
    """Best wall time in seconds and the peak resident memory in kB, over the repeats."""
    best, peak = None, 0
    for _ in range(repeats):
        with tempfile.NamedTemporaryFile("r", suffix=".time") as tf:
            res = subprocess.run(["/usr/bin/time", "-f", "%e %M", "-o", tf.name] + cmd,
                                 stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
            if res.returncode != 0:
                raise RuntimeError(f"{' '.join(cmd)} failed ({res.returncode}): "
                                   f"{res.stderr.strip()[-400:]}")
            fields = tf.read().split()
        # /usr/bin/time gives only hundredths; take the finer figure from Python's clock too.
        seconds, kb = float(fields[-2]), int(fields[-1])
        best = seconds if best is None else min(best, seconds)
        peak = max(peak, kb)
    return best, peak


def precise(cmd, repeats):
    import time
    best = None
    for _ in range(repeats):
        t0 = time.perf_counter()
        res = subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        t = time.perf_counter() - t0
        if res.returncode != 0:
            raise RuntimeError(f"{' '.join(cmd)} failed ({res.returncode}): "
                               f"{res.stderr.strip()[-400:]}")
        best = t if best is None else min(best, t)
    return best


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
    p.add_argument("--netlists", required=True)
    p.add_argument("--repeats", type=int, default=3)
    a = p.parse_args()

    rows = []  # (what, kestrelion, ngspice, ratio, note)
    memory = []
    for kind in ("ladder", "mesh", "graph"):
        for n in (100, 1000, 10000):
            plain = os.path.join(a.netlists, f"{kind}-{n}.cir")
            op = os.path.join(a.netlists, f"{kind}-{n}-op.cir")
            kes_cmd = [a.cli, "analyse", "--format", "equations", plain]
            spice_cmd = ["ngspice", "-b", op]
            kes_t = precise(kes_cmd, a.repeats)
            spice_t = precise(spice_cmd, a.repeats)
            ratio = kes_t / spice_t if spice_t else float("nan")
            label = {"ladder": "RC ladder", "mesh": "random grid mesh",
                     "graph": "random graph"}[kind]
            rows.append((f"{label}, {n} elements: equations vs .op", fmt_time(kes_t),
                         fmt_time(spice_t), f"{ratio:.2f}", ""))
            if n == 10000 and kind != "graph":
                _, kes_kb = timed(kes_cmd, 1)
                _, spice_kb = timed(spice_cmd, 1)
                memory.append((f"{label}, {n} elements: peak memory", f"{kes_kb / 1024:.1f} MB",
                               f"{spice_kb / 1024:.1f} MB", f"{kes_kb / spice_kb:.2f}", ""))

    res = subprocess.run([a.bench, "--benchmark_format=json", "--benchmark_min_time=0.2"],
                         stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, check=True)
    data = json.loads(res.stdout)
    scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}
    for b in data["benchmarks"]:
        if b.get("run_type") == "aggregate" or "error_occurred" in b:
            if "error_occurred" in b:
                rows.append((b["name"], "error", "", "", b.get("error_message", "")))
            continue
        t = b["real_time"] * scale[b.get("time_unit", "ns")]
        note = ", ".join(f"{k} {v:g}" for k, v in b.items()
                         if k in ("parts", "chars", "script_bytes", "draw_calls"))
        rows.append((f"benchmark {b['name']}", fmt_time(t), "", "", note))
    rows += memory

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
