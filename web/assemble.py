#!/usr/bin/python3
"""Makes the web files with everything inlined.

    assemble.py core CORE_JS CORE_WASM OUT_MJS
        the core module: the compiled core with its WebAssembly as base64
    assemble.py page WEB_DIR CORE_MJS BANNER_JPEG VERSION OUT_HTML
        the one-file page: the page's markup (with the choices that several
        calculators share, from choices.html) and its style sheet, the page
        script and the core module as two module scripts, the banner as a
        data URI; it works opened from disk
    assemble.py site WEB_DIR CORE_MJS BANNER_JPEG VERSION ICON_BMP OUT_DIR
        the page for a web address, to install on a phone: OUT_DIR/index.html
        (the one-file page with its manifest and service worker named),
        manifest.webmanifest, icon-192.png and icon-512.png (the program's
        icon, each pixel a square), and sw.js, the service worker that keeps
        these files for use without a network; its cache is named by a hash
        of them, so that a new version replaces the old on the next visit
"""
import base64
import hashlib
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


def with_choices(page, web):
    """page.html with each indented "<!--NAME-->" line replaced by the block
    NAME of choices.html, and each "<!--NAME p-->" by that block with the
    calculator's prefix p for every {p}; every block is used, every name
    defined, and a block takes a prefix exactly when it has a {p}."""
    choices = dict(re.findall(r"<!--BEGIN ([A-Z-]+)-->\n(.*?)<!--END \1-->\n",
                              (web / "choices.html").read_text(encoding="utf-8"), re.S))
    used = set()

    def block(match):
        name, prefix = match.group(2), match.group(3)
        if name not in choices:
            raise SystemExit("page.html names %s, which choices.html does not define" % name)
        if ("{p}" in choices[name]) != (prefix is not None):
            raise SystemExit("page.html names %s %s a prefix, which its block %s" %
                             (name, "with" if prefix else "without", "does not take" if prefix else "needs"))
        used.add(name)
        return choices[name].replace("{p}", prefix) if prefix else choices[name]
    page = re.sub(r"^( +)<!--([A-Z][A-Z-]*)(?: ([a-z]+))?-->\n", block, page, flags=re.M)
    if used != set(choices):
        raise SystemExit("choices.html defines %s, which page.html does not use" % sorted(set(choices) - used))
    return page


def page_html(web, core, banner, version, site_head=""):
    page = with_choices((web / "page.html").read_text(encoding="utf-8"), web)
    style = (web / "page.css").read_text(encoding="utf-8")
    script = (web / "page.js").read_text(encoding="utf-8")
    if "@ZK_VERSION@" not in script:
        raise SystemExit("page.js must name the version as @ZK_VERSION@")
    # The core announces itself to the page script, which runs first: the
    # page is usable while the core compiles.
    core_code = (core.read_text(encoding="utf-8") +
                 '\nglobalThis.zkCore = {calculate, loadError};\nglobalThis.dispatchEvent(new Event("zk-core"));\n')
    for name, code in (("page.js", script), ("the core", core_code)):
        if "</script" in code.lower():
            raise SystemExit(name + " must not contain </script")
    for marker in ("/*STYLE*/", "/*SCRIPT*/", "/*CORE*/", "BANNER_DATA_URI", "<!--SITE-HEAD-->"):
        if page.count(marker) != 1:
            raise SystemExit("page.html must hold %s once" % marker)
    uri = "data:image/jpeg;base64," + base64.b64encode(banner.read_bytes()).decode("ascii")
    page = (page.replace("/*STYLE*/", style).replace("BANNER_DATA_URI", uri).replace("<!--SITE-HEAD-->", site_head)
            .replace("@ZK_VERSION@", version).replace("/*SCRIPT*/", script.replace("@ZK_VERSION@", version))
            .replace("/*CORE*/", core_code))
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

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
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


def site(web, core, banner, version, icon, out):
    out.mkdir(parents=True, exist_ok=True)
    (out / "index.html").write_text(page_html(web, core, banner, version, SITE_HEAD), encoding="utf-8")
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
    elif what == "page" and len(args) == 5:
        web, core, banner, version, out = args
        pathlib.Path(out).write_text(page_html(pathlib.Path(web), pathlib.Path(core), pathlib.Path(banner), version),
                                     encoding="utf-8")
    elif what == "site" and len(args) == 6:
        web, core, banner, version, icon, out = args
        site(pathlib.Path(web), pathlib.Path(core), pathlib.Path(banner), version, pathlib.Path(icon), pathlib.Path(out))
    else:
        raise SystemExit(__doc__)


if __name__ == "__main__":
    main()
