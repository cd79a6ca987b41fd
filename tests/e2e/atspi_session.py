"""The real program on an X server and an AT-SPI bus of the test's own, and
the ways a test finds and works its controls through AT-SPI. Run under
dbus-run-session, so that the bus is the test's alone."""
import os
import subprocess
import time

from xvfb import start_xvfb


def wait_for(what, find, seconds=20):
    deadline = time.time() + seconds
    while time.time() < deadline:
        found = find()
        if found is not None:
            return found
        time.sleep(0.2)
    raise SystemExit("not found: " + what)


class Session:
    """Xvfb, the AT-SPI bus and the program; `extra_env` goes to the program."""

    def __init__(self, program, extra_env=None):
        self.xvfb, display = start_xvfb()
        os.environ["DISPLAY"] = display
        os.environ["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        os.environ["NO_AT_BRIDGE"] = "0"
        self.helpers = []
        for launcher in ("/usr/libexec/at-spi-bus-launcher", "/usr/lib/at-spi2-core/at-spi-bus-launcher"):
            if os.path.exists(launcher):
                self.helpers.append(subprocess.Popen([launcher, "--launch-immediately"], stdout=subprocess.DEVNULL,
                                                     stderr=subprocess.DEVNULL))
                break
        time.sleep(1)
        # Regional settings with the decimal comma, as the fields' default texts are written.
        env = dict(os.environ, QT_QPA_PLATFORM="xcb", LC_ALL="sr_RS.UTF-8", LANG="sr_RS.UTF-8", **(extra_env or {}))
        self.app = subprocess.Popen([program], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(2)
        import pyatspi  # once the bus and the program are up
        self.pyatspi = pyatspi

        def find_app():
            for a in pyatspi.Registry.getDesktop(0):
                if a is not None and a.name == "zemitron-kalkulator":
                    return a
            return None

        self.root = wait_for("the application on the AT-SPI bus", find_app)

    def close(self):
        self.app.terminate()
        self.app.wait(timeout=10)
        for h in self.helpers:
            h.terminate()
        self.xvfb.terminate()
        self.xvfb.wait(timeout=10)

    def find(self, role, named, within=None):
        def match(node):
            return node is not None and node.getRoleName() == role and node.name == named
        return self.pyatspi.findDescendant(within or self.root, match, breadth_first=True)

    def press(self, node):
        node.queryAction().doAction(0)
        time.sleep(0.3)

    def page(self, named):
        """Opens the page by its tab and gives the page itself, to search in."""
        self.press(wait_for("tab " + named, lambda: self.find("page tab", named)))
        return wait_for("page " + named, lambda: self.pyatspi.findDescendant(
            self.root, lambda n: n is not None and n.name == named and
            n.getRoleName() not in ("page tab", "page tab list", "push button", "frame", "window", "dialog", "notification"),
            breadth_first=True))
