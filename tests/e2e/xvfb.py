"""An X server of the test's own (Xvfb on a free display), and waiting for
what must happen. Every wait has a deadline generous enough for a loaded
machine: the program, the X server and the screen reader may each take many
seconds there, and when things are fast the wait costs nothing."""
import os
import subprocess
import tempfile
import time

# Seconds to wait for anything that must happen.
DEADLINE = float(os.environ.get("ZK_E2E_DEADLINE", "180"))


def wait_until(what, condition, seconds=None):
    """Polls `condition` until it gives a true value, which it returns; stops
    the test, naming `what`, when `seconds` (DEADLINE) pass first."""
    deadline = time.monotonic() + (DEADLINE if seconds is None else seconds)
    while True:
        found = condition()
        if found:
            return found
        if time.monotonic() > deadline:
            raise SystemExit("gave up waiting for %s" % what)
        time.sleep(0.1)


def settle(read, expected, seconds=None):
    """What `read` gives once it gives `expected`, or at the deadline: for
    a value that an action changes later (a click is animated, a result is
    written after the event that asked for it)."""
    deadline = time.monotonic() + (DEADLINE if seconds is None else seconds)
    while True:
        value = read()
        if value == expected or time.monotonic() > deadline:
            return value
        time.sleep(0.1)


def start_xvfb():
    """Starts Xvfb on the first free display; gives the process and ":N"."""
    read_fd, write_fd = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1280x800x24", "-nolisten", "tcp"],
                            pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_fd)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read_fd, 16)
        if not chunk:
            raise SystemExit("Xvfb did not start")
        number += chunk
    os.close(read_fd)
    return xvfb, ":" + number.decode().strip()


def xdotool(env, *args):
    """xdotool's words on env's display."""
    return subprocess.run(["xdotool", *args], env=env, capture_output=True, text=True).stdout.split()


def wait_for_window(env, title="^ZEMITRON KALKULATOR$"):
    """The id of the first visible window whose name matches `title`, as
    xdotool finds it on env's display."""
    return wait_until("a window named %s" % title,
                      lambda: (xdotool(env, "search", "--onlyvisible", "--name", title) or [None])[0])


def focused_window(env):
    """The id of the window that has the keyboard focus."""
    return (xdotool(env, "getwindowfocus") or [None])[0]


def start_window_manager(env, program="openbox", **popen):
    """Starts the window manager on env's display (`popen`: more of
    subprocess.Popen's arguments) and returns its process once it has
    announced itself there. A window manager that ends before that stops the
    test at once, with its status and what it wrote, rather than at the
    deadline with nothing to go on."""
    log = tempfile.TemporaryFile()
    manager = subprocess.Popen([program], env=env, stdout=log, stderr=subprocess.STDOUT, **popen)

    def announced():
        if manager.poll() is not None:
            log.seek(0)
            raise SystemExit("the window manager (%s) ended with status %d before it announced itself:\n%s"
                             % (program, manager.returncode, log.read().decode(errors="replace")))
        found = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=env, capture_output=True, text=True)
        return "window id" in found.stdout
    wait_until("the window manager (%s) to announce itself" % program, announced)
    return manager


def wait_for_accessibility_bus(env):
    """Until the AT-SPI bus launcher that the test started answers on the
    session bus. Its name is asked after without starting anything: a call
    to org.a11y.Bus before the launcher owns the name makes D-Bus start a
    launcher of its own, with D-Bus's environment and so without the test's
    DISPLAY, and when that one wins the name, the registry under it has no
    X server to send the keys it synthesizes to: not one reaches the
    program in the whole run."""
    def bus(*call):
        found = subprocess.run(["dbus-send", "--session", "--print-reply", *call], env=env, capture_output=True,
                               text=True)
        return found.stdout.split() if found.returncode == 0 else []

    wait_until("the accessibility bus launcher", lambda: bus(
        "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner",
        "string:org.a11y.Bus")[-1:] == ["true"])
    wait_until("the accessibility bus", lambda: bus("--dest=org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus.GetAddress"))


def window_manager_round_trip(display_name):
    """Returns once the window manager has handled every event the X server
    sent it before this call: it takes its events in order, and it answers a
    _NET_REQUEST_FRAME_EXTENTS for a window of ours by setting a property."""
    from Xlib import X, display, protocol
    dpy = display.Display(display_name)
    try:
        root = dpy.screen().root
        probe = root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
        extents = dpy.intern_atom("_NET_FRAME_EXTENTS")
        request = protocol.event.ClientMessage(window=probe, client_type=dpy.intern_atom("_NET_REQUEST_FRAME_EXTENTS"),
                                               data=(32, [0, 0, 0, 0, 0]))
        root.send_event(request, event_mask=X.SubstructureRedirectMask | X.SubstructureNotifyMask)
        dpy.flush()
        wait_until("the window manager's answer",
                   lambda: probe.get_full_property(extents, X.AnyPropertyType) is not None)
        probe.destroy()
    finally:
        dpy.close()
