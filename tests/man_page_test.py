#!/usr/bin/python3
"""The manual page of zemitron-calc against the calculations' descriptions:
every calculation is in the synopsis, and every option of each calculation
has its entry under OPTIONS in a subsection that applies to that
calculation (one named by it, or one its subsection says it takes: "The
generator's five options, and:").

    man_page_test.py /path/to/zemitron-calc packaging/man/zemitron-calc.1
"""
import json
import re
import subprocess
import sys


def subsections(page):
    """The OPTIONS section's subsections: title -> text."""
    options = page.split("\n.SH OPTIONS\n", 1)[1].split("\n.SH ", 1)[0]
    parts = re.split(r"^\.SS (.*)$", options, flags=re.M)
    return {parts[i].strip('"'): parts[i + 1] for i in range(1, len(parts), 2)}


def main():
    calc, man = sys.argv[1], sys.argv[2]
    description = json.loads(subprocess.run([calc, "describe"], check=True, capture_output=True, text=True).stdout)
    page = open(man, encoding="utf-8").read()
    synopsis = page.split("\n.SH SYNOPSIS\n", 1)[1].split("\n.SH ", 1)[0]
    sections = subsections(page)
    words = [c["mode"] for c in description["calculations"]]
    failures = []
    for c in description["calculations"]:
        mode = c["mode"]
        if not re.search(r"^\.B zemitron-calc %s\b" % re.escape(mode), synopsis, re.M):
            failures.append("%s is not in the synopsis" % mode)
        own = [title for title in sections if mode in re.findall(r"[a-z]+", title)]
        if not own:
            failures.append("no subsection of OPTIONS for %s" % mode)
        applying = list(own)
        for title in own:
            for other in words:
                if other != mode and re.search(r"The %s(?:'s| options)" % other, sections[title]):
                    applying += [t for t in sections if other in re.findall(r"[a-z]+", t)]
        text = "".join(sections[t] for t in applying)
        for item in c["inputs"]:
            entry = r"^\.BI? \\-\\-%s\b" % re.escape(item["option"]).replace(r"\-", r"\\-")
            if not re.search(entry, text, re.M) and not re.search(
                    r"^\.BI? .*\\-\\-%s\b" % re.escape(item["option"]).replace(r"\-", r"\\-"), text, re.M):
                failures.append("--%s of %s has no entry under OPTIONS (%s)" % (item["option"], mode, ", ".join(applying)))
    for failure in failures:
        print("FAIL:", failure)
    print("%d calculations, %d findings" % (len(description["calculations"]), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
