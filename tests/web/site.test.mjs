// The page as an engineer on a phone meets it: from a web address, installed
// and used without a network; what was typed kept across reloads and back
// and forward; a calculation shared by its address; nothing lost or sent
// while the core is still loading, or when it cannot load at all.
//   ZK_WEB_DIR=build-web node --test tests/web/site.test.mjs
import {test, before, after} from "node:test";
import assert from "node:assert/strict";
import {execFileSync} from "node:child_process";
import {mkdtempSync, readFileSync} from "node:fs";
import os from "node:os";
import path from "node:path";
import {fileURLToPath, pathToFileURL} from "node:url";
import {FLOW, EFFICIENCY, FREQUENCY, PAIRS, PHONE, QUANTITIES, RECOMMENDATION, byName, calculate, click, holdTimers,
        launch, open, ready, serve, text, type, value, values} from "./browser.mjs";

const webDir = process.env.ZK_WEB_DIR;
if (!webDir) throw new Error("set ZK_WEB_DIR");
const site = path.resolve(webDir, "site");
const fileUrl = pathToFileURL(path.resolve(webDir, "zemitron-kalkulator.html")).href;
const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");

let browser;
let server;
before(async () => {
  browser = await launch();
  server = await serve(site);
});
after(async () => {
  await browser?.close();
  await server?.close();
});

const own = (url) => url.startsWith(server.url);

// Some typed inputs on both calculators, the dosing calculator shown and
// the full stop chosen.
async function fillIn(page) {
  await type(page, FLOW, "250");
  await click(page, "m3/h", "radio");
  await type(page, "Zahtevani rezidual hlora (mg/l)", "0,80");
  await click(page, "DS KALKULATOR", "radio");
  await type(page, EFFICIENCY, "80");
  await (await byName(page, "Tip dozirne pumpe", "combobox")).select("1");
  await click(page, "Tačka (0.50)", "radio");
}

// Checks what fillIn typed; `generatorToo`: also the generator's fields
// (a shared address carries the calculator shown only); `sep`: the
// separator the numbers are written with. Leaves the dosing calculator
// shown, as it was.
async function expectFilledIn(page, what, generatorToo = true, sep = ".") {
  const shown = await page.evaluate(() => [
    document.querySelector('input[name="calculator"]:checked').value,
    [...document.querySelectorAll("section.calculator")].filter((s) => !s.hidden).map((s) => s.id).join(),
    document.querySelector('input[name="separator"]:checked').value]);
  assert.deepEqual(shown, ["dosing", "dosing", sep], what);
  assert.equal(await text(page, EFFICIENCY), "80", what);
  assert.equal(await (await byName(page, "Tip dozirne pumpe", "combobox")).evaluate((e) => e.value), "1", what);
  assert.equal(await text(page, "Zahtevani rezidual hlora (mg/l)"), `0${sep}80`, what);
  if (!generatorToo) return;
  await click(page, "ZEMITRON KALKULATOR", "radio");
  assert.equal(await text(page, FLOW), "250", what);
  assert.equal(await page.$eval("#generator input[value='2']", (e) => e.checked), true, what);
  await click(page, "DS KALKULATOR", "radio");
}

test("from a web address: installable, and calculating after a reload without a network", async () => {
  // Installing is for a browser's own profile, not a private window.
  const {page, problems, session} = await open(browser, server.url, {viewport: PHONE, allowed: own,
                                                                     context: browser.defaultBrowserContext()});
  await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
  const {installabilityErrors} = await session.send("Page.getInstallabilityErrors");
  assert.deepEqual(installabilityErrors, []);
  const {data} = await session.send("Page.getAppManifest");
  const manifest = JSON.parse(data);
  assert.deepEqual([manifest.name, manifest.short_name, manifest.lang, manifest.display, manifest.theme_color],
                   ["ZEMITRON KALKULATOR", "ZEMITRON", "sr-Latn", "standalone", "#1f5fa8"]);
  assert.deepEqual(manifest.icons.map((i) => i.sizes), ["192x192", "512x512"]);
  for (const icon of manifest.icons) {
    const size = execFileSync("file", [path.join(site, icon.src)], {encoding: "utf8"});
    assert.match(size, new RegExp(`PNG image data, ${icon.sizes.replace("x", " x ")}`));
  }
  // The service worker keeps the page once it controls it.
  await page.reload({waitUntil: "load"});
  await ready(page);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
  server.setOffline(true);
  await page.setOfflineMode(true);
  try {
    await page.reload({waitUntil: "load"});
    await ready(page);
    await type(page, FLOW, "250");
    await calculate(page);
    assert.equal(await value(page, RECOMMENDATION), "1000 g/h");
  } finally {
    await page.setOfflineMode(false);
    server.setOffline(false);
  }
  assert.deepEqual(problems, []);
  await page.close();
});

test("a new version of the site replaces the old one on a later visit", async () => {
  const next = mkdtempSync(path.join(os.tmpdir(), "zk-site-"));
  execFileSync("/usr/bin/python3", [path.join(root, "web/assemble.py"), "site", path.join(root, "web"),
                                    path.resolve(webDir, "zemitron-core.mjs"), path.resolve(webDir, "description.json"),
                                    path.join(root, "ui/artwork/banner.jpg"),
                                    "99.0.0", path.join(root, "ui/artwork/mainicon.bmp"), next]);
  const {page, problems} = await open(browser, server.url, {allowed: own});
  await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
  const footer = () => page.$eval(".foot", (e) => e.textContent);
  assert.ok(!(await footer()).includes("99.0.0"));
  server.setRoot(next);
  try {
    // The visit after the new version is out finds it and keeps it instead of the old.
    await page.reload({waitUntil: "load"});
    await page.waitForFunction(async () => {
      const names = await caches.keys();
      return names.length === 1 && (await (await caches.open(names[0])).match("index.html")).text()
        .then((t) => t.includes("99.0.0"));
    });
    await page.reload({waitUntil: "load"});
    await ready(page);
    assert.ok((await footer()).includes("99.0.0"), await footer());
  } finally {
    server.setRoot(site);
  }
  assert.deepEqual(problems, []);
  await page.close();
});

test("what was typed survives a reload and back and forward, from a web address and from disk", async () => {
  for (const url of [server.url, fileUrl]) {
    const context = await browser.createBrowserContext();
    const {page, problems} = await open(browser, url, {context, allowed: own});
    await fillIn(page);
    await page.reload({waitUntil: "load"});
    await ready(page);
    await expectFilledIn(page, `${url}: reload`);
    // The calculator shown is set up before the page is ready, the others
    // right after: reached at once in a new tab (the page's timers held
    // back), they hold what was kept, and nothing kept is lost.
    const hasty = await open(browser, url, {context, allowed: own, wait: false, beforeLoad: holdTimers});
    await hasty.page.waitForFunction(() => document.documentElement.dataset.ready === "true");
    assert.equal(await hasty.page.evaluate(() => document.documentElement.dataset.settled), undefined, url);
    await expectFilledIn(hasty.page, `${url}: reached at once`);
    await hasty.page.close();
    await page.goto("data:text/html,<title>elsewhere</title>");
    await page.goBack({waitUntil: "load"});
    await ready(page);
    await expectFilledIn(page, `${url}: back`);
    // A new tab of the same browser starts where the last one was left.
    const second = await open(browser, url, {context, allowed: own});
    await expectFilledIn(second.page, `${url}: another tab`);
    assert.deepEqual([...problems, ...hasty.problems, ...second.problems], []);
    await context.close();
  }
});

// Another tab that is set up late (its timers held back, as a browser holds
// those of a tab opened behind) never puts back what it read over what was
// typed since.
test("a tab set up late keeps nothing over what another tab kept since", async () => {
  const context = await browser.createBrowserContext();
  const first = await open(browser, server.url, {context, allowed: own});
  await type(first.page, FLOW, "250");
  const late = await open(browser, server.url, {context, allowed: own, wait: false, beforeLoad: holdTimers});
  await late.page.waitForFunction(() => document.documentElement.dataset.ready === "true");
  await first.page.bringToFront();
  await type(first.page, FLOW, "555");
  await first.page.keyboard.press("Tab");  // the field left: its change is kept now, not when the tab is
  await late.page.evaluate(() => window.releaseTimers());
  await late.page.waitForFunction(() => document.documentElement.dataset.settled === "true");
  const next = await open(browser, server.url, {context, allowed: own});
  assert.equal(await text(next.page, FLOW), "555");
  assert.deepEqual([...first.problems, ...late.problems, ...next.problems], []);
  await context.close();
});

test("a shared address restores the calculation and calculates it; foreign content is ignored with a note", async () => {
  const context = await browser.createBrowserContext();
  await context.overridePermissions(server.url.slice(0, -1), ["clipboard-read", "clipboard-write", "clipboard-sanitized-write"]);
  const {page, problems} = await open(browser, server.url, {context, allowed: own});
  await fillIn(page);
  await click(page, "DS KALKULATOR", "radio");
  await click(page, "Podeli", "button");
  await page.waitForFunction(() => !document.querySelector("#d-message").hidden);
  const shared = await page.evaluate(() => navigator.clipboard.readText());
  assert.ok(shared.startsWith(server.url + "#"), shared);
  await context.close();

  // The address was written with the full stop; the one opening it writes
  // with the comma (its browser's language), and keeps that choice: the
  // numbers are written anew, and the page says so.
  const fresh = await open(browser, shared, {allowed: own});
  await expectFilledIn(fresh.page, "shared", false, ",");
  assert.equal(await fresh.page.$eval("#notice", (e) => e.textContent),
               "Prikazan je proračun iz podeljene adrese; brojevi zapisani sa tačkom prepisani su sa zarezom, " +
               "decimalnim separatorom koji ste izabrali.");
  // 40 l/s × (0,80 + 0,50) mg/l, the second pump at 80 %.
  assert.deepEqual(await values(fresh.page, [...QUANTITIES, PAIRS, FREQUENCY]),
                   ["3,12", "312", "187,2", "18,72", "5", "74 %"]);
  // Applied once: what is typed after it survives a reload.
  assert.equal(fresh.page.url(), server.url);
  await type(fresh.page, EFFICIENCY, "60");
  await fresh.page.reload({waitUntil: "load"});
  await ready(fresh.page);
  assert.equal(await text(fresh.page, EFFICIENCY), "60");
  assert.deepEqual([...problems, ...fresh.problems], []);
  await fresh.page.close();

  // Markup in a value is a field's text, nothing more; unknown keys and
  // values no control takes are left out, and the page says so.
  const foreign = server.url + "#calc=dosing&flow=%3Cimg%20src%3Dx%20onerror%3Dalert(1)%3E&pump=9&evil=%3Cscript%3E&unit=2";
  const hostile = await open(browser, foreign, {allowed: own});
  assert.equal(await text(hostile.page, FLOW), "<img src=x onerror=alert(1)>");
  // Refused values are named by their labels; the address's own words are never shown.
  assert.equal(await hostile.page.$eval("#notice", (e) => !e.hidden && e.textContent),
               "Prikazan je proračun iz podeljene adrese; deo adrese nije prepoznat i zanemaren je " +
               "(Tip dozirne pumpe; nepoznatih podataka: 1).");
  assert.equal(await hostile.page.$("#notice img, #notice script, #dosing img"), null);
  assert.equal(await hostile.page.$eval("#dosing input[name=unit][value='2']", (e) => e.checked), true);
  assert.match(await hostile.page.$eval("#d-failure-text", (e) => e.textContent), /^Potrošnja vode: upišite broj/);
  assert.deepEqual(hostile.problems, []);
  await hostile.page.close();
  // A plant whose parts are no list: one tank, as a segment without parts.
  const odd = await open(browser, server.url + "#calc=ct&segments=" + encodeURIComponent('[{"parts":{"length":1}}]'),
                         {allowed: own});
  assert.equal(await odd.page.$$eval("#ct [data-segment] [data-part]", (parts) => parts.length), 1);
  assert.deepEqual(odd.problems, []);
  await odd.page.close();
  for (const fragment of ["#top", "#calc=__proto__", "#calc=constructor&flow=1", "#calc=toString"]) {
    const other = await open(browser, server.url + fragment, {allowed: own});
    assert.equal(await other.page.$eval("#notice", (e) => !e.hidden && e.textContent),
                 "Adresa ne sadrži proračun ovog kalkulatora; zanemarena je.", fragment);
    await calculate(other.page);
    assert.equal(await value(other.page, RECOMMENDATION), "250 g/h");
    assert.deepEqual(other.problems, [], fragment);
    await other.page.close();
  }
});

// The core held back until the test lets it go: the page must neither send
// nor reload nor lose what is typed meanwhile.
test("before the core is ready nothing is sent or lost; then it calculates", async () => {
  for (const url of [fileUrl, server.url]) {
    const {page, problems} = await open(browser, url, {
      wait: false, allowed: own, viewport: PHONE,
      beforeLoad: (p) => p.evaluateOnNewDocument(() => {
        const compile = WebAssembly.compile;
        let release;
        const gate = new Promise((resolve) => (release = resolve));
        window.releaseCore = release;
        WebAssembly.compile = (...args) => gate.then(() => compile.apply(WebAssembly, args));
      }),
    });
    await page.evaluate(() => (window.stayed = true));
    // The page's own script has run: the defaults are written.
    await page.waitForFunction(() => document.querySelector("#g-residual").value === "0,50");
    const button = await page.waitForSelector("#generator .calculate");
    assert.deepEqual(await button.evaluate((b) => [b.disabled, b.textContent.trim()]), [true, "ΣUčitavanje…"]);
    await type(page, FLOW, "250");
    await page.keyboard.press("Enter");
    await button.click();
    await page.$eval("#generator form", (f) => f.requestSubmit());
    assert.equal(await page.evaluate(() => window.stayed), true);
    assert.equal(page.url(), url);
    assert.equal(await text(page, FLOW), "250");
    await page.evaluate(() => window.releaseCore());
    await ready(page);
    assert.equal(await page.evaluate(() => window.stayed), true);
    await calculate(page);
    assert.equal(await value(page, RECOMMENDATION), "1000 g/h");
    assert.deepEqual(problems, []);
    await page.close();
  }
  // A shared address opened and left before the core is ready: what it
  // brought is kept (the address no longer holds it).
  const holdCore = (p) => p.evaluateOnNewDocument(() => {
    WebAssembly.compile = () => new Promise(() => {});
  });
  const context = await browser.createBrowserContext();
  const address = server.url + "#calc=dosing&flow=123&efficiency=70";
  const {page, problems} = await open(browser, address, {context, wait: false, allowed: own, beforeLoad: holdCore});
  await page.waitForFunction(() => document.querySelector("#d-efficiency").value === "70" && !location.hash);
  await page.reload({waitUntil: "load"});
  assert.deepEqual(await page.evaluate(() => [document.querySelector("#d-flow").value,
                                               document.querySelector("#d-efficiency").value]), ["123", "70"]);
  const later = await open(browser, server.url, {context, allowed: own});
  assert.deepEqual(await later.page.evaluate(() => [document.querySelector("#d-flow").value,
                                                     document.querySelector("#d-efficiency").value]), ["123", "70"]);
  assert.deepEqual([...problems, ...later.problems], []);
  await context.close();
});

// Chrome and Edge before 115 refuse to instantiate a module this large on
// the page's own thread, and do it asynchronously.
test("a browser that instantiates the core only asynchronously calculates", async () => {
  for (const url of [fileUrl, server.url]) {
    const {page, problems} = await open(browser, url, {allowed: own, beforeLoad: (p) => p.evaluateOnNewDocument(() => {
      WebAssembly.Instance = function Instance() {
        throw new RangeError("WebAssembly.Instance is disallowed on the main thread, if the buffer size is larger than 4KB.");
      };
    })});
    await calculate(page);
    assert.equal(await value(page, RECOMMENDATION), "250 g/h", url);
    assert.deepEqual(problems, []);
    await page.close();
  }
});

test("where the core cannot load, the page says which browsers work and keeps the inputs", async () => {
  // No WebAssembly at all; none with exception handling (the core fails to
  // compile, however it is compiled); a failure once it is compiled, or as
  // it is handed to the page.
  const cases = {
    "WebAssembly": () => delete globalThis.WebAssembly,
    "exception handling": () => {
      const unsupported = () => Promise.reject(new WebAssembly.CompileError("exception handling unsupported"));
      for (const name of ["compile", "compileStreaming", "instantiate", "instantiateStreaming"]) WebAssembly[name] = unsupported;
    },
    "instantiation": () => {
      WebAssembly.Instance = function Instance() {
        throw new WebAssembly.LinkError("import missing");
      };
    },
    "handing over": () => Object.defineProperty(globalThis, "zkCore", {set() {
      throw new Error("the core cannot be handed over");
    }}),
  };
  for (const url of [fileUrl, server.url]) {
    for (const [removed, remove] of Object.entries(cases)) {
      const {page} = await open(browser, url, {wait: false, beforeLoad: (p) => p.evaluateOnNewDocument(remove)});
      await page.waitForFunction(() => !document.querySelector("#notice").hidden);
      assert.match(await page.$eval("#notice", (e) => e.textContent),
                   /Chrome ili Edge 95 i noviji, Firefox 100 i noviji, Safari 15\.2/, `${url}: ${removed}`);
      await type(page, FLOW, "250");
      await page.keyboard.press("Enter");
      assert.equal(await text(page, FLOW), "250");
      assert.equal(await page.$eval("#generator .calculate", (b) => b.disabled), true);
      await page.close();
    }
  }
});

test("the site holds the page, manifest, icons and service worker, and nothing else", () => {
  const files = execFileSync("ls", [site], {encoding: "utf8"}).split("\n").filter(Boolean).sort();
  assert.deepEqual(files, ["icon-192.png", "icon-512.png", "index.html", "manifest.webmanifest", "sw.js"]);
  const worker = readFileSync(path.join(site, "sw.js"), "utf8");
  assert.match(worker, /const CACHE = "zemitron-kalkulator-[0-9a-f]{16}";/);
  // The worker keeps every file of the site; the page holds its core's WebAssembly, the one file's.
  assert.deepEqual(JSON.parse(/^const FILES = (.*);$/m.exec(worker)[1]).sort(),
                   ["./", ...files.filter((name) => name !== "sw.js")].sort());
  const wasm = (page) => /<script type="application\/octet-stream" id="core-wasm">([A-Za-z0-9+/=]+)<\/script>/.exec(page)?.[1];
  const inSite = wasm(readFileSync(path.join(site, "index.html"), "utf8"));
  assert.ok(inSite?.length > 100000, "the site's page holds its WebAssembly");
  assert.ok(inSite === wasm(readFileSync(new URL(fileUrl), "utf8")), "the site's page and the one file hold the same WebAssembly");
  assert.ok(!/\b(importScripts|postMessage|sync|push)\b/.test(worker), "the worker does only what it says");
});
