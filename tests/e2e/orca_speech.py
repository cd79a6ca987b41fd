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

from xvfb import start_xvfb, wait_for_window

# What the user does, the keys ("type:" types text), what must be heard
# after it (every fragment, in any utterance) and what must not be heard.
STEPS = [
    ("the window gets the focus", [], ["ZEMITRON KALKULATOR frame"], []),
    ("Ctrl+Tab to the generator page", ["ctrl+Tab"], ["ZEMITRON KALKULATOR page tab"], []),
    ("Tab into the flow field: its value whole", ["Tab"], ["40 selected"], ["4 selected"]),
    ("a new flow", ["type:250"], [], []),
    ("F9: the recommendation is spoken", ["F9"], ["Preporučen kapacitet ZEMITRON uređaja: 1000 g/h"], []),
    ("Ctrl+Tab to the dosing page: its name is spoken", ["ctrl+Tab"], ["DS KALKULATOR", "Potrošnja vode"], []),
    ("F9: the pump count and the frequency are spoken", ["F9"],
     ["Potreban broj dozirnih pumpi: 1", "Radna frekvencija dozirnih pumpi: 96 %"], []),
    ("a flow that is no number and Ctrl+Return: the message", ["ctrl+a", "type:abc", "ctrl+Return"],
     ["'abc' is not a valid floating point value."], []),
    ("Return closes the box, Tab: the unit group by its full name", ["Return", "Tab"],
     ["Jedinica mere protoka (J/M)"], ["J/M. J/M."]),
    ("Tab on to the efficiency: its name with the per-cent sign", ["Tab", "Tab", "Tab", "Tab", "Tab"],
     ["Projektovani stepen iskorišćenja pumpe (%)"], []),
]

# Run as Orca itself (see main): Orca with its speech log written, line by
# line, to a file.
if len(sys.argv) > 2 and sys.argv[1] == "--orca":
    handler = logging.FileHandler(sys.argv[2], encoding="utf-8")
    handler.setFormatter(logging.Formatter("%(message)s"))
    logging.getLogger("speech").addHandler(handler)
    logging.getLogger("speech").setLevel(logging.INFO)
    sys.argv = ["orca"] + sys.argv[3:]
    import runpy
    runpy.run_path("/usr/bin/orca", run_name="__main__")
    sys.exit(0)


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
        start(["speech-dispatcher", "--run-single", "--timeout", "0", "--config-dir", config])
        time.sleep(1)
        start([sys.executable, os.path.abspath(__file__), "--orca", log, "--replace", "-u", os.path.join(work, "orca")])
        deadline = time.time() + 30
        while "Screen reader on." not in utterances(log):
            if time.time() > deadline:
                raise SystemExit("Orca did not start")
            time.sleep(0.2)
        start([program], env=dict(env, QT_QPA_PLATFORM="xcb", LC_ALL="sr_RS.UTF-8", LANG="sr_RS.UTF-8"))
        window = wait_for_window(env)
        time.sleep(1)

        for what, presses, heard, unheard in STEPS:
            before = len(utterances(log))
            if not presses:
                keys("windowfocus", "--sync", window)
            for press in presses:
                if press.startswith("type:"):
                    keys("type", "--delay", "120", press[5:])
                else:
                    keys("key", press)
                time.sleep(0.3)
            deadline = time.time() + 10
            said = []
            while time.time() < deadline:
                said = utterances(log)[before:]
                if all(any(h in u for u in said) for h in heard):
                    break
                time.sleep(0.2)
            time.sleep(0.8)  # what follows at once belongs to this step
            said = utterances(log)[before:]
            missing = [h for h in heard if not any(h in u for u in said)]
            wrong = [u for u in said for n in unheard if u.startswith(n)]
            ok = not missing and not wrong
            print("%s: %s\n    heard: %r" % ("ok" if ok else "FAIL", what, said), flush=True)
            if not ok:
                failures.append("%s: missing %r, wrongly heard %r" % (what, missing, wrong))
    finally:
        for p in reversed(processes):
            p.terminate()
        for p in processes:
            try:
                p.wait(timeout=10)
            except subprocess.TimeoutExpired:
                p.kill()
        xvfb.terminate()
        xvfb.wait()
        shutil.rmtree(work, ignore_errors=True)
    for f in failures:
        print("FAIL:", f)
    print("%d steps heard as expected, %d not" % (len(STEPS) - len(failures), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
