// The web page's speed: one calculate() call in node, the size of the one
// file, and the time from opening it from disk until a result is possible,
// beside a static page of the same size without WebAssembly, in headless
// Chromium. Prints one JSON object.
//   node bench/web_bench.mjs build-web
import {mkdtempSync, readFileSync, statSync, writeFileSync} from "node:fs";
import os from "node:os";
import {createRequire} from "node:module";
import path from "node:path";
import {pathToFileURL} from "node:url";

const dir = path.resolve(process.argv[2] ?? "build-web");
const require = createRequire(pathToFileURL(path.resolve("tests/web/package.json")).href);
const puppeteer = (await import(pathToFileURL(require.resolve("puppeteer-core")).href)).default;
const {calculate} = await import(pathToFileURL(path.join(dir, "zemitron-core.mjs")).href);

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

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

// Ready (the first result possible) against a static page of the same size
// without WebAssembly: the same page whose core script, its inlined
// WebAssembly text kept as a string, announces a core at once instead of
// compiling one. Both opened from disk, interleaved, each in a fresh tab.
const page = readFileSync(path.join(dir, "zemitron-kalkulator.html"), "utf8");
const coreStart = page.indexOf("<script type=\"module\">\nconst ZK_WASM_BASE64");
const coreEnd = page.indexOf("</script>", coreStart);
const core = page.slice(coreStart, coreEnd);
const base64 = core.match(/const ZK_WASM_BASE64 = "[^"]*";/)[0];
const stub = '<script type="module">\n' + base64 +
  '\nglobalThis.zkCore = {calculate: () => ({}), loadError: null};\nglobalThis.dispatchEvent(new Event("zk-core"));\n';
const staticPage = page.slice(0, coreStart) + stub + " ".repeat(Math.max(0, core.length - stub.length)) + page.slice(coreEnd);
const staticDir = mkdtempSync(path.join(os.tmpdir(), "zk-static-"));
writeFileSync(path.join(staticDir, "zemitron-kalkulator.html"), staticPage);

const browser = await puppeteer.launch({executablePath: process.env.CHROMIUM || "/usr/bin/chromium", headless: true,
                                        args: ["--no-sandbox", "--disable-gpu", "--disable-background-networking",
                                               "--disable-component-update", "--disable-sync"]});
async function readyMs(folder) {
  const tab = await browser.newPage();
  await tab.goto(pathToFileURL(path.join(folder, "zemitron-kalkulator.html")).href, {waitUntil: "load"});
  await tab.waitForFunction(() => document.documentElement.dataset.ready === "true");
  const ms = await tab.evaluate(() => performance.getEntriesByName("zk-ready")[0].startTime);
  await tab.close();
  return ms;
}
const loads = [];
const statics = [];
for (let i = 0; i < 21; i++) {
  loads.push(await readyMs(dir));
  statics.push(await readyMs(staticDir));
}
await browser.close();

console.log(JSON.stringify({
  calculateMicroseconds: calls,
  pageBytes: statSync(path.join(dir, "zemitron-kalkulator.html")).size,
  coreBytes: statSync(path.join(dir, "zemitron-core.mjs")).size,
  interactiveMs: median(loads),
  staticReadyMs: median(statics),
  readyRatio: median(loads) / median(statics),
}));
