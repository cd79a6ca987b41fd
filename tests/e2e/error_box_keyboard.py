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
import time

from xvfb import start_xvfb, wait_for_window

BOX = "^zemitron-kalkulator$"  # the box's caption is the program's title


def main():
    program = sys.argv[1]
    xvfb, name = start_xvfb()
    env = dict(os.environ, DISPLAY=name, QT_QPA_PLATFORM="xcb", LC_ALL="C.UTF-8")
    manager = subprocess.Popen(["openbox"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(1)
    app = subprocess.Popen([program], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def xdotool(*args):
        return subprocess.run(["xdotool", *args], env=env, capture_output=True, text=True).stdout.split()

    def boxes():
        return len(xdotool("search", "--onlyvisible", "--name", BOX))

    failures = []
    try:
        window = wait_for_window(env)
        time.sleep(0.5)

        def click(x, y, times=1):
            xdotool("mousemove", "--window", window, str(x), str(y), "click", "--repeat", str(times), "1")
            time.sleep(0.4)

        click(144, 26)          # the generator page's tab
        click(138, 128, 3)      # the flow field, its text selected
        xdotool("type", "abc")
        click(850, 108)         # Σ
        if boxes() != 1:
            failures.append("no error box after the failing calculation")
        click(500, 450)         # the main window, behind the box
        xdotool("key", "Return")
        time.sleep(0.5)
        if boxes() != 0:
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
