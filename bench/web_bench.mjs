// The web page's speed: one calculate() call in node, the size of the one
// file, and the time from opening it from disk to interactive in headless
// Chromium. Prints one JSON object.
//   node bench/web_bench.mjs build-web
import {statSync} from "node:fs";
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

const browser = await puppeteer.launch({executablePath: process.env.CHROMIUM || "/usr/bin/chromium", headless: true,
                                        args: ["--no-sandbox", "--disable-gpu"]});
const loads = [];
for (let i = 0; i < 11; i++) {
  const page = await browser.newPage();
  await page.goto(pathToFileURL(path.join(dir, "zemitron-kalkulator.html")).href, {waitUntil: "load"});
  await page.waitForFunction(() => document.documentElement.dataset.ready === "true");
  loads.push(await page.evaluate(() => performance.getEntriesByName("zk-ready")[0].startTime));
  await page.close();
}
await browser.close();

console.log(JSON.stringify({
  calculateMicroseconds: calls,
  pageBytes: statSync(path.join(dir, "zemitron-kalkulator.html")).size,
  coreBytes: statSync(path.join(dir, "zemitron-core.mjs")).size,
  interactiveMs: median(loads),
}));
