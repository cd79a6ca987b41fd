#!/usr/bin/python3
"""A blind engineer's session with the web page and Orca, end to end:
Debian's Chromium (not headless) with the page opened from disk, in Xvfb under
openbox, Orca in the same D-Bus session, xdotool as the keyboard, and what
Orca says read from its speech log. Each step of the table is keys, pressed
one at a time as a listener presses them (each once Orca has answered the one
before), and what must then be heard.

    dbus-run-session -- web_orca_speech.py build-web/zemitron-kalkulator.html [--keep-going]

With --keep-going the steps after a failed one are run too (each from where
the failed one left off), to see every step that fails on a page.
"""
import os
import pathlib
import subprocess
import sys
import tempfile
import time

import screen_reader
from xvfb import focused_window, start_xvfb, wait_for_accessibility_bus, wait_for_window, \
    start_window_manager, wait_until

if len(sys.argv) > 1 and sys.argv[1] == screen_reader.ORCA:
    screen_reader.run_orca(sys.argv[2:])


class Once(str):
    """A fragment that must be heard in exactly one utterance of its step."""


class Alone(str):
    """An utterance that must not be heard by itself in its step: a text out
    of its context (a field's description read without the field)."""


FAILURE = "Potrošnja vode: upišite broj, na primer 40 ili 0,5."
CLEARED = "Rezultati su obrisani: ulazni podaci su promenjeni."


def chosen(calculator):
    return "Kalkulator %s izabran; polja su ispod, Enter u polju računa." % calculator


def calculate_and_read(calculator, field, announced, results):
    """The steps of one calculator: chosen from the one before, its flow
    field, Enter, and every result read in browse mode under its heading."""
    return [
        ("back to the calculator choice", ["ctrl+Home", "Tab"], ["selected radio button"], []),
        ("focus mode, Right: %s, said with how to calculate" % calculator, ["Insert+a", "Right"],
         ["Focus mode", calculator, chosen(calculator)], []),
        ("Tab, Tab: the flow field with its value selected", ["Tab", "Tab"], ["Potrošnja vode entry 40 selected", field], []),
        ("Enter in the field: the main results are announced", ["Return"], [announced], []),
        ("browse mode, H: the results' heading", ["Insert+a", "h"], ["Browse mode", "Rezultati heading level 3"], []),
        ("Down through the results: each with its value and unit", ["until:Down:%d" % (len(results) + 8)], results, []),
    ]


STEPS = [
    ("the page has loaded", [], ["Finished loading ZEMITRON KALKULATOR"], []),
    ("from the top of the page, Tab: the calculator choice", ["ctrl+Home", "Tab"],
     ["ZEMITRON KALKULATOR", "selected radio button"], []),
    ("Tab, Tab: the flow field with its value selected and its description",
     ["Tab", "Tab"], ["Potrošnja vode entry 40 selected", "srednja dnevna"], []),
    ("Enter in the field calculates: the recommendation is announced", ["Return"],
     ["Preporučen kapacitet ZEMITRON uređaja: 250 g/h"], []),
    ("Enter four times more, nothing changed: each calculation heard again", ["each:Return:4"],
     ["Preporučen kapacitet ZEMITRON uređaja: 250 g/h"], []),
    ("browse mode, Down from the field through the form and the results: each with its value and unit",
     ["Insert+a", "until:Down:40"],
     ["Browse mode", "Potrebna količina hlora: 2,4 g/min", "Potrebna količina NaOCl: 240 ml/min",
      "Potrebna količina hlora: 144 g/h", "Potrebna količina NaOCl: 14,4 l/h",
      "Preporučen kapacitet ZEMITRON uređaja: 250 g/h"], []),
    ("from the top, M until the results' region: the landmark", ["ctrl+Home", "until:m:8"], ["Rezultati"], []),
    *calculate_and_read(
        "DS KALKULATOR", "maksimalna časovna",
        "Potreban broj parova dozirnih pumpi (radna + rezervna): 1, Radna frekvencija dozirnih pumpi: 96 %",
        ["Potrebna količina hlora: 2,4 g/min", "Potrebna količina NaOCl: 240 ml/min", "Potrebna količina hlora: 144 g/h",
         "Potrebna količina NaOCl: 14,4 l/h", "Potreban broj parova dozirnih pumpi (radna + rezervna): 1",
         "1 par = radna i rezervna pumpa", "Radna frekvencija dozirnih pumpi: 96 %"]),
    *calculate_and_read(
        "CT PROVERA", "maksimalna časovna, kroz kontaktne prostore",
        "Ciljna inaktivacija Giardia postignuta: ne, Ciljna inaktivacija virusa postignuta: da, "
        "SZO (≥ 0,5 mg/l slobodnog hlora posle ≥ 30 min, pH < 8): ne",
        ["Kontaktno vreme T10: 12,5 min", "Postignuti CT: 6,3 min·mg/l",
         "Potreban CT za 3-log inaktivaciju Giardia: 128,0 min·mg/l", "Inaktivacija Giardia: 0,14 log",
         "Potreban CT za 4-log inaktivaciju virusa: 6,0 min·mg/l", "Inaktivacija virusa: 4,16 log",
         "Najmanja zapremina kontaktnog rezervoara: 2048,0 m³", "Ciljna inaktivacija Giardia postignuta: ne",
         "Ciljna inaktivacija virusa postignuta: da", "Ciljna inaktivacija Giardia: 3 log",
         "Ciljna inaktivacija virusa: 4 log", "SZO (≥ 0,5 mg/l slobodnog hlora posle ≥ 30 min, pH < 8): ne"]),
    *calculate_and_read(
        "RAD UREĐAJA", "srednja dnevna",
        "Potrebna proizvodnja hlora: 144 g/h, Preporučen kapacitet ZEMITRON uređaja: 250 g/h",
        ["Hlor dnevno: 3,456 kg", "Potrebna proizvodnja hlora: 144 g/h", "Preporučen kapacitet ZEMITRON uređaja: 250 g/h",
         "So dnevno: 12,096 kg", "Električna energija dnevno: 17,28 kWh", "Rastvor NaOCl dnevno: 345,6 l",
         "Rezervoar rastvora: 345,6 l", "Zaliha soli: 362,88 kg"]),
    # The last calculator: a failure made and corrected by typing, as the flow
    # field's text selected lets a listener do.
    *calculate_and_read("OPSEG DOZIRANJA", "maksimalna časovna",
                        "Frekvencija pri najmanjem protoku: 24,0 %, Pumpe doziraju i pri najmanjem protoku: da", [])[:-2],
    ("a flow that is no number typed over the selected one: the results cleared, said once", ["type:abc"],
     [Once(CLEARED)], []),
    ("Tab to the next field", ["Tab"], ["Najmanja časovna potrošnja vode entry 10 selected"], []),
    ("Enter there: the focus returns to the flow field, its text selected, the failure heard once with it",
     ["Return"], ["Potrošnja vode entry abc selected", Once(FAILURE)], []),
    ("typing replaces the bad value; the field's description is not read on its own", ["type:40"],
     ["4", "0"], [Alone("maksimalna časovna")]),
    ("Enter: the corrected flow calculates", ["Return"],
     ["Frekvencija pri najmanjem protoku: 24,0 %, Pumpe doziraju i pri najmanjem protoku: da"], []),
    ("browse mode, H: the results' heading", ["Insert+a", "h"], ["Browse mode", "Rezultati heading level 3"], []),
    ("Down through the results: each with its value and unit", ["until:Down:12"],
     ["Potreban broj parova dozirnih pumpi (radna + rezervna): 1", "Radna frekvencija dozirnih pumpi: 96 %",
      "Frekvencija pri najmanjem protoku: 24,0 %", "Najniža radna frekvencija pumpe (1:N): 10,0 %",
      "Pumpe doziraju i pri najmanjem protoku: da",
      "Broj parova (radna + rezervna) u radu pri najmanjem protoku: 1", "Potreban opseg regulacije pumpe: 1:4,2"], []),
    ("back to the flow field", ["ctrl+Home", "Tab", "Tab", "Tab"], ["Potrošnja vode entry 40 selected"], []),
    ("a flow that is no number and Enter in that field: the failure heard once", ["type:x", "Return"],
     [Once(FAILURE)], []),
    ("browse mode, Down to the failure's Detalji", ["Insert+a", "until:Down:4"], ["Browse mode", "Detalji"], []),
    ("Enter opens Detalji; Down: the program's technical message, introduced as such", ["Return", "Down"],
     ["expanded", "Tehnička poruka programa region", "EConvertError: 'x' is not a valid floating point value."], []),
]

# Chromium as a person starts it, but for what a test needs. Each flag:
#   --user-data-dir               a fresh profile in the test's folder: nothing kept from another run, and no
#                                 other Chromium of the same user (a person's own) is asked to open the page
#   --no-first-run, --no-default-browser-check
#                                 no welcome page, no "not your default browser" bar taking the focus
#   --disable-background-networking, --disable-component-update, --disable-sync, --disable-default-apps
#                                 nothing fetched or installed from the network, which the machine does not have
#   --password-store=basic        no keyring looked for on the session bus
#   --no-sandbox                  CI runs as root, where Chromium's sandbox does not start
#   --force-renderer-accessibility
#                                 the page's accessibility tree from its first paint. Chromium turns its AT-SPI
#                                 bridge on by itself when the accessibility bus says that assistive technology
#                                 is on, which Orca (started first) sets as it starts; without the flag the tree
#                                 is made only once Orca asks for it, and Orca hears the page load twice at a
#                                 moment no step can wait for
#   --window-size, --window-position
#                                 the same layout in every run: Orca's browse mode reads by lines as they are
#                                 laid out
CHROMIUM_FLAGS = ["--no-first-run", "--no-default-browser-check", "--disable-background-networking",
                  "--disable-component-update", "--disable-sync", "--disable-default-apps", "--password-store=basic",
                  "--no-sandbox", "--force-renderer-accessibility", "--window-size=1280,800", "--window-position=0,0"]


def main():
    args = [a for a in sys.argv[1:] if a != "--keep-going"]
    keep_going = "--keep-going" in sys.argv[1:]
    url = pathlib.Path(args[0]).resolve().as_uri()
    if "DBUS_SESSION_BUS_ADDRESS" not in os.environ:
        raise SystemExit("run under dbus-run-session: the test's session bus is its own")
    work = tempfile.mkdtemp(prefix="zk-web-orca-")
    xvfb, display = start_xvfb()
    env = dict(os.environ, DISPLAY=display)
    reader = screen_reader.ScreenReader(work, env)
    processes = []

    def start(args, env=env):
        p = subprocess.Popen(args, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
        processes.append(p)
        return p

    def key(name):
        subprocess.run(["xdotool", "key", name], env=env, check=True)

    failures = []
    started = time.monotonic()
    try:
        # Its own process group, as every process this test starts: ended as one.
        processes.append(start_window_manager(env, start_new_session=True))
        for launcher in ("/usr/libexec/at-spi-bus-launcher", "/usr/lib/at-spi2-core/at-spi-bus-launcher"):
            if os.path.exists(launcher):
                start([launcher, "--launch-immediately"])
                break
        wait_for_accessibility_bus(env)
        # Orca's own words in English, whatever the machine's language.
        reader.start(start, __file__, orca_env=dict(env, LANG="C.UTF-8", LANGUAGE="en", LC_ALL="C.UTF-8"))
        loaded_from = len(reader.utterances())
        # Chromium in Serbian (its locale files come with chromium-l10n): the
        # page takes the decimal comma from the browser's language.
        chromium = os.environ.get("CHROMIUM", "/usr/bin/chromium")
        start([chromium, "--user-data-dir=" + os.path.join(work, "profile"), *CHROMIUM_FLAGS, url],
              env=dict(env, LANGUAGE="sr", LANG="sr_RS.UTF-8"))
        window = wait_for_window(env, "^ZEMITRON KALKULATOR")
        subprocess.run(["xdotool", "windowactivate", "--sync", window], env=env, check=True)
        wait_until("the page's window active", lambda: focused_window(env) == window)
        # The page can calculate once its core has arrived: "Izračunaj" is enabled.
        os.environ["DISPLAY"] = display
        import pyatspi

        def can_calculate():
            for app in pyatspi.Registry.getDesktop(0):
                if app is not None and app.name == "Chromium":
                    button = pyatspi.findDescendant(app, lambda n: n is not None and n.getRoleName() == "push button"
                                                    and n.name == "Izračunaj")
                    return button is not None and button.getState().contains(pyatspi.STATE_SENSITIVE)
            return False
        wait_until("the page ready to calculate", can_calculate)
        print("ready after %.0f s" % (time.monotonic() - started), flush=True)

        for what, presses, heard, unheard in STEPS:
            before = loaded_from if not presses else len(reader.utterances())
            said = []

            def heard_all(since=before):
                said[:] = reader.utterances()[since:]
                return all(any(h in u for u in said) for h in heard)
            missing_each = []
            for press in presses:
                spoken = len(reader.utterances())
                if press.startswith("type:"):
                    for character in press[5:]:
                        spoken = len(reader.utterances())
                        subprocess.run(["xdotool", "type", character], env=env, check=True)
                        reader.quiet(spoken)
                elif press.startswith("until:"):
                    _, name, most = press.split(":")
                    for _ in range(int(most)):
                        spoken = len(reader.utterances())
                        key(name)
                        try:
                            reader.quiet(spoken)
                        except SystemExit:
                            break  # nothing more to read: reported below
                        if heard_all():
                            break
                elif press.startswith("each:"):
                    _, name, times = press.split(":")
                    for i in range(int(times)):
                        spoken = len(reader.utterances())
                        key(name)
                        try:
                            wait_until("what press %d must say" % (i + 1), lambda: heard_all(spoken))
                        except SystemExit:
                            missing_each.append(i + 1)
                        reader.quiet(spoken)
                else:
                    key(press)
                    reader.quiet(spoken)
            try:
                wait_until("what this step must say", heard_all)
            except SystemExit:
                pass  # reported below
            said = reader.quiet(before) if presses else reader.utterances()[before:]
            missing = [h for h in heard if not any(h in u for u in said)]
            missing += ["press %d of %s: %s" % (i, press, heard) for i in missing_each]
            repeated = [h for h in heard if isinstance(h, Once) and sum(h in u for u in said) > 1]
            alone = [u for u in said for a in unheard if u.strip(" .") == a]
            ok = not missing and not repeated and not alone
            print("%s: %s\n    heard: %r" % ("ok" if ok else "FAIL", what, said), flush=True)
            if not ok:
                failures.append("%s: missing %r, heard more than once %r, heard alone %r" % (what, missing, repeated, alone))
                if missing and not keep_going:
                    break  # the steps after it start from where this one should have ended
    finally:
        screen_reader.end(processes)
        xvfb.terminate()
        xvfb.wait()
        subprocess.run(["rm", "-rf", work])
    for f in failures:
        print("FAIL:", f)
    print("%d of %d steps heard as expected in %.0f s" % (len(STEPS) - len(failures), len(STEPS),
                                                           time.monotonic() - started))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
