#!/usr/bin/python3
"""The error box keeps the keyboard, end to end: the real program under Xvfb
with a window manager (openbox). A failing calculation opens the box; the
user clicks the main window, which the window manager activates, and presses
Return: the box must close.

    error_box_keyboard.py /path/to/zemitron-kalkulator
"""
import os
import subprocess
import sys

from xvfb import (focused_window, settle, start_xvfb, wait_for_window, start_window_manager, wait_until,
                  window_manager_round_trip, xdotool)

BOX = "^zemitron-kalkulator$"  # the box's caption is the program's title


def main():
    program = sys.argv[1]
    xvfb, name = start_xvfb()
    env = dict(os.environ, DISPLAY=name, QT_QPA_PLATFORM="xcb", LC_ALL="C.UTF-8")
    manager = start_window_manager(env)
    app = subprocess.Popen([program], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def boxes():
        return xdotool(env, "search", "--onlyvisible", "--name", BOX)

    failures = []
    try:
        window = wait_for_window(env)
        # The window manager activates the window it has just framed.
        wait_until("the window active", lambda: focused_window(env) == window)

        def click(x, y, times=1):
            xdotool(env, "mousemove", "--window", window, str(x), str(y), "click", "--repeat", str(times), "1")

        # The program takes these events in the order they are sent.
        click(144, 26)          # the generator page's tab
        click(138, 128, 3)      # the flow field, its text selected
        xdotool(env, "type", "abc")
        click(850, 108)         # Σ
        box = settle(lambda: len(boxes()), 1)
        if box != 1:
            failures.append("%d error boxes after the failing calculation, not 1" % box)
        else:
            box = boxes()[0]
            wait_until("the box to have the keyboard", lambda: focused_window(env) == box)
            click(500, 450)     # the main window, behind the box
            # The window manager activates the main window; the program must
            # hand the keyboard back to its box.
            window_manager_round_trip(name)
            kept = settle(lambda: focused_window(env), box)
            if kept != box:
                failures.append("the keyboard went to %s, not to the box %s" % (kept, box))
            xdotool(env, "key", "Return")
            left = settle(lambda: len(boxes()), 0)
            if left != 0:
                failures.append("Return after a click on the main window left the box open")
    finally:
        app.kill()
        manager.terminate()
        xvfb.terminate()
        xvfb.wait()
    for f in failures:
        print("FAIL:", f)
    print("%d passed, %d failed" % (0 if failures else 1, 1 if failures else 0))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
