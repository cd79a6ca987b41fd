#!/usr/bin/python3
"""Makes the one-file page: the page's markup with its style sheet, the core
module and the page script inlined as one module script, and the banner as a
data URI.

    assemble_page.py WEB_DIR CORE_MJS BANNER_JPEG OUT_HTML
"""
import base64
import pathlib
import re
import sys


def main():
    web, core, banner, out = map(pathlib.Path, sys.argv[1:5])
    page = (web / "page.html").read_text(encoding="utf-8")
    style = (web / "page.css").read_text(encoding="utf-8")
    script = (web / "page.js").read_text(encoding="utf-8")
    # The page script imports the core from its own file; inlined, the core
    # stands before it in the same module.
    script, count = re.subn(r'^import \{calculate\} from "\./zemitron-core\.mjs";\n', "", script, flags=re.M)
    if count != 1:
        raise SystemExit("page.js must import calculate from ./zemitron-core.mjs once")
    code = core.read_text(encoding="utf-8") + "\n" + script
    if "</script" in code.lower():
        raise SystemExit("the inlined code must not contain </script")
    for marker in ("/*STYLE*/", "/*SCRIPT*/", "BANNER_DATA_URI"):
        if page.count(marker) != 1:
            raise SystemExit("page.html must hold %s once" % marker)
    uri = "data:image/jpeg;base64," + base64.b64encode(banner.read_bytes()).decode("ascii")
    page = page.replace("/*STYLE*/", style).replace("BANNER_DATA_URI", uri).replace("/*SCRIPT*/", code)
    out.write_text(page, encoding="utf-8")


if __name__ == "__main__":
    main()
