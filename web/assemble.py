#!/usr/bin/python3
"""Makes the web files with everything inlined.

    assemble.py core CORE_JS CORE_WASM OUT_MJS
        the core module: the compiled core with its WebAssembly as base64
    assemble.py page WEB_DIR CORE_MJS BANNER_JPEG OUT_HTML
        the one-file page: the page's markup with its style sheet, the core
        module and the page script as one module script, and the banner as a
        data URI
"""
import base64
import pathlib
import re
import sys


def core_module(js, wasm, out):
    code = js.read_text(encoding="utf-8")
    if "ZK_WASM_BASE64" not in code:
        raise SystemExit("the compiled core must read ZK_WASM_BASE64")
    data = base64.b64encode(wasm.read_bytes()).decode("ascii")
    out.write_text('const ZK_WASM_BASE64 = "%s";\n%s' % (data, code), encoding="utf-8")


def page(web, core, banner, out):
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


def main():
    what, *paths = sys.argv[1:]
    if what == "core" and len(paths) == 3:
        core_module(*map(pathlib.Path, paths))
    elif what == "page" and len(paths) == 4:
        page(*map(pathlib.Path, paths))
    else:
        raise SystemExit(__doc__)


if __name__ == "__main__":
    main()
