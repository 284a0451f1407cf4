#!/usr/bin/env python3
"""Writes benchmark netlists: an RC ladder or a random resistor mesh of about N elements.

  netlist.py ladder N [--op]        V1, then R and C per section: 1 + 2 * (N // 2) elements
  netlist.py mesh N [--op] [--seed S]
                                    a square grid of resistors of random values with about N
                                    elements, fed by V1 at one corner, grounded at the other
                                    corner and through a few random resistors
  netlist.py graph N [--op] [--seed S]
                                    a random connected resistor network over N // 2 nets (no
                                    layout to speak of: elimination fills it in)

--op adds the operating-point request that ngspice needs; the same netlist is read by
kestrelion-cli without it.
"""
import argparse
import random
import sys


def ladder(n):
    lines = [f"RC ladder, {n // 2} sections", "V1 n0 0 DC 1"]
    for i in range(1, n // 2 + 1):
        lines.append(f"R{i} n{i - 1} n{i} 1k")
        lines.append(f"C{i} n{i} 0 1n")
    return lines


def mesh(n, seed):
    rnd = random.Random(seed)
    # k x k nets joined to their right and lower neighbours: 2 k (k - 1) resistors.
    k = 2
    while 2 * (k + 1) * k + 1 <= n:
        k += 1
    net = lambda r, c: f"n{r * k + c + 1}"
    lines = [f"Resistor mesh, {k} x {k} nets, random values, seed {seed}",
             f"V1 {net(0, 0)} 0 DC 1"]
    count = 1
    for r in range(k):
        for c in range(k):
            if c + 1 < k:
                lines.append(f"R{count} {net(r, c)} {net(r, c + 1)} {rnd.randint(1, 99)}k")
                count += 1
            if r + 1 < k:
                lines.append(f"R{count} {net(r, c)} {net(r + 1, c)} {rnd.randint(1, 99)}k")
                count += 1
    lines.append(f"R{count} {net(k - 1, k - 1)} 0 1k")
    count += 1
    while count < n:
        lines.append(f"R{count} {net(rnd.randrange(k), rnd.randrange(k))} 0 {rnd.randint(1, 99)}k")
        count += 1
    return lines


def graph(n, seed):
    rnd = random.Random(seed)
    nets = max(2, n // 2)
    lines = [f"Random resistor mesh, {nets} nets, seed {seed}", "V1 n1 0 DC 1"]
    count = 1
    # A random spanning tree keeps every net connected; the rest are random chords, a few of
    # them to ground.
    for k in range(2, nets + 1):
        lines.append(f"R{count} n{rnd.randint(1, k - 1)} n{k} {rnd.randint(1, 99)}k")
        count += 1
    while count < n:
        a = rnd.randint(1, nets)
        b = 0 if rnd.random() < 0.1 else rnd.randint(1, nets)
        if a == b:
            continue
        lines.append(f"R{count} n{a} {'0' if b == 0 else 'n' + str(b)} {rnd.randint(1, 99)}k")
        count += 1
    return lines


def main():
    p = argparse.ArgumentParser()
    p.add_argument("kind", choices=["ladder", "mesh", "graph"])
    p.add_argument("n", type=int)
    p.add_argument("--op", action="store_true")
    p.add_argument("--seed", type=int, default=1)
    a = p.parse_args()
    lines = ladder(a.n) if a.kind == "ladder" else {"mesh": mesh, "graph": graph}[a.kind](a.n, a.seed)
    if a.op:
        lines.append(".op")
    lines.append(".end")
    sys.stdout.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
