#!/usr/bin/python3
"""Accessibility, end to end: the real program under Xvfb with a D-Bus session
and the AT-SPI bus and a window manager, driven through AT-SPI alone. A generator calculation and a
dosing calculation with changed inputs, their results read back, and a
conversion failure whose error box is found and dismissed. The only keys,
Down and Return in the pump list, are counted as the program receives them.

    dbus-run-session -- accessibility.py /path/to/zemitron-kalkulator
"""
import sys

from atspi_session import HeardKeys, Session, wait_for
from xvfb import settle, wait_until

failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL:", what, flush=True)


def main():
    # Keys are sent through the AT-SPI registry as a screen reader sends
    # them: they go where the X server's keyboard focus is, which a window
    # manager gives to the program's window.
    session = Session(sys.argv[1], window_manager=True)
    pyatspi, root, find, page, press = session.pyatspi, session.root, session.find, session.page, session.press
    try:
        # The test sends keys only in the pump list: one Down and one Return.
        keys = HeardKeys(pyatspi)

        def set_text(node, text):
            node.queryEditableText().setTextContents(text)

        def text_of(node):
            t = node.queryText()
            return t.getText(0, t.characterCount)

        # Generator page: 250 m3/h with 0,80 + 1,20.
        generator = page("ZEMITRON KALKULATOR")
        set_text(find("text", "Potrošnja vode, srednja dnevna", generator), "250")
        press(find("radio button", "m3/h", generator))
        set_text(find("text", "Zahtevani rezidual hlora (mg/l)", generator), "0,80")
        set_text(find("text", "Hlorna potreba (mg/l)", generator), "1,20")
        press(find("push button", "Izračunaj", generator))
        grid = find("table", "Rezultati", generator)
        table = grid.queryTable()
        expected = ["8,33333333333333", "833,333333333333", "500", "50"]
        cells = settle(lambda: [table.getAccessibleAt(1, c).name for c in range(4)], expected)
        check(cells == expected, "generator results %r" % cells)
        # The results are read where screen readers read: the text of the
        # box, and its name, which carries the value for a review of the window.
        def result_box(label, within):
            return pyatspi.findDescendant(within, lambda n: n is not None and n.getRoleName() == "label"
                                          and (n.name or "").startswith(label + ": "))
        zemitron = result_box("Preporučen kapacitet ZEMITRON uređaja", generator)
        expected = ("500 g/h", "Preporučen kapacitet ZEMITRON uređaja: 500 g/h")
        recommendation = settle(lambda: (text_of(zemitron), zemitron.name), expected) if zemitron else None
        check(recommendation == expected, "recommendation %r" % (recommendation,))
        # A cell is spoken with its column's heading.
        headers = [table.getColumnHeader(c).name for c in range(4)]
        check(headers == ["POTREBNA KOLICINA HLORA (g/min)", "POTREBNA KOLICINA NaOCl (ml/min)",
                          "POTREBNA KOLICINA HLORA (g/h)", "POTREBNA KOLICINA NaOCl (l/h)"], "column headers %r" % headers)
        # The window is a frame with its caption; Izračunaj tells its key.
        frame = pyatspi.findDescendant(root, lambda n: n is not None and n.getRoleName() == "frame")
        check(frame is not None and frame.name == "ZEMITRON KALKULATOR", "the window as a frame")
        action = find("push button", "Izračunaj", generator).queryAction()
        check(action.getKeyBinding(0) == "F9", "Izračunaj key binding %r" % action.getKeyBinding(0))
        # An edit's text attributes cover its whole value.
        flow = find("text", "Potrošnja vode, srednja dnevna", generator).queryText()
        runs = [tuple(flow.getAttributeRun(i, False)[1:3]) for i in range(flow.characterCount)]
        check(all(r == (0, flow.characterCount) for r in runs), "attribute runs of the flow %r" % runs)

        # Dosing page: 72 l/s, efficiency 80, the second pump (5 l/h).
        dosing = page("DS KALKULATOR")
        set_text(find("text", "Potrošnja vode, maksimalna časovna", dosing), "72")
        set_text(find("text", "Projektovani stepen iskorišćenja pumpe (%)", dosing), "80")
        combo = find("combo box", "Tip dozirne pumpe", dosing)
        # The second entry: the list opened by its action, then Down and
        # Return through the AT-SPI registry, as a screen reader user chooses.
        press(combo)
        listed = wait_for("the pump list open", lambda: pyatspi.findDescendant(
            combo, lambda n: n is not None and n.getRoleName() == "list" and n.getState().contains(pyatspi.STATE_SHOWING)))

        def focused_entry():
            for item in listed:
                if item is not None and item.getState().contains(pyatspi.STATE_FOCUSED):
                    return item.name[:4]
            return None
        def list_open():
            return listed.getState().contains(pyatspi.STATE_SHOWING)

        def press_key(keysym, name, done, shown):
            """The key `name`, until `done` gives True. A key that has not
            reached the program 30 s after it was sent is pressed once more,
            as a screen reader user who hears nothing presses again, and the
            output says so; a key that reached the program is not pressed
            again, its effect is waited for. A key that still has no effect
            fails the check, described by `shown` as the window is then."""
            received = keys.count(name)
            pyatspi.Registry.generateKeyboardEvent(keysym, None, pyatspi.KEY_SYM)
            if settle(done, True, 30):
                return
            if keys.count(name) == received:
                print("RETRY: %s pressed again: 30 s after it was sent it had not reached the program (%s)"
                      % (name, shown()), flush=True)
                pyatspi.Registry.generateKeyboardEvent(keysym, None, pyatspi.KEY_SYM)
            if not settle(done, True):
                check(False, "%s in the pump list, received by the program %d time(s): no effect (%s)"
                      % (name, keys.count(name) - received, shown()))

        # Each key once the list shows what the one before it did: a screen
        # reader user presses the next key after hearing the last one.
        wait_until("the list's first entry spoken", lambda: focused_entry() == "KPR1")
        keys.wait_until_told()
        press_key(0xff54, "Down", lambda: focused_entry() != "KPR1", lambda: "focused entry %r" % focused_entry())
        focused = focused_entry()
        check(focused == "KPR2", "Down in the pump list: %r" % focused)
        press_key(0xff0d, "Return", lambda: not list_open(),
                  lambda: "the list %s, focused entry %r" % ("open" if list_open() else "closed", focused_entry()))
        entry = pyatspi.findDescendant(combo, lambda n: n is not None and n.getRoleName() == "text")
        value = settle(lambda: text_of(entry)[:4], "KPR2")
        check(value == "KPR2", "pump entry chosen: %r" % value)
        press(find("push button", "Izračunaj", dosing))
        names = ["Potrebna količina hlora (g/min)", "Potrebna količina NaOCl (ml/min)",
                 "Potrebna količina hlora (g/h)", "Potrebna količina NaOCl (l/h)",
                 "Potreban broj parova dozirnih pumpi (radna + rezervna)", "Radna frekvencija dozirnih pumpi"]
        fields = [find("text", n, dosing) for n in names[:4]] + [result_box(n, dosing) for n in names[4:]]
        # Residual and demand followed the user from the generator page: 72 × (0,80 + 1,20).
        expected = ["8,64", "864", "518,4", "51,84", "13", "79 %"]
        shown = settle(lambda: [text_of(f) for f in fields], expected)
        check(shown == expected, "dosing results %r" % shown)

        # A conversion failure: the error box, found and dismissed.
        set_text(find("text", "Zahtevani rezidual hlora (mg/l)", dosing), "abc")
        press(find("push button", "Izračunaj", dosing))

        def find_box():
            for window in root:
                if window is None:
                    continue
                label = pyatspi.findDescendant(
                    window, lambda n: n is not None and "'abc' is not a valid floating point value." in (n.name or ""))
                if label is not None:
                    return window
            return None

        box = wait_for("the error box", find_box)
        check(box.name == "zemitron-kalkulator", "error box caption %r" % box.name)
        ok = pyatspi.findDescendant(box, lambda n: n is not None and n.getRoleName() == "push button")
        press(ok)
        check(wait_for("the box gone", lambda: None if find_box() else True), "error box dismissed")

        # Exactly one Down and one Return reached the program, however often
        # a key was sent: a lost key pressed again and then arriving late
        # would be a second one. A second Return in the window (where the
        # focus is after the list closes) changes nothing that can be read,
        # so the keys themselves are counted, at the end of the test, seconds
        # after the last of them was sent.
        received = {name: keys.count(name) for name in ("Down", "Return")}
        check(received == {"Down": 1, "Return": 1}, "keys received by the program %r" % received)
    finally:
        session.close()
    print("%d passed, %d failed" % (0 if failures else 1, 1 if failures else 0))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
