#!/usr/bin/env python3
"""Compares ngspice's operating point with kestrelion-cli's exact DC solution.

usage: spice_op.py NGSPICE_OUTPUT SOLVE_OUTPUT
NGSPICE_OUTPUT holds `print all` lines ("v1 = 2.000000e+00"), SOLVE_OUTPUT the solver's
("v1 = 1/2"). Every node voltage of the solution must be in ngspice's answer within 1e-6
(relative); exits 1 naming the first that is not.
"""
import sys
from fractions import Fraction

spice = {}
for line in open(sys.argv[1]):
    parts = line.split("=")
    if len(parts) == 2 and "#" not in parts[0]:
        try:
            spice[parts[0].strip().lower()] = float(parts[1])
        except ValueError:
            pass
checked = 0
for line in open(sys.argv[2]):
    name, _, value = line.partition("=")
    name = name.strip().lower()
    if not name.startswith("v") or not value.strip():
        continue
    exact = float(Fraction(value.strip()))
    if name not in spice:
        sys.exit(f"{name}: not in ngspice's answer {sorted(spice)}")
    if abs(spice[name] - exact) > 1e-6 * max(1.0, abs(exact)):
        sys.exit(f"{name}: ngspice {spice[name]}, exact {exact}")
    checked += 1
if checked == 0:
    sys.exit("no node voltage compared")
