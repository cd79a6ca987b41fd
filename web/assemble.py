#!/usr/bin/python3
"""Makes the web files with everything inlined.

    assemble.py core CORE_JS CORE_WASM OUT_MJS
        the core module: the compiled core with its WebAssembly as base64
    assemble.py page WEB_DIR CORE_MJS DESCRIPTION_JSON BANNER_JPEG VERSION OUT_HTML
        the one-file page: the page's markup, with each calculator's section
        (title, hint, fields, choices, defaults, results, remarks) made from
        the calculations' descriptions (the core's answer to
        {"mode":"describe"}, written with the comma), its style sheet, the
        descriptions themselves and each language's decimal separator
        (WEB_DIR/decimal_separators.json) for the page script, the core
        module and the page script as one classic script at the page's end
        (the core's WebAssembly, as base64, in a first script that starts
        compiling it), the banner as a data URI; it works opened from disk
    assemble.py site WEB_DIR CORE_MJS DESCRIPTION_JSON BANNER_JPEG VERSION ICON_BMP OUT_DIR
        the page for a web address, to install on a phone: OUT_DIR/index.html
        (the one-file page with its manifest and service worker named),
        manifest.webmanifest, icon-192.png and icon-512.png (the program's
        icon, each pixel a square), and sw.js, the service worker that keeps
        these files for use without a network; its cache is named by a hash
        of them, so that a new version replaces the old on the next visit
"""
import base64
import hashlib
import html
import json
import pathlib
import re
import struct
import sys
import zlib

SITE_FILES = ["index.html", "manifest.webmanifest", "icon-192.png", "icon-512.png"]
THEME = "#1f5fa8"


def core_module(js, wasm, out):
    code = js.read_text(encoding="utf-8")
    if "ZK_WASM_BASE64" not in code:
        raise SystemExit("the compiled core must read ZK_WASM_BASE64")
    data = base64.b64encode(wasm.read_bytes()).decode("ascii")
    out.write_text('const ZK_WASM_BASE64 = "%s";\n%s' % (data, code), encoding="utf-8")


def esc(text):
    return html.escape(text, quote=True)


FORM_END = """\
      <div class="actions">
        <button type="submit" class="calculate" disabled><span class="sigma" aria-hidden="true">Σ</span><span class="caption">Učitavanje…</span></button>
        <button type="button" class="print">Štampaj</button>
        <button type="button" class="share">Podeli</button>
      </div>
      <div class="failure" id="{p}-failure" hidden>
        <p class="failure-text" id="{p}-failure-text"></p>
        <details><summary>Detalji</summary><p class="technical" tabindex="0" role="region" aria-label="Tehnička poruka programa"><span class="technical-message" lang="en"></span></p></details>
      </div>
      <p class="message" id="{p}-message" hidden></p>
"""

RESULTS_HEAD = """\
      <p class="stale" hidden>Ulazni podaci su promenjeni — izračunajte ponovo.</p>
      <p class="warning" hidden></p>
"""

# A list whose entries are longer than this takes the form's whole width.
WIDE_ENTRY = 32


def choice_value(choice, index, item):
    """The value a form sends for a choice: its index where the calculation
    takes one (as the window's groups number their items), else its word."""
    return str(index) if item["indexAllowed"] else choice["word"]


def input_markup(item, p, group_choice):
    """One input of a calculation as the page's field or choice group."""
    name, label, sub = item["option"], item["label"], item["sub"]
    default = item["default"] if item["default"] is not None else item["example"]
    attrs = ""
    if item["group"]:
        attrs += ' data-group="%s"' % esc(item["group"])
        if item["group"] != group_choice:
            attrs += " hidden"
    if item["onlyWith"]:
        attrs += ' data-only-with="%s" hidden' % esc(item["onlyWith"])
    if item.get("shared"):
        attrs += ' data-shared="%s"' % esc(item["shared"])
    if item["kind"] == "choice" and item["control"] == "radio":
        lines = ['      <fieldset class="field choice" data-name="%s"%s>' % (esc(name), attrs),
                 "        <legend>%s</legend>" % esc(label)]
        for i, choice in enumerate(item["choices"]):
            checked = " checked" if choice["word"] == default else ""
            lines.append('        <label><input type="radio" name="%s" value="%s"%s autocomplete="off"> %s</label>' %
                         (esc(name), esc(choice_value(choice, i, item)), checked, esc(choice["label"])))
        lines.append("      </fieldset>")
        return "\n".join(lines) + "\n"
    classes = "field"
    if item["choices"] and max(len(c["label"]) for c in item["choices"]) > WIDE_ENTRY:
        classes += " wide"
    lines = ['      <div class="%s"%s>' % (classes, attrs),
             '        <label for="%s-%s">%s</label>' % (p, esc(name), esc(label))]
    described = ""
    if sub:
        lines.append('        <span class="sub" id="%s-%s-sub">%s</span>' % (p, esc(name), esc(sub)))
        described = ' aria-describedby="%s-%s-sub"' % (p, esc(name))
    if item["choices"]:
        lines.append('        <select id="%s-%s" name="%s" autocomplete="off"%s>' % (p, esc(name), esc(name), described))
        for i, choice in enumerate(item["choices"]):
            selected = " selected" if choice["word"] == default else ""
            lines.append('          <option value="%s"%s>%s</option>' %
                         (esc(choice_value(choice, i, item)), selected, esc(choice["label"])))
        lines.append("        </select>")
    else:
        value = ""
        if default is not None:
            shown = default.strip() if item["positions"] else default
            # A default with a decimal part is written by the page with the separator in use.
            value = (' data-default="%s"' if "," in shown else ' value="%s"') % esc(shown)
        mode = "numeric" if item["positions"] else "decimal"
        length = ' maxlength="%d"' % item["positions"] if item["positions"] else ""
        kind = ' data-kind="%s"' % esc(sub) if item["placeholder"] else ""
        lines.append('        <input id="%s-%s" name="%s" inputmode="%s" autocomplete="off" spellcheck="false"%s%s%s%s>' %
                     (p, esc(name), esc(name), mode, length, value, described, kind))
    lines.append("      </div>")
    return "\n".join(lines) + "\n"


PLANT_ACTIONS = """\
      <div class="plant-actions"><button type="button" class="add-segment">Dodaj segment</button></div>
"""


def plant_markup(c, p):
    """The plant of a calculation whose inputs belong to segments and parts
    (the CT check): a place for the segments, which the page script fills
    from the two templates here, one for a segment and one for a part; in
    their ids "{s}" stands for the segment's and "{s}-{q}" for the part's
    place ("c-s2", "c-s2-p1")."""
    segment_inputs = [i for i in c["inputs"] if i["scope"] == "segment"]
    part_inputs = [i for i in c["inputs"] if i["scope"] == "part"]
    # One field per option: a part's baffling is one list whose default is
    # its kind's (a tank's or a pipe's).
    seen = {}
    for item in part_inputs:
        seen.setdefault(item["option"], dict(item, defaults={}))["defaults"][item["group"]] = item["default"]
    segment = "".join(input_markup(item, "{s}", "") for item in segment_inputs)
    part = '        <fieldset class="field choice" data-name="shape">\n          <legend>%s</legend>\n' % esc(c["groupLabel"])
    for i, g in enumerate(c["groups"]):
        part += ('          <label><input type="radio" name="{s}-{q}-shape" value="%s"%s autocomplete="off" '
                 'data-page-only data-shape> %s</label>\n' % (esc(g["word"]), " checked" if i == 0 else "", esc(g["label"])))
    part += "        </fieldset>\n"
    first_group = c["groups"][0]["word"]
    for item in seen.values():
        markup = input_markup(dict(item, group="" if len(item["defaults"]) > 1 else item["group"]), "{s}-{q}", first_group)
        if len(item["defaults"]) > 1:
            markup = markup.replace("<select ", "<select data-defaults='%s' " % esc(json.dumps(item["defaults"])), 1)
            markup = re.sub(r'<option value="([^"]*)" selected>', r'<option value="\1">', markup)
            markup = markup.replace('<option value="%s">' % item["defaults"][first_group],
                                    '<option value="%s" selected>' % item["defaults"][first_group], 1)
        part += "  " + markup.replace("\n      ", "\n        ")
    return ('      <div class="plant" id="%s-plant"></div>\n' % p + PLANT_ACTIONS +
            '      <template id="%s-segment-template">\n'
            '        <fieldset class="segment" data-segment>\n'
            '          <legend>Segment <span class="number">1</span></legend>\n%s'
            '          <div class="parts"></div>\n'
            '          <div class="segment-actions"><button type="button" class="add-part">Dodaj deo</button>'
            '<button type="button" class="remove-segment">Ukloni segment</button></div>\n'
            '        </fieldset>\n'
            '      </template>\n'
            '      <template id="%s-part-template">\n'
            '        <fieldset class="part" data-part>\n'
            '          <legend>Deo <span class="number">1</span></legend>\n%s'
            '          <div class="part-actions"><button type="button" class="remove-part">Ukloni deo</button></div>\n'
            '        </fieldset>\n'
            '      </template>\n') % (p, segment.replace("\n      ", "\n          ").replace("      <", "          <", 1),
                                     p, part.replace("        <fieldset", "          <fieldset", 1))


def calculator_markup(c, p, first):
    """A calculator's section: its title, hint, form and results, all from its
    description."""
    options = {item["option"] for item in c["inputs"]}
    dose = " data-dose" if {"residual", "demand"} <= options else ""
    out = ['  <section id="%s" class="calculator" data-mode="%s"%s data-record="%s" aria-labelledby="%s-title"%s>' %
           (c["mode"], c["mode"], dose, esc(c["record"]), c["mode"], "" if first else " hidden"),
           '    <h2 id="%s-title">%s</h2>' % (c["mode"], esc(c["title"])),
           '    <p class="hint">%s</p>' % esc(c["hint"]),
           '    <form class="inputs" novalidate autocomplete="off">']
    body = ""
    for item in c["inputs"]:
        if item["scope"] == "calculation":
            body += input_markup(item, p, "")
    if any(item["scope"] != "calculation" for item in c["inputs"]):
        body += plant_markup(c, p)
    body += FORM_END.replace("{p}", p)
    # The results: a region under its heading, each result read in the
    # flow of the page as one sentence (see the row below).
    body += ('    </form>\n    <section class="results" aria-labelledby="%s-results">\n'
             '      <h3 class="results-title" id="%s-results">Rezultati</h3>\n' % (p, p)) + RESULTS_HEAD
    for i, o in enumerate(c["outputs"]):
        label = o["label"] + (" (%s)" % o["unit"] if o["unit"] else "")
        ident = "%s-o%d" % (p, i)
        note = '<span class="note" id="%s-n">%s</span>' % (ident, esc(o["note"])) if o["note"] else ""
        several = ' data-several="%s"' % esc(o["severalLabel"] + (" (%s)" % o["unit"] if o["unit"] else "")) \
            if o["severalLabel"] else ""
        none = ' data-none="%s"' % esc(o["noneText"]) if o["noneText"] else ""
        if o["decision"]:
            none += " data-decision"
        unit = ' data-unit="%s"' % esc(o["unit"]) if o["unit"] else ""
        # Label and value as the eye takes them in; for a screen reader the
        # page script writes them as one sentence ("label: value unit") into
        # the hidden span, read where it stands, so that no live region
        # speaks a figure and no number is left without its name.
        body += ('      <div class="result%s"%s><span id="%s-l"%s aria-hidden="true">%s</span>'
                 '<output id="%s" aria-hidden="true" data-key="%s"%s>—</output>'
                 '<span class="result-text visually-hidden"></span>%s</div>\n' %
                 (" main" if o["main"] else "", unit, ident, several, esc(label), ident, esc(o["key"]), none, note))
    if c["segmentOutputs"]:
        body += '      <div class="segment-results wide-note" id="%s-segments" hidden></div>\n' % p
    if c["notes"]:
        body += '      <ul class="notes wide-note" id="%s-notes" hidden></ul>\n' % p
    for remark in c["remarks"]:
        body += '      <p class="note wide-note remark">%s</p>\n' % esc(remark)
    body += "    </section>\n  </section>\n"
    return "\n".join(out) + "\n" + body


def with_calculators(page, description):
    """page.html with each "<!--CALCULATOR mode p-->" line replaced by that
    calculator's section, its ids prefixed by p; every calculation of the
    description is placed once, the first shown."""
    calculations = {c["mode"]: c for c in description["calculations"]}
    placed = []

    def section(match):
        mode, prefix = match.group(1), match.group(2)
        if mode not in calculations:
            raise SystemExit("page.html names the calculation %s, which the description does not have" % mode)
        placed.append(mode)
        return calculator_markup(calculations[mode], prefix, len(placed) == 1)
    page = re.sub(r"^  <!--CALCULATOR ([a-z]+) ([a-z]+)-->\n", section, page, flags=re.M)
    if sorted(placed) != sorted(calculations):
        raise SystemExit("page.html places %s; the description has %s" % (placed, sorted(calculations)))
    return page


# The first line of the core module: its WebAssembly as base64.
CORE_WASM = re.compile(r'\Aconst ZK_WASM_BASE64 = "([A-Za-z0-9+/=]*)";\n')

# The page's first script starts compiling the core's WebAssembly, inlined as
# base64, so that it compiles while the rest of the page is read and the page
# script runs; the core module, further down, takes the compilation from
# zkCoreWasm and holds no WebAssembly of its own. The site inlines it too:
# fetched as a file of its own and compiled while streaming, it was compiled
# tens of milliseconds later, its bytes waiting for the busy page.
EARLY_CORE = """<script type="application/octet-stream" id="core-wasm">%s</script>
<script>
// The core's WebAssembly (above, as base64: text the page reads, not code to
// compile), compiled while the rest of the page is read.
globalThis.zkCoreWasm = (async (text) => {
  let bytes;
  if (typeof Uint8Array.fromBase64 === "function") {
    bytes = Uint8Array.fromBase64(text);
  } else {
    const chars = atob(text);
    bytes = new Uint8Array(chars.length);
    for (let i = 0; i < chars.length; i++) bytes[i] = chars.charCodeAt(i);
  }
  return WebAssembly.compile(bytes);
})(document.getElementById("core-wasm").textContent);
zkCoreWasm.catch(() => {});  // a failure is the core module's to report
</script>
"""


def split_core(core):
    """The core module's WebAssembly (as base64) and the rest of its text."""
    module = core.read_text(encoding="utf-8")
    match = CORE_WASM.match(module)
    if not match:
        raise SystemExit("%s must begin with its WebAssembly as ZK_WASM_BASE64" % core)
    return match.group(1), module[match.end():]


# What makes the core module a part of a classic script: its exports kept as
# plain names, and no address of its own (the WebAssembly is never fetched).
MODULE_ONLY = re.compile(r"\bexport default Module;|\bexport (?=(let|const|function|async function) )")


def classic(module):
    """The core module's code (its WebAssembly taken out) as code of a classic script."""
    code = MODULE_ONLY.sub("", module).replace("import.meta.url", "document.baseURI")
    left = re.search(r"\bexport\b|\bimport\b\s*[({.*\"']|\bimport\.meta\b", code)
    if left:
        raise SystemExit("the core module holds %r, which a classic script cannot" % code[left.start():left.start() + 40])
    return code


def page_html(web, core, description, banner, version, site_head=""):
    """The page, its core's WebAssembly inlined; `site_head` added to its head."""
    described = json.loads(description.read_text(encoding="utf-8"))
    page = with_calculators((web / "page.html").read_text(encoding="utf-8"), described)
    style = (web / "page.css").read_text(encoding="utf-8")
    script = (web / "page.js").read_text(encoding="utf-8")
    if "@ZK_VERSION@" not in script:
        raise SystemExit("page.js must name the version as @ZK_VERSION@")
    # One classic script at the end of the page, run as the reader reaches
    # it: the core (its WebAssembly compiled by the page's first script, as
    # zkCoreWasm), then the page script; once the core is loaded
    # (zkCoreLoaded), it is globalThis.zkCore. The page is ready in that same
    # task when the compilation is done by then.
    wasm_base64, rest = split_core(core)
    early = EARLY_CORE % wasm_base64
    core_code = ('const zkCoreLoaded = (async () => {\n'
                 'const ZK_WASM_BASE64 = "";  // compiled by the page\'s first script (zkCoreWasm)\n' +
                 classic(rest) +
                 '\nglobalThis.zkCore = {calculate, loadError};\n})();\n')
    script = '(() => {\n"use strict";\n' + core_code + script + '\n})();'
    if "</script" in script.lower():
        raise SystemExit("page.js and the core must not contain </script")
    separators = json.loads((web / "decimal_separators.json").read_text(encoding="utf-8"))
    for marker in ("/*STYLE*/", "/*SCRIPT*/", "BANNER_DATA_URI", "<!--SITE-HEAD-->", "/*DESCRIPTION*/",
                   "/*SEPARATORS*/"):
        if page.count(marker) != 1:
            raise SystemExit("page.html must hold %s once" % marker)
    uri = "data:image/jpeg;base64," + base64.b64encode(banner.read_bytes()).decode("ascii")
    page = (page.replace("/*STYLE*/", style).replace("BANNER_DATA_URI", uri).replace("<!--SITE-HEAD-->", early + site_head)
            .replace("@ZK_VERSION@", version).replace("/*SCRIPT*/", script.replace("@ZK_VERSION@", version))
            # The descriptions for the page script (ranges, labels), as JSON that no "</" can end early.
            .replace("/*DESCRIPTION*/", json.dumps(described, ensure_ascii=False).replace("</", "<\\/"))
            # Each language's decimal separator, for the page script's first choice of one.
            .replace("/*SEPARATORS*/", json.dumps({k: separators[k] for k in ("comma", "tags")}, separators=(",", ":"))))
    return page


def read_bmp4(path):
    """The pixels of a 4-bit uncompressed BMP as rows of (r, g, b), top row first."""
    data = path.read_bytes()
    offset, = struct.unpack_from("<I", data, 10)
    header, width, height, _, bits, compression = struct.unpack_from("<IiiHHI", data, 14)
    if bits != 4 or compression != 0:
        raise SystemExit("%s: a 4-bit uncompressed BMP is expected" % path)
    palette = [tuple(data[14 + header + 4 * i + j] for j in (2, 1, 0)) for i in range(16)]
    stride = ((width * 4 + 31) // 32) * 4
    rows = []
    for y in range(abs(height)):
        row = data[offset + y * stride:offset + (y + 1) * stride]
        rows.append([palette[(row[x // 2] >> (0 if x % 2 else 4)) & 15] for x in range(width)])
    return rows[::-1] if height > 0 else rows


def png(rows, scale):
    """An RGB PNG of `rows`, each pixel a square of `scale` pixels."""
    raw = bytearray()
    for row in rows:
        line = b"".join(bytes(pixel) * scale for pixel in row)
        for _ in range(scale):
            raw += b"\0" + line

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    width, height = len(rows[0]) * scale, len(rows) * scale
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


SERVICE_WORKER = """\
// The service worker of the page at a web address: it keeps the site's files,
// so that the page opens and calculates without a network, and does nothing
// else. A new version of the site has a new cache name (a hash of its files);
// it replaces the old one on the next visit.
const CACHE = "zemitron-kalkulator-%(hash)s";
const FILES = %(files)s;

// Where the browser can, it answers the site's own files from the cache by
// itself, without starting this worker: the page sooner.
function routes() {
  const exact = (text) => text.replace(/[\\\\:*?+()[\\]{}]/g, "\\\\$&");
  return FILES.map((file) => {
    const url = new URL(file, self.registration.scope);
    const urlPattern = new URLPattern({pathname: exact(url.pathname), search: exact(url.search.slice(1)),
                                      baseURL: url.origin});
    return {condition: {urlPattern}, source: {cacheName: CACHE}};
  });
}

self.addEventListener("install", (event) => {
  // Each file from the server itself, never an older copy from the browser's HTTP cache.
  event.waitUntil(caches.open(CACHE)
    .then((cache) => cache.addAll(FILES.map((file) => new Request(file, {cache: "reload"}))))
    .then(() => self.skipWaiting()));
  if (event.addRoutes) {
    try {
      event.waitUntil(event.addRoutes(routes()).catch(() => {}));
    } catch {
      // answered by the fetch handler below
    }
  }
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith("zemitron-kalkulator-") && n !== CACHE)
                                      .map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE).then(async (cache) => {
    // Any address of the page (with a shared calculation after "#") is the page.
    const kept = await cache.match(request.mode === "navigate" ? "index.html" : request, {ignoreSearch: true});
    return kept ?? fetch(request);
  }));
});
"""

SITE_HEAD = """<link rel="manifest" href="manifest.webmanifest">
<link rel="icon" href="icon-192.png" sizes="192x192" type="image/png">
<link rel="apple-touch-icon" href="icon-192.png">
<script>
// Installed from a web address, the page keeps its files for use without a network.
if ("serviceWorker" in navigator && location.protocol.startsWith("http")) {
  addEventListener("load", () => navigator.serviceWorker.register("sw.js").catch(() => {}));
}
</script>"""


def site(web, core, description, banner, version, icon, out):
    out.mkdir(parents=True, exist_ok=True)
    (out / "index.html").write_text(page_html(web, core, description, banner, version, SITE_HEAD), encoding="utf-8")
    rows = read_bmp4(icon)
    for size in (192, 512):
        (out / ("icon-%d.png" % size)).write_bytes(png(rows, size // len(rows)))
    manifest = {
        "name": "ZEMITRON KALKULATOR",
        "short_name": "ZEMITRON",
        "description": "Potreban kapacitet ZEMITRON uređaja i dozirnog sistema za dezinfekciju vode natrijum hipohloritom",
        "lang": "sr-Latn",
        "start_url": "./index.html",
        "scope": "./",
        "display": "standalone",
        "background_color": "#f4f6f8",
        "theme_color": THEME,
        "icons": [{"src": "icon-%d.png" % s, "sizes": "%dx%d" % (s, s), "type": "image/png", "purpose": "any"}
                  for s in (192, 512)],
    }
    (out / "manifest.webmanifest").write_text(json.dumps(manifest, ensure_ascii=False, indent=2) + "\n", encoding="utf-8")
    digest = hashlib.sha256()
    for name in SITE_FILES:
        digest.update((out / name).read_bytes())
    files = json.dumps(["./"] + SITE_FILES)
    (out / "sw.js").write_text(SERVICE_WORKER % {"hash": digest.hexdigest()[:16], "files": files}, encoding="utf-8")


def main():
    what, *args = sys.argv[1:]
    if what == "core" and len(args) == 3:
        core_module(*map(pathlib.Path, args))
    elif what == "page" and len(args) == 6:
        web, core, description, banner, version, out = args
        pathlib.Path(out).write_text(page_html(pathlib.Path(web), pathlib.Path(core), pathlib.Path(description),
                                               pathlib.Path(banner), version), encoding="utf-8")
    elif what == "site" and len(args) == 7:
        web, core, description, banner, version, icon, out = args
        site(pathlib.Path(web), pathlib.Path(core), pathlib.Path(description), pathlib.Path(banner), version,
             pathlib.Path(icon), pathlib.Path(out))
    else:
        raise SystemExit(__doc__)


if __name__ == "__main__":
    main()
