#!/usr/bin/python3
"""End to end: the real program under Xvfb. Finds its window, checks where it
stands and what it is called, asks it to close as a window manager would, and
expects exit code 0.

    close_window.py /path/to/zemitron-kalkulator [--wm openbox] [-- program arguments]

With a window manager, the outer frame it draws must stand at the stored
place with the stored size. The program reads no arguments: given Qt's own
options (-qwindowtitle, -platform and the like), it must start and look the
same. Panels label the minimised window by its icon name, the program's
title.
"""
import os
import subprocess
import sys

from xvfb import DEADLINE, settle, start_xvfb, start_window_manager, wait_until

from Xlib import X, Xatom, display, protocol


def find_window(dpy, name):
    net_wm_name = dpy.intern_atom("_NET_WM_NAME")
    utf8 = dpy.intern_atom("UTF8_STRING")
    def search(window, depth):
        for child in window.query_tree().children:
            prop = child.get_full_property(net_wm_name, utf8)
            title = prop.value.decode() if prop else child.get_wm_name()
            if title == name and child.get_attributes().map_state == X.IsViewable:
                return child
            # A window manager puts the window into a frame of its own.
            found = search(child, depth - 1) if depth > 0 else None
            if found:
                return found
        return None

    return wait_until("the window " + name, lambda: search(dpy.screen().root, 2))


def main():
    program = sys.argv[1]
    rest = sys.argv[2:]
    arguments = rest[rest.index("--") + 1:] if "--" in rest else []
    wm = rest[1] if len(rest) > 1 and rest[0] == "--wm" else None
    xvfb, name = start_xvfb()
    env = dict(os.environ, DISPLAY=name, QT_QPA_PLATFORM="xcb")
    manager = start_window_manager(env, wm) if wm else None
    app = subprocess.Popen([program] + arguments, env=env)
    failures = []
    try:
        dpy = display.Display(name)
        window = find_window(dpy, "ZEMITRON KALKULATOR")

        def outer_frame():
            """Where the outer frame stands (without a window manager, the
            client itself); a window manager frames the window after it is
            shown."""
            geometry = window.get_geometry()
            origin = window.translate_coords(dpy.screen().root, 0, 0)
            left = right = top = bottom = 0
            if manager:
                extents = window.get_full_property(dpy.intern_atom("_NET_FRAME_EXTENTS"), Xatom.CARDINAL)
                if extents:
                    left, right, top, bottom = extents.value
            return (-origin.x - left, -origin.y - top, geometry.width + left + right, geometry.height + top + bottom)

        where = settle(outer_frame, (298, 194, 967, 552))
        if where != (298, 194, 967, 552):
            failures.append("window at %s, expected (298, 194, 967, 552)" % (where,))
        wm_class = window.get_wm_class()
        if not wm_class or wm_class[1] != "zemitron-kalkulator":
            failures.append("WM_CLASS %r" % (wm_class,))
        icon_name = window.get_full_property(dpy.intern_atom("WM_ICON_NAME"), X.AnyPropertyType)
        net_icon_name = window.get_full_property(dpy.intern_atom("_NET_WM_ICON_NAME"), dpy.intern_atom("UTF8_STRING"))
        names = tuple(p.value.decode() if p else None for p in (icon_name, net_icon_name))
        if names != ("zemitron-kalkulator", "zemitron-kalkulator"):
            failures.append("icon names (WM_ICON_NAME, _NET_WM_ICON_NAME) %r" % (names,))
        # The window's face keeps the classic button-face grey (a style sheet
        # given with -stylesheet would recolour it).
        def face_colour():
            pixel = window.get_image(4, 4, 1, 1, X.ZPixmap, 0xffffffff).data
            return (pixel[2], pixel[1], pixel[0])

        face = settle(face_colour, (212, 208, 200))  # painted after it is shown
        if face != (212, 208, 200):
            failures.append("window face %r, expected (212, 208, 200)" % (face,))
        protocols = dpy.intern_atom("WM_PROTOCOLS")
        delete = dpy.intern_atom("WM_DELETE_WINDOW")
        event = protocol.event.ClientMessage(window=window, client_type=protocols,
                                             data=(32, [delete, X.CurrentTime, 0, 0, 0]))
        window.send_event(event, event_mask=X.NoEventMask)
        dpy.flush()
        code = app.wait(timeout=DEADLINE)
        if code != 0:
            failures.append("exit code %d, expected 0" % code)
    finally:
        if app.poll() is None:
            app.kill()
        if manager:
            manager.terminate()
        xvfb.terminate()
        xvfb.wait()
    for f in failures:
        print("FAIL:", f)
    print("%d passed, %d failed" % (0 if failures else 1, 1 if failures else 0))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
