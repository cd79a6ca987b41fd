#!/usr/bin/python3
"""The window's layout at 96 and at 120 pixels per inch, end to end: the real
program under Xvfb, read through AT-SPI. At each density of the table, on
every page: no two controls overlap unless one holds the other, every input
field shows its characters at one height, and the word-wrapped labels have
their line counts.

    layout.py /path/to/zemitron-kalkulator

Each row runs in a D-Bus session of its own (the script starts itself again
under dbus-run-session with --dpi N).
"""
import os
import subprocess
import sys

PAGES = ("IZBOR", "ZEMITRON KALKULATOR", "DS KALKULATOR")

# A one-line label in Arial -13 bold, the font of the word-wrapped labels: its
# height is one line.
ONE_LINE = "SREDNJA DNEVNA"

# The word-wrapped labels in Arial -13 bold.
CHOOSER_GENERATOR = "Izračunajte potreban kapacitet ZEMITRON uređaja u zavisnosti od utroška hlora i potrošnje vode:"
CHOOSER_DOSING = "Izračunajte potreban kapacitet dozirnog sistema u zavisnosti od utroška hlora i potrošnje vode:"
EFFICIENCY_CAPTION = "PROJEKTOVANI STEPEN ISKORIŠĆENJA PUMPE (OPTEREĆENJE PRI NOMINALNOM PROTOKU)"

# dpi, then each wrapped label with its line count. The efficiency caption
# breaks within its width scaled by the text height (16/13) while its font
# grows by whole points (13 -> 17 px), so it takes a fifth line at 120 dpi;
# its bottom stays on the edit and it grows upwards into free space.
RESIDUAL = ("ZEMITRON KALKULATOR", "Zahtevani rezidual  hlora (mg/l):")
DEMAND = ("ZEMITRON KALKULATOR", "Hlorna potreba (mg/l):")
CHOOSER = [("IZBOR", CHOOSER_GENERATOR), ("IZBOR", CHOOSER_DOSING)]
TWO_LINES = {**dict.fromkeys(CHOOSER, 2), RESIDUAL: 2, DEMAND: 2}
CASES = [
    (96, {**TWO_LINES, ("DS KALKULATOR", EFFICIENCY_CAPTION): 4}),
    (120, {**TWO_LINES, ("DS KALKULATOR", EFFICIENCY_CAPTION): 5}),
]


def overlaps(a, b):
    return a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]


def contains(a, b):
    return a[0] <= b[0] and a[1] <= b[1] and b[2] <= a[2] and b[3] <= a[3]


def check_row(program, dpi):
    from atspi_session import Session, wait_for

    wrapped = dict(CASES)[dpi]
    failures = []
    session = Session(program, {"QT_FONT_DPI": str(dpi)})
    pyatspi = session.pyatspi
    labels = {}
    try:
        for page_name in PAGES:
            session.press(wait_for("tab " + page_name, lambda: session.find("page tab", page_name)))
            page = wait_for("page " + page_name, lambda: pyatspi.findDescendant(
                session.root, lambda n: n is not None and n.name == page_name and n.getRoleName() == "filler"
                and n.parent is not None and n.parent.getRoleName() == "layered pane"))
            nodes = []

            def walk(node):
                for child in node:
                    if child is None or not child.getState().contains(pyatspi.STATE_SHOWING):
                        continue
                    if child.getRoleName() in ("table cell", "column header", "row header"):
                        continue  # parts of their table
                    try:
                        ext = child.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
                    except NotImplementedError:  # an unnamed panel of Qt's own
                        continue
                    nodes.append((child, (ext.x, ext.y, ext.x + ext.width, ext.y + ext.height)))
                    walk(child)

            walk(page)
            for i, (a, box_a) in enumerate(nodes):
                for b, box_b in nodes[i + 1:]:
                    if overlaps(box_a, box_b) and not contains(box_a, box_b) and not contains(box_b, box_a):
                        failures.append("%d dpi, %s: %s %r %s overlaps %s %r %s" % (
                            dpi, page_name, a.getRoleName(), a.name, box_a, b.getRoleName(), b.name, box_b))
            heights = {}
            for node, box in nodes:
                if node.getRoleName() == "label":
                    labels[(page_name, node.name)] = box[3] - box[1]
                if node.getRoleName() == "text":
                    text = node.queryText()
                    if text.characterCount > 0:
                        heights[node.name] = text.getCharacterExtents(0, pyatspi.DESKTOP_COORDS)[3]
            if len(set(heights.values())) > 1:
                failures.append("%d dpi, %s: characters of different heights %r" % (dpi, page_name, heights))
        line = labels[("ZEMITRON KALKULATOR", ONE_LINE)]
        for name, lines in wrapped.items():
            if name not in labels:
                failures.append("%d dpi: label %r not found" % (dpi, name))
            elif labels[name] != lines * line:
                failures.append("%d dpi: %r is %d px high, not %d lines of %d" % (dpi, name, labels[name], lines, line))
    finally:
        session.close()
    for f in failures:
        print("FAIL:", f, flush=True)
    print("%d dpi: %s" % (dpi, "failed" if failures else "passed"), flush=True)
    return 1 if failures else 0


def main():
    program = sys.argv[1]
    if len(sys.argv) == 4 and sys.argv[2] == "--dpi":
        return check_row(program, int(sys.argv[3]))
    status = 0
    here = os.path.dirname(os.path.abspath(__file__))
    for dpi, _ in CASES:
        rc = subprocess.call(["dbus-run-session", "--", sys.executable, os.path.join(here, "layout.py"), program,
                              "--dpi", str(dpi)])
        status = status or rc
    return status


if __name__ == "__main__":
    sys.exit(main())
