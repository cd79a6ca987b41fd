"""Orca, the screen reader, in a test's own session, and what it says.

Orca is Debian's, speaking through speech-dispatcher and espeak-ng to libao's
null driver (no sound card needed); what it says is read from its speech log,
one utterance a line. Orca's package is started directly, not through its
launcher, which would look for other Orcas of the same user (a second test
run, a person's own screen reader) and refuse to start, or, told to replace
them, end them. A test script that uses this module runs itself as Orca:

    if len(sys.argv) > 1 and sys.argv[1] == screen_reader.ORCA:
        screen_reader.run_orca(sys.argv[2:])
"""
import logging
import os
import re
import shutil
import subprocess
import sys
import time

from xvfb import DEADLINE, wait_until

ORCA = "--orca"


def run_orca(args):
    """Orca itself (the test script run again with ORCA LOG PREFS): its
    speech log written line by line to LOG, its settings kept in PREFS."""
    log, prefs = args
    handler = logging.FileHandler(log, encoding="utf-8")
    handler.setFormatter(logging.Formatter("%(message)s"))
    logging.getLogger("speech").addHandler(handler)
    logging.getLogger("speech").setLevel(logging.INFO)
    from orca import orca
    settings_manager = orca.getSettingsManager()
    settings_manager.activate(prefs, {})
    sys.path.insert(0, settings_manager.getPrefsDir())
    sys.exit(orca.main())


class ScreenReader:
    """Speech and Orca for a session whose files live in `work`: `env` (the
    session's environment) gets its home and runtime folders; `start(args,
    env=...)` starts a process of the session."""

    def __init__(self, work, env):
        self.home, self.runtime, self.config = (os.path.join(work, d) for d in ("home", "runtime", "speech-dispatcher"))
        self.prefs = os.path.join(work, "orca")
        self.log = os.path.join(work, "speech.log")
        os.makedirs(self.home)
        os.makedirs(self.runtime, mode=0o700)
        shutil.copytree("/etc/speech-dispatcher", self.config)
        with open(os.path.join(self.config, "speechd.conf"), "a") as conf:
            conf.write('\nAddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"\nDefaultModule espeak-ng\n'
                       'AudioOutputMethod "libao"\n')
        with open(os.path.join(self.home, ".libao"), "w") as ao:
            ao.write("default_driver=null\n")
        env.update(HOME=self.home, XDG_RUNTIME_DIR=self.runtime)

    def start(self, start, script, orca_env=None):
        """Starts speech-dispatcher and then Orca (`script`, the test script
        run as Orca), and waits until Orca has said that it is on."""
        start(["speech-dispatcher", "--run-single", "--timeout", "0", "--config-dir", self.config])
        wait_until("speech-dispatcher",
                   lambda: os.path.exists(os.path.join(self.runtime, "speech-dispatcher", "speechd.sock")))
        start([sys.executable, os.path.abspath(script), ORCA, self.log, self.prefs], **({"env": orca_env} if orca_env else {}))
        wait_until("Orca", lambda: "Screen reader on." in self.utterances())

    def utterances(self):
        """What Orca has said so far, one utterance each."""
        if not os.path.exists(self.log):
            return []
        said = []
        for line in open(self.log, encoding="utf-8"):
            # SPEECH OUTPUT: 'text', and for a key's echo its voice: 'tab ' {'established': False}
            found = re.match(r"SPEECH OUTPUT: '(.*)'(?: \{.*\})?$", line.rstrip("\n"))
            if found:
                said.append(found.group(1))
        return said

    def quiet(self, since, seconds=0.6):
        """Until Orca has said something after utterance `since` and then
        nothing for `seconds`: what a key brings is heard whole before the
        next key (a listener waits for it too). Gives what was said."""
        wait_until("Orca to speak", lambda: len(self.utterances()) > since)
        count, quiet_since = len(self.utterances()), time.monotonic()
        deadline = time.monotonic() + DEADLINE
        while time.monotonic() - quiet_since < seconds and time.monotonic() < deadline:
            time.sleep(0.1)
            if len(self.utterances()) != count:
                count, quiet_since = len(self.utterances()), time.monotonic()
        return self.utterances()[since:]


def end(processes):
    """Ends the processes a test started (each the leader of its own process
    group, which holds its children), the last started first."""
    for p in reversed(processes):
        try:
            os.killpg(p.pid, 15)
        except ProcessLookupError:
            pass
    for p in processes:
        try:
            p.wait(timeout=60)
        except subprocess.TimeoutExpired:
            os.killpg(p.pid, 9)
            p.wait()
