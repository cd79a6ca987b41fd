#!/usr/bin/python3
"""A blind engineer's session with Orca, end to end: the real program and
Orca (Debian's, with speech-dispatcher and espeak-ng on a null audio output)
in one D-Bus session under Xvfb, xdotool as the keyboard, and what Orca says
read from its speech log. Each step of the table is keys and what must then
be heard (and what must not).

    dbus-run-session -- orca_speech.py /path/to/zemitron-kalkulator
"""
import logging
import os
import shutil
import subprocess
import sys
import tempfile
import time

from xvfb import DEADLINE, focused_window, start_xvfb, wait_for_accessibility_bus, wait_for_window, wait_until

# What the user does, the keys ("type:" types text; "until:KEY:N" presses KEY
# until what the step must say is heard, at most N times, each press once the
# one before has been spoken), what must be heard after it (every fragment,
# in any utterance) and what must not be heard.
STEPS = [
    ("the window gets the focus", [], ["ZEMITRON KALKULATOR frame"], []),
    ("Tab to the chooser's first button", ["Tab"], ["ZEMITRON KALKULATOR push button"], []),
    ("Space opens the generator page: the flow field, its value whole and selected, and how to calculate",
     ["space"], ["Potrošnja vode, srednja dnevna", "40 selected", "F9 ili Ctrl+Enter: izračunaj"], ["4 selected"]),
    ("typing replaces the selected value", ["type:250"], ["Selection deleted"], []),
    ("F9: the recommendation for 250 l/s is spoken", ["F9"], ["Preporučen kapacitet ZEMITRON uređaja: 1000 g/h"], []),
    ("flat review down to the recommendation reads its value", ["until:KP_Prior:12"],
     ["Preporučen kapacitet ZEMITRON uređaja: 1000 g/h"], []),
    ("Ctrl+Tab to the dosing page: its name, the field and how to calculate", ["ctrl+Tab"],
     ["DS KALKULATOR. F9 ili Ctrl+Enter: izračunaj", "Potrošnja vode, maksimalna časovna"], []),
    ("F9: the count of pump pairs and the frequency are spoken", ["F9"],
     ["Potreban broj parova dozirnih pumpi (radna + rezervna): 1", "Radna frekvencija dozirnih pumpi: 96 %"],
     ["Potreban broj dozirnih pumpi"]),
    ("a flow that is no number and Ctrl+Return: the message and the field", ["ctrl+a", "type:abc", "ctrl+Return"],
     ["'abc' is not a valid floating point value.", "Greška u polju: Potrošnja vode"], []),
    ("Return closes the box; the flow typed anew replaces the text: 2 pairs at 60 %",
     ["Return", "focus:window", "type:50", "F9"],
     ["Potreban broj parova dozirnih pumpi (radna + rezervna): 2", "Radna frekvencija dozirnih pumpi: 60 %"], []),
    ("Tab: the unit group by its full name", ["Tab"], ["Jedinica mere protoka (J/M)"], ["J/M. J/M."]),
    ("Tab on to the efficiency: its name with the per-cent sign", ["Tab", "Tab", "Tab", "Tab", "Tab"],
     ["Projektovani stepen iskorišćenja pumpe (%)"], []),
]

# Run as Orca itself (see main): Orca with its speech log written, line by
# line, to a file. Orca's package is started directly, not through its
# launcher, which would look for other Orcas of the same user (a second test
# run, a person's own screen reader) and refuse to start, or, told to replace
# them, end them.
if len(sys.argv) > 2 and sys.argv[1] == "--orca":
    handler = logging.FileHandler(sys.argv[2], encoding="utf-8")
    handler.setFormatter(logging.Formatter("%(message)s"))
    logging.getLogger("speech").addHandler(handler)
    logging.getLogger("speech").setLevel(logging.INFO)
    from orca import orca
    settings_manager = orca.getSettingsManager()
    settings_manager.activate(sys.argv[3], {})
    sys.path.insert(0, settings_manager.getPrefsDir())
    sys.exit(orca.main())


def utterances(log):
    """What Orca has said so far, one utterance each."""
    if not os.path.exists(log):
        return []
    said = []
    for line in open(log, encoding="utf-8"):
        if line.startswith("SPEECH OUTPUT: '"):
            said.append(line[len("SPEECH OUTPUT: '"):].rsplit("'", 1)[0])
    return said


def main():
    program = sys.argv[1]
    work = tempfile.mkdtemp(prefix="zk-orca-")
    home, runtime, config = (os.path.join(work, d) for d in ("home", "runtime", "speech-dispatcher"))
    os.makedirs(home)
    os.makedirs(runtime, mode=0o700)
    # Speech through espeak-ng to libao's null driver: no sound card needed.
    shutil.copytree("/etc/speech-dispatcher", config)
    with open(os.path.join(config, "speechd.conf"), "a") as conf:
        conf.write('\nAddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"\nDefaultModule espeak-ng\n'
                   'AudioOutputMethod "libao"\n')
    with open(os.path.join(home, ".libao"), "w") as ao:
        ao.write("default_driver=null\n")
    log = os.path.join(work, "speech.log")

    xvfb, display = start_xvfb()
    env = dict(os.environ, DISPLAY=display, HOME=home, XDG_RUNTIME_DIR=runtime,
               QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", NO_AT_BRIDGE="0")
    processes = []

    def start(args, **kwargs):
        p = subprocess.Popen(args, env=kwargs.pop("env", env), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                             **kwargs)
        processes.append(p)
        return p

    def keys(*args):
        subprocess.run(["xdotool", *args], env=env, check=True)

    failures = []
    try:
        for launcher in ("/usr/libexec/at-spi-bus-launcher", "/usr/lib/at-spi2-core/at-spi-bus-launcher"):
            if os.path.exists(launcher):
                start([launcher, "--launch-immediately"])
                break
        wait_for_accessibility_bus(env)
        start(["speech-dispatcher", "--run-single", "--timeout", "0", "--config-dir", config])
        wait_until("speech-dispatcher", lambda: os.path.exists(os.path.join(runtime, "speech-dispatcher", "speechd.sock")))
        start([sys.executable, os.path.abspath(__file__), "--orca", log, os.path.join(work, "orca")])
        wait_until("Orca", lambda: "Screen reader on." in utterances(log))
        start([program], env=dict(env, QT_QPA_PLATFORM="xcb", LC_ALL="sr_RS.UTF-8", LANG="sr_RS.UTF-8"))
        window = wait_for_window(env)
        # Orca hears the window only once the program is on the AT-SPI bus.
        os.environ["DISPLAY"] = display
        import pyatspi
        wait_until("the program on the AT-SPI bus", lambda: any(
            a is not None and a.name == "zemitron-kalkulator" for a in pyatspi.Registry.getDesktop(0)))

        for what, presses, heard, unheard in STEPS:
            before = len(utterances(log))
            if not presses:
                keys("windowfocus", "--sync", window)
            said = []

            def heard_all():
                said[:] = utterances(log)[before:]
                return all(any(h in u for u in said) for h in heard)
            for press in presses:
                if press.startswith("type:"):
                    keys("type", "--delay", "120", press[5:])
                elif press.startswith("until:"):
                    _, key, most = press.split(":")
                    for _ in range(int(most)):
                        spoken = len(utterances(log))
                        keys("key", key)
                        try:
                            wait_until("Orca to speak after " + key, lambda: len(utterances(log)) > spoken)
                        except SystemExit:
                            break  # nothing more to review: reported below
                        if heard_all():
                            break
                elif press == "focus:window":
                    # A box has closed: the keyboard is back in the window.
                    wait_until("the keyboard in the window", lambda: focused_window(env) == window)
                else:
                    keys("key", press)
            try:
                wait_until("what this step must say", heard_all)
            except SystemExit:
                pass  # reported below
            # What follows at once belongs to this step: wait until Orca has
            # been quiet for a second.
            quiet_since, count = time.monotonic(), len(said)
            deadline = time.monotonic() + DEADLINE
            while time.monotonic() - quiet_since < 1 and time.monotonic() < deadline:
                time.sleep(0.1)
                if len(utterances(log)) - before != count:
                    quiet_since, count = time.monotonic(), len(utterances(log)) - before
            said = utterances(log)[before:]
            missing = [h for h in heard if not any(h in u for u in said)]
            wrong = [u for u in said for n in unheard if u.startswith(n)]
            ok = not missing and not wrong
            print("%s: %s\n    heard: %r" % ("ok" if ok else "FAIL", what, said), flush=True)
            if not ok:
                failures.append("%s: missing %r, wrongly heard %r" % (what, missing, wrong))
                if missing:
                    break  # the steps after it start from where this one should have ended
    finally:
        for p in reversed(processes):
            p.terminate()
        for p in processes:
            try:
                p.wait(timeout=60)
            except subprocess.TimeoutExpired:
                p.kill()
        xvfb.terminate()
        xvfb.wait()
        shutil.rmtree(work, ignore_errors=True)
    for f in failures:
        print("FAIL:", f)
    print("%d of %d steps heard as expected" % (len(STEPS) - len(failures), len(STEPS)) if not failures
          else "%d failed" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
