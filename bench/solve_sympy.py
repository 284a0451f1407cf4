#!/usr/bin/env python3
"""Times SymPy on the circuits of the solver's benchmarks, as a user would solve them instead:
the node equations written by hand, linsolve, then cancel on every value. Prints the seconds.
Usage: solve_sympy.py ladder|numeric-ladder|grid N"""
import sys
import time

import sympy as sp


def ladder(n, numeric):
    s = sp.Symbol("s")
    v = sp.symbols(f"v1:{n + 1}")
    if numeric:
        r = [sp.Integer(1000)] * n
        c = [sp.Rational(1, 10**9)] * n
        source = 1 / s
    else:
        r = sp.symbols(f"R1:{n + 1}")
        c = sp.symbols(f"C1:{n + 1}")
        source = sp.Symbol("VDC1") / s
    nodes = [source] + list(v)
    equations = []
    for k in range(1, n + 1):
        current = (nodes[k - 1] - nodes[k]) / r[k - 1] - s * c[k - 1] * nodes[k]
        if k < n:
            current -= (nodes[k] - nodes[k + 1]) / r[k]
        equations.append(current)
    return equations, v


def grid(side):
    name = lambda x, y: f"g{x}_{y}"
    v = {(x, y): sp.Symbol(name(x, y)) for x in range(side) for y in range(side)}
    v[(0, 0)] = sp.Symbol("VDC1")
    currents = {key: 0 for key in v}
    k = 0
    for x in range(side):
        for y in range(side):
            for other in ((x + 1, y), (x, y + 1)):
                if other in v:
                    k += 1
                    i = (v[(x, y)] - v[other]) / sp.Symbol(f"R{k}")
                    currents[(x, y)] -= i
                    currents[other] += i
    k += 1
    corner = (side - 1, side - 1)
    currents[corner] -= v[corner] / sp.Symbol(f"R{k}")
    unknowns = [v[key] for key in v if key != (0, 0)]
    return [currents[key] for key in v if key != (0, 0)], unknowns


def main():
    kind, n = sys.argv[1], int(sys.argv[2])
    equations, unknowns = grid(n) if kind == "grid" else ladder(n, kind == "numeric-ladder")
    t0 = time.perf_counter()
    (solution,) = sp.linsolve(equations, unknowns)
    values = [sp.cancel(value) for value in solution]
    print(time.perf_counter() - t0)
    assert values


if __name__ == "__main__":
    main()
