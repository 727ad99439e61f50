#!/usr/bin/env python3
"""Counts the folder crossings of a route traced by route_probe.

Usage: count_crossings.py PROGRAM SOURCE-DIR TRACE [--window] [--list]

A crossing is a call into a function of src/<room>/ from code of another room: the
nearest caller on the stack that lives in src/. The controls (src/controls/) are the
model's fields, so a call through them (a setter firing OnChange, say) counts as a call
from the code that used the control to the handler; standard library and test code are
transparent. Two figures:
  all    every crossing;
  route  the crossings into a call that crosses again before it returns: the work moves
         on there. A call that only answers a question (a field's value, a text of the
         language) is left out.
--window counts a room's window/ subfolder as a folder of its own; --list prints the
route's crossings in order.
"""
import collections
import subprocess
import sys


def rooms_of(program, source_dir, offsets, window):
    lines = subprocess.run(['addr2line', '-f', '-C', '-e', program] + ['0x' + o for o in offsets],
                           capture_output=True, text=True, check=True).stdout.splitlines()
    prefix = source_dir.rstrip('/') + '/src/'
    rooms = {}
    for i, offset in enumerate(offsets):
        function, place = lines[2 * i], lines[2 * i + 1]
        path = place.split(':')[0]
        room = None
        if path.startswith(prefix):
            parts = path[len(prefix):].split('/')
            room = parts[0]
            if window and len(parts) > 2 and parts[1] == 'window':
                room += '/window'
        rooms[offset] = (room, function.split('(')[0])
    return rooms


def main():
    args = [a for a in sys.argv[1:] if not a.startswith('--')]
    if len(args) != 3:
        sys.exit(__doc__)
    program, source_dir, trace = args
    events = [line.split() for line in open(trace)]
    rooms = rooms_of(program, source_dir, sorted({o for _, o in events}), '--window' in sys.argv)

    transparent = (None, 'controls')
    stack = []  # per call: room, index in `crossings` or None, crossed again below
    crossings = []  # (caller room, room, function, moves on)
    for kind, offset in events:
        if kind == '>':
            room, function = rooms[offset]
            caller = next((f for f in reversed(stack) if f[0] not in transparent), None)
            index = None
            if room not in transparent and caller is not None and room != caller[0]:
                caller[2] = True
                index = len(crossings)
                crossings.append([caller[0], room, function, False])
            stack.append([room, index, False])
        elif stack:
            room, index, crossed_below = stack.pop()
            if crossed_below:
                holder = next((f for f in reversed(stack) if f[0] not in transparent), None)
                if holder is not None:
                    holder[2] = True
            if index is not None:
                crossings[index][3] = crossed_below

    route = [c for c in crossings if c[3]]
    print(f'{trace}: all crossings {len(crossings)}, route crossings {len(route)}')
    for (caller, room), n in collections.Counter((c[0], c[1]) for c in route).most_common():
        print(f'  {n:4d}  {caller} -> {room}')
    if '--list' in sys.argv:
        for caller, room, function, _ in route:
            print(f'        {caller} -> {room}  {function}')


if __name__ == '__main__':
    main()
