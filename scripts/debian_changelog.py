#!/usr/bin/python3
"""Writes the Debian changelog of the package from CHANGELOG.md.

    debian_changelog.py CHANGELOG.md PACKAGE MAINTAINER > changelog

Each "## VERSION (YYYY-MM-DD)" section becomes one entry, its "- " items the
entry's "  * " lines, rewrapped; fails when the file has no release.
"""
import datetime
import re
import sys
import textwrap


def main(argv):
    source, package, maintainer = argv[1:4]
    sections = re.findall(r"^## (\S+) \((\d{4}-\d{2}-\d{2})\)\n(.*?)(?=^## |\Z)", open(source, encoding="utf-8").read(),
                          re.M | re.S)
    if not sections:
        print("no release found in %s" % source, file=sys.stderr)
        return 1
    out = []
    dates = [date for _, date, _ in sections]
    for index, (version, date, body) in enumerate(sections):
        items = [" ".join(item.split()) for item in re.split(r"^- ", body, flags=re.M)[1:]]
        out.append("%s (%s) unstable; urgency=medium\n" % (package, version))
        for item in items:
            out.append("\n".join(textwrap.wrap(item.replace("`", ""), 76, initial_indent="  * ",
                                               subsequent_indent="    ")))
        # Releases of one day follow each other by the hour (from noon), so
        # that every entry is newer than the one below it, as Debian wants.
        earlier_same_day = dates[index + 1:].count(date)
        day = datetime.datetime.strptime(date, "%Y-%m-%d").replace(tzinfo=datetime.timezone.utc) + \
            datetime.timedelta(hours=12 + earlier_same_day)
        out.append("\n -- %s  %s\n" % (maintainer, day.strftime("%a, %d %b %Y %H:%M:%S +0000")))
    sys.stdout.write("\n".join(out))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
