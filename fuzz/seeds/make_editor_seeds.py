#!/usr/bin/env python3
# Writes editor sessions in the byte encoding of editor_events_fuzz.cpp: a few drops and wires
# that give the fuzzer something connected to start from.
import os

def raw(x, y):
    x += 20; y += 20
    return [3, x >> 8, x & 255, y >> 8, y & 255]

def pin(part, p):
    return [0, part, p, 2, 2]  # part and pin by position, no offset

def ev(op, point):
    return [op] + point

def drop(box, x, y):
    return [5] + raw(0, 0) + [box, 0] + raw(x, y) + raw(x, y)

def click_pin(part, p):
    return ev(1, pin(part, p)) + ev(2, pin(part, p))

def click(x, y):
    return ev(1, raw(x, y)) + ev(2, raw(x, y))

sessions = {
    # A source, a resistor and a ground wired pin to pin.
    "seed-divider": drop(0, 120, 200) + drop(8, 240, 120) + drop(14, 120, 320)
        + click_pin(0, 0) + click(120, 120) + click_pin(1, 0)
        + click_pin(0, 1) + click_pin(2, 0)
        + click_pin(1, 1) + click(320, 200) + click(120, 260),
    # A wire that ends in the middle of another one, then deletions and rotations.
    "seed-join": drop(8, 200, 200) + drop(9, 400, 200) + drop(8, 300, 320)
        + click_pin(0, 1) + click_pin(1, 0)
        + click_pin(2, 0) + click(300, 200)
        + ev(4, pin(1, 0)) + [0] + ev(13, raw(400, 200)) + [3] + ev(7, raw(0, 0)) + [1],
    # Rubber band, escape during a wire, properties.
    "seed-select": drop(10, 300, 300) + drop(12, 500, 300) + ev(1, raw(250, 250))
        + ev(3, raw(600, 400)) + ev(2, raw(600, 400)) + click_pin(0, 0) + ev(6, raw(0, 0))
        + ev(9, raw(300, 300)) + [1, 3, 1, 5, 1],
}
here = os.path.dirname(os.path.abspath(__file__))
for name, data in sessions.items():
    with open(os.path.join(here, "editor_events_fuzz", name), "wb") as f:
        f.write(bytes(b & 255 for b in data))
