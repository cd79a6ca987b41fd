"""The real program on an X server and an AT-SPI bus of the test's own, and
the ways a test finds and works its controls through AT-SPI. Run under
dbus-run-session, so that the bus is the test's alone."""
import os
import subprocess

from xvfb import (focused_window, start_xvfb, wait_for_accessibility_bus, wait_for_window, start_window_manager,
                  wait_until)


def wait_for(what, find, seconds=None):
    """What `find` gives once it gives something other than None."""
    found = []

    def look():
        value = find()
        if value is not None:
            found.append(value)
        return value is not None
    wait_until(what, look, seconds)
    return found[0]


class Session:
    """Xvfb, the AT-SPI bus and the program; `extra_env` goes to the program.
    With `window_manager`, openbox manages the windows and the session starts
    once the program's window has the keyboard, as a user's desktop gives it:
    key events then reach the program wherever the pointer is."""

    def __init__(self, program, extra_env=None, window_manager=False):
        self.xvfb, display = start_xvfb()
        os.environ["DISPLAY"] = display
        os.environ["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        os.environ["NO_AT_BRIDGE"] = "0"
        self.helpers = []
        if window_manager:
            self.helpers.append(start_window_manager(os.environ))
        for launcher in ("/usr/libexec/at-spi-bus-launcher", "/usr/lib/at-spi2-core/at-spi-bus-launcher"):
            if os.path.exists(launcher):
                self.helpers.append(subprocess.Popen([launcher, "--launch-immediately"], stdout=subprocess.DEVNULL,
                                                     stderr=subprocess.DEVNULL))
                break
        wait_for_accessibility_bus(os.environ)
        # Regional settings with the decimal comma, as the fields' default texts are written.
        env = dict(os.environ, QT_QPA_PLATFORM="xcb", LC_ALL="sr_RS.UTF-8", LANG="sr_RS.UTF-8", **(extra_env or {}))
        self.app = subprocess.Popen([program], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        import pyatspi  # once the bus is up
        self.pyatspi = pyatspi

        def find_app():
            for a in pyatspi.Registry.getDesktop(0):
                if a is not None and a.name == "zemitron-kalkulator":
                    return a
            return None

        self.root = wait_for("the application on the AT-SPI bus", find_app)
        if window_manager:
            window = wait_for_window(os.environ)
            wait_until("the window active", lambda: focused_window(os.environ) == window)

    def close(self):
        self.app.terminate()
        self.app.wait(timeout=60)
        for h in self.helpers:
            h.terminate()
            h.wait(timeout=60)
        self.xvfb.terminate()
        self.xvfb.wait(timeout=60)

    def find(self, role, named, within=None):
        def match(node):
            return node is not None and node.getRoleName() == role and node.name == named
        return self.pyatspi.findDescendant(within or self.root, match, breadth_first=True)

    def press(self, node):
        """The node's first action (a click may be animated: what it does
        is waited for by the caller)."""
        node.queryAction().doAction(0)

    def page(self, named):
        """Opens the page by its tab and gives the page itself, to search in."""
        self.press(wait_for("tab " + named, lambda: self.find("page tab", named)))
        return wait_for("page " + named, lambda: self.pyatspi.findDescendant(
            self.root, lambda n: n is not None and n.name == named and
            n.getRoleName() not in ("page tab", "page tab list", "push button", "frame", "window", "dialog", "notification")
            and n.getState().contains(self.pyatspi.STATE_SHOWING),
            breadth_first=True))


class HeardKeys:
    """The key presses the program receives, by name ("Down", "Return"), as a
    screen reader hears them: Qt's AT-SPI bridge tells the registry of each
    key press before the program handles it, and the registry tells its
    keystroke listeners. The bridge tells only while some client listens to
    the program's events, as a screen reader always does; a listener of focus
    changes is that client here. The keys are heard as they are sent, without
    modifiers (no lock key is on in the test's own X server)."""

    def __init__(self, pyatspi):
        from gi.repository import GLib
        self._context = GLib.MainContext.default()
        self._keys = []
        self._focus_changes = 0
        pyatspi.Registry.registerEventListener(self._focus_changed, "object:state-changed:focused")
        pyatspi.Registry.registerKeystrokeListener(self._pressed, mask=0, kind=(pyatspi.KEY_PRESSED_EVENT,),
                                                   synchronous=False, preemptive=False)

    def _focus_changed(self, event):
        self._focus_changes += 1

    def _pressed(self, event):
        self._keys.append(event.event_string)
        return False  # the key goes on to the program

    def _dispatch(self):
        """Runs the listeners for what has arrived (AT-SPI calls do it too)."""
        while self._context.iteration(False):
            pass

    def wait_until_told(self):
        """Until a focus change of the program has been heard: the program
        then knows of the listeners, and tells its keys too."""
        def told():
            self._dispatch()
            return self._focus_changes > 0
        wait_until("the program telling its focus changes", told)

    def count(self, name):
        """How many presses of the key `name` the program has received."""
        self._dispatch()
        return self._keys.count(name)
