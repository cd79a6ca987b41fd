// The web page's speed: one calculate() call in node, the size of the page,
// and how soon the page is ready (a result possible: "Izračunaj" enabled)
// beside a plain page. Prints one JSON object.
//   node bench/web_bench.mjs build-web
//
// The plain page is the same built file with every script removed and one
// small inline script in their place that enables the buttons and sets the
// same ready mark as the page (performance.mark("zk-ready") and
// data-ready="true" on <html>), padded with spaces to the same number of
// bytes. Both are measured (a) as the one file opened from disk and (b) as
// the site (build-web/site) served over http from 127.0.0.1, the plain page
// from another origin so that the site's service worker never answers for
// it; each (i) in a warm browser (one browser, a new tab per load, the site's
// service worker installed and its files kept, as a returning visitor has
// them) and (ii) in a fresh browser per load (a new profile: nothing kept).
// Page and plain page are loaded in turn, the order swapped every round;
// ready is the mark's time from the start of navigation, and each ratio is
// median(page) / median(plain). The padding follows </body>, after the plain
// page's script: its bytes are read but do not delay its ready mark. The
// plain page keeps every element that is no script, the page's hold on its
// first picture too (it names the page script, which the plain page lacks:
// its first picture waits for its end). The first picture's time (first
// contentful paint) is reported beside.
//
// ZK_BENCH_LOADS sets the loads of each kind (default 21).
import {cpSync, mkdtempSync, readFileSync, readdirSync, rmSync, statSync, writeFileSync} from "node:fs";
import os from "node:os";
import {createRequire} from "node:module";
import path from "node:path";
import {pathToFileURL} from "node:url";

const dir = path.resolve(process.argv[2] ?? "build-web");
const loads = Number(process.env.ZK_BENCH_LOADS || 21);
const require = createRequire(pathToFileURL(path.resolve("tests/web/package.json")).href);
const puppeteer = (await import(pathToFileURL(require.resolve("puppeteer-core")).href)).default;
const {serve} = await import(pathToFileURL(path.resolve("tests/web/browser.mjs")).href);
const {calculate} = await import(pathToFileURL(path.join(dir, "zemitron-core.mjs")).href);

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const loadBefore = os.loadavg();

// ---- calculate() in node ----------------------------------------------------------------------

function perCall(request) {
  for (let i = 0; i < 5000; i++) calculate(request, ",");
  const runs = [];
  for (let r = 0; r < 7; r++) {
    const n = 20000;
    const t0 = process.hrtime.bigint();
    for (let i = 0; i < n; i++) calculate(request, ",");
    runs.push(Number(process.hrtime.bigint() - t0) / n / 1000);
  }
  return median(runs);
}

const calls = {
  generator: perCall({mode: "generator"}),
  dosing: perCall({mode: "dosing"}),
  dosingSecondPump: perCall({mode: "dosing", pump: "1", flow: "72", efficiency: "80"}),
  dosingFailure: perCall({mode: "dosing", pump: "none"}),
};

// ---- the plain pages --------------------------------------------------------------------------

const READY = "<script>for(const b of document.querySelectorAll(\".calculate\")){b.disabled=false;" +
  "b.querySelector(\".caption\").textContent=\"Izra\u010Dunaj\"}performance.mark(\"zk-ready\");" +
  "document.documentElement.dataset.ready=\"true\"</script>\n";

// The page `file` with its scripts replaced by READY before </body>, padded to its bytes.
function plainOf(file) {
  const page = readFileSync(file, "utf8");
  const stripped = page.replace(/<script\b[^>]*>[\s\S]*?<\/script>\n?/gi, "");
  if (/<script/i.test(stripped) || !stripped.includes("</body>")) throw new Error(`${file}: scripts left or no </body>`);
  const bare = stripped.replace("</body>", READY + "</body>");
  const pad = Buffer.byteLength(page) - Buffer.byteLength(bare);
  if (pad < 0) throw new Error(`${file}: the plain page is larger than the page`);
  return bare.replace("</body>", "</body>\n" + " ".repeat(Math.max(0, pad - 1)));
}

const work = mkdtempSync(path.join(os.tmpdir(), "zk-bench-"));
const pageFile = path.join(dir, "zemitron-kalkulator.html");
const plainFile = path.join(work, "zemitron-kalkulator.html");
writeFileSync(plainFile, plainOf(pageFile));
const site = path.join(dir, "site");
const plainSite = path.join(work, "site");
cpSync(site, plainSite, {recursive: true});
rmSync(path.join(plainSite, "sw.js"));
writeFileSync(path.join(plainSite, "index.html"), plainOf(path.join(site, "index.html")));
for (const [a, b] of [[pageFile, plainFile], [path.join(site, "index.html"), path.join(plainSite, "index.html")]]) {
  if (statSync(a).size !== statSync(b).size) throw new Error(`${b} is not as large as ${a}`);
}

const siteServer = await serve(site);
const plainServer = await serve(plainSite);
const urls = {
  file: {page: pathToFileURL(pageFile).href, plain: pathToFileURL(plainFile).href},
  site: {page: siteServer.url, plain: plainServer.url},
};

// ---- loading ----------------------------------------------------------------------------------

const ARGS = ["--no-sandbox", "--disable-gpu", "--no-first-run", "--disable-extensions",
              "--disable-background-networking", "--disable-component-update", "--disable-sync"];
const launch = (userDataDir) => puppeteer.launch({executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
                                                  headless: true, userDataDir, args: ARGS});

// Ready in `tab` after navigating to `url`: the mark's time from the start
// of navigation; and the first picture's (first contentful paint).
async function readyIn(tab, url) {
  await tab.goto(url, {waitUntil: "load"});
  await tab.waitForFunction(() => document.documentElement.dataset.ready === "true" &&
                                  performance.getEntriesByName("first-contentful-paint").length > 0);
  return tab.evaluate(() => [performance.getEntriesByName("zk-ready")[0].startTime,
                             performance.getEntriesByName("first-contentful-paint")[0].startTime]);
}

// (i) one browser, a new tab per load.
let warmProfile = null;
let warmBrowser = null;
async function warm(url) {
  const tab = await warmBrowser.newPage();
  try {
    return await readyIn(tab, url);
  } finally {
    await tab.close();
  }
}

// (ii) a new browser with a new profile per load.
async function fresh(url) {
  const profile = mkdtempSync(path.join(os.tmpdir(), "zk-profile-"));
  const browser = await launch(profile);
  try {
    const [tab] = await browser.pages();
    return await readyIn(tab ?? await browser.newPage(), url);
  } finally {
    await browser.close();
    rmSync(profile, {recursive: true, force: true});
  }
}

const times = {};
for (const how of ["warm", "fresh"]) {
  for (const where of ["file", "site"]) times[`${how}-${where}`] = {page: [], plain: [], pagePaint: [], plainPaint: []};
}

function record(name, kind, [ready, paint]) {
  times[name][kind].push(ready);
  times[name][`${kind}Paint`].push(paint);
}

warmProfile = mkdtempSync(path.join(os.tmpdir(), "zk-profile-"));
warmBrowser = await launch(warmProfile);
const chromium = await warmBrowser.version();
{
  // The returning visitor: the site visited before, its service worker
  // installed and in control, its files kept; every page opened once.
  const tab = await warmBrowser.newPage();
  await tab.goto(urls.site.page, {waitUntil: "load"});
  await tab.evaluate(() => navigator.serviceWorker.ready.then(() => true));
  await tab.reload({waitUntil: "load"});
  await tab.waitForFunction(() => navigator.serviceWorker.controller !== null &&
                                  document.documentElement.dataset.ready === "true");
  await tab.close();
  for (const where of ["file", "site"]) for (const kind of ["page", "plain"]) await warm(urls[where][kind]);
}
for (let i = 0; i < loads; i++) {
  const order = i % 2 ? ["plain", "page"] : ["page", "plain"];
  for (const where of ["file", "site"]) for (const kind of order) record(`warm-${where}`, kind, await warm(urls[where][kind]));
}
await warmBrowser.close();
rmSync(warmProfile, {recursive: true, force: true});

for (let i = 0; i < loads; i++) {
  const order = i % 2 ? ["plain", "page"] : ["page", "plain"];
  for (const where of ["file", "site"]) for (const kind of order) record(`fresh-${where}`, kind, await fresh(urls[where][kind]));
}
await siteServer.close();
await plainServer.close();
rmSync(work, {recursive: true, force: true});

const ready = {};
for (const [name, {page, plain, pagePaint, plainPaint}] of Object.entries(times)) {
  ready[name] = {pageMs: median(page), plainMs: median(plain), ratio: median(page) / median(plain), loads,
                 pagePaintMs: median(pagePaint), plainPaintMs: median(plainPaint),
                 page: page.map((t) => Math.round(t * 10) / 10), plain: plain.map((t) => Math.round(t * 10) / 10)};
}
const siteBytes = Object.fromEntries(readdirSync(site).map((f) => [f, statSync(path.join(site, f)).size]));

console.log(JSON.stringify({
  calculateMicroseconds: calls,
  pageBytes: statSync(pageFile).size,
  coreBytes: statSync(path.join(dir, "zemitron-core.mjs")).size,
  siteBytes,
  interactiveMs: ready["warm-file"].pageMs,
  ready,
  chromium,
  loadAverage: {before: loadBefore, after: os.loadavg()},
}));
