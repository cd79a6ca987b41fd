"""An X server of the test's own: Xvfb on a free display."""
import os
import subprocess
import time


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


def wait_for_window(env, title="^ZEMITRON KALKULATOR$", seconds=20):
    """The id of the first visible window whose name matches `title`, as
    xdotool finds it on env's display; stops the test when none appears."""
    deadline = time.time() + seconds
    while time.time() < deadline:
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", title], env=env,
                               capture_output=True, text=True).stdout.split()
        if found:
            return found[0]
        time.sleep(0.2)
    raise SystemExit("the window did not appear")
