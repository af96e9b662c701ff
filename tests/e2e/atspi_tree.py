#!/usr/bin/python3
"""Reads the running Veltrin's accessibility tree over AT-SPI (pyatspi) and
checks what a screen reader would be told. Each argument is one check:

    node ROLE|NAME[|DESCRIPTION]   a node of that role and name (and
                                   description) is shown
    size TABLE|ROWS|COLUMNS        the table named TABLE has that many rows
                                   and columns
    cell TABLE|ROW|COLUMN|TEXT     its cell (counted from 0) is named TEXT

It retries for up to 10 s while the tree fills in, then prints every check
that still fails and exits 1, or prints "ok" and exits 0."""

import sys
import time

import pyatspi


def veltrin():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and app.name == "Veltrin":
            return app
    return None


def nodes(acc, depth=0):
    """Every shown node below acc, tables' cells left out."""
    if acc is None or depth > 30:
        return
    yield acc
    try:
        if acc.getRole() == pyatspi.ROLE_TABLE:
            return
        states = acc.getState()
        if acc.getRole() != pyatspi.ROLE_APPLICATION and not states.contains(pyatspi.STATE_SHOWING):
            return
        for i in range(acc.childCount):
            yield from nodes(acc.getChildAtIndex(i), depth + 1)
    except Exception:
        return


def find(app, role, name):
    for acc in nodes(app):
        try:
            if acc.getRoleName() == role and acc.name == name:
                return acc
        except Exception:
            continue
    return None


def check(app, expected):
    kind, _, rest = expected.partition(" ")
    parts = rest.split("|")
    if kind == "node":
        acc = find(app, parts[0], parts[1])
        if acc is None:
            return "no %s named %r" % (parts[0], parts[1])
        if len(parts) > 2 and acc.description != parts[2]:
            return "%s %r is described %r, not %r" % (parts[0], parts[1], acc.description, parts[2])
        return None
    table = find(app, "table", parts[0])
    if table is None:
        return "no table named %r" % parts[0]
    cells = table.queryTable()
    if kind == "size":
        got = (cells.nRows, cells.nColumns)
        want = (int(parts[1]), int(parts[2]))
        return None if got == want else "table %r is %r, not %r" % (parts[0], got, want)
    if kind == "cell":
        cell = cells.getAccessibleAt(int(parts[1]), int(parts[2]))
        name = cell.name if cell is not None else None
        return None if name == parts[3] else "cell (%s, %s) of %r is %r, not %r" % (
            parts[1], parts[2], parts[0], name, parts[3])
    return "unknown check %r" % expected


def main():
    failures = ["Veltrin is not on the accessibility bus"]
    deadline = time.time() + 10
    while time.time() < deadline:
        app = veltrin()
        if app is not None:
            failures = [f for f in (check(app, expected) for expected in sys.argv[1:]) if f]
            if not failures:
                print("ok")
                return 0
        time.sleep(0.5)
    print("\n".join(failures))
    return 1


if __name__ == "__main__":
    sys.exit(main())
