// The one-file page in headless Chromium, opened from disk with no network,
// used as a person would: every control found by its accessible name.
//   ZK_WEB_PAGE=build-web/zemitron-kalkulator.html node --test tests/web/
import {test, before, after} from "node:test";
import assert from "node:assert/strict";
import {execFileSync} from "node:child_process";
import {mkdtempSync, readFileSync, writeFileSync} from "node:fs";
import {createRequire} from "node:module";
import os from "node:os";
import path from "node:path";
import {pathToFileURL} from "node:url";
import puppeteer from "puppeteer-core";

// How long to wait for anything that must happen: generous, since a loaded
// machine is slow, and free when things are fast.
const DEADLINE = Number(process.env.ZK_E2E_DEADLINE || 180) * 1000;

const pagePath = process.env.ZK_WEB_PAGE;
if (!pagePath) throw new Error("set ZK_WEB_PAGE");
const url = pathToFileURL(path.resolve(pagePath)).href;
const axeSource = readFileSync(createRequire(import.meta.url).resolve("axe-core/axe.min.js"), "utf8");

let browser;
before(async () => {
  browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
    headless: true,
    args: ["--no-sandbox", "--disable-gpu", "--no-first-run", "--disable-extensions"],
  });
});
after(async () => {
  await browser?.close();
});

// A fresh tab on the page in `locale`, recording console errors and every
// request that is not the file itself or a data: URL.
async function open(locale = "sr-Latn-RS", viewport = {width: 1024, height: 900}) {
  const page = await browser.newPage();
  const problems = [];
  page.on("console", (m) => m.type() === "error" && problems.push("console: " + m.text()));
  page.on("pageerror", (e) => problems.push("page error: " + e.message));
  page.on("request", (r) => {
    if (r.url() !== url && !r.url().startsWith("data:")) problems.push("request: " + r.url());
  });
  const session = await page.createCDPSession();
  await session.send("Emulation.setLocaleOverride", {locale});
  page.setDefaultTimeout(DEADLINE);
  await page.setViewport(viewport);
  await page.goto(url, {waitUntil: "load"});
  await page.waitForFunction(() => document.documentElement.dataset.ready === "true", {timeout: DEADLINE});
  return {page, problems};
}

// The control with this accessible name (and role) that a user can see.
async function byName(page, name, role) {
  const handle = await page.waitForSelector(`aria/${name}${role ? `[role="${role}"]` : ""}`, {visible: true});
  assert.ok(handle, `no ${role ?? "control"} named ${name}`);
  return handle;
}

async function type(page, name, text) {
  const field = await byName(page, name, "textbox");
  await field.click({clickCount: 3});
  await field.press("Backspace");
  await field.type(text);
}

const value = (page, name) => byName(page, name, "status").then((h) => h.evaluate((e) => e.value));
const text = (page, name) => byName(page, name, "textbox").then((h) => h.evaluate((e) => e.value));
const alertText = (page) => page.$$eval('[role="alert"]', (list) => list.filter((e) => e.offsetParent).map((e) => e.textContent).join(""));

const QUANTITIES = ["Potrebna količina hlora (g/min)", "Potrebna količina NaOCl (ml/min)",
                    "Potrebna količina hlora (g/h)", "Potrebna količina NaOCl (l/h)"];

test("both calculations, with the defaults and with changed inputs, and the copy between them", async () => {
  const {page, problems} = await open();
  assert.equal(await text(page, "Zahtevani rezidual hlora (mg/l)"), "0,50");
  await (await byName(page, "Izračunaj", "button")).click();
  assert.deepEqual(await Promise.all([...QUANTITIES, "Preporučen kapacitet ZEMITRON uređaja"].map((n) => value(page, n))),
                   ["2,4", "240", "144", "14,4", "250 g/h"]);
  await type(page, "Potrošnja vode", "250");
  await (await byName(page, "m3/h", "radio")).click();
  await type(page, "Zahtevani rezidual hlora (mg/l)", "0,80");
  await type(page, "Hlorna potreba (mg/l)", "1,20");
  await page.keyboard.press("Enter");  // from the keyboard: Enter in a field calculates
  assert.deepEqual(await Promise.all([...QUANTITIES, "Preporučen kapacitet ZEMITRON uređaja"].map((n) => value(page, n))),
                   ["8,33333333333333", "833,333333333333", "500", "50", "500 g/h"]);

  // The dosing calculator: residual and demand came along.
  await (await byName(page, "DS KALKULATOR", "radio")).click();
  assert.equal(await text(page, "Zahtevani rezidual hlora (mg/l)"), "0,80");
  assert.equal(await text(page, "Hlorna potreba (mg/l)"), "1,20");
  await type(page, "Potrošnja vode", "72");
  await type(page, "Projektovani stepen iskorišćenja pumpe (%)", "80");
  await (await byName(page, "Tip dozirne pumpe", "combobox")).select("1");
  await (await byName(page, "Izračunaj", "button")).click();
  assert.deepEqual(await Promise.all([...QUANTITIES, "Potreban broj dozirnih pumpi", "Radna frekvencija dozirnih pumpi"]
                                       .map((n) => value(page, n))), ["8,64", "864", "518,4", "51,84", "13", "79 %"]);
  // "Drugog kapaciteta:" opens the three-digit capacity field.
  await (await byName(page, "Tip dozirne pumpe", "combobox")).select("5");
  assert.equal(await text(page, "Kapacitet pumpe (l/h)"), "65");
  assert.equal(await (await byName(page, "Kapacitet pumpe (l/h)", "textbox")).evaluate((e) => e.maxLength), 3);
  assert.deepEqual(problems, []);
  await page.close();
});

test("a failure shows the message and clears the figures after it", async () => {
  const {page, problems} = await open();
  await (await byName(page, "DS KALKULATOR", "radio")).click();
  await (await byName(page, "Izračunaj", "button")).click();
  assert.equal(await value(page, "Radna frekvencija dozirnih pumpi"), "96 %");
  await type(page, "Projektovani stepen iskorišćenja pumpe (%)", "0");
  await (await byName(page, "Izračunaj", "button")).click();
  assert.equal(await alertText(page), "Floating point division by zero.");
  assert.deepEqual(await Promise.all([...QUANTITIES, "Potreban broj dozirnih pumpi", "Radna frekvencija dozirnih pumpi"]
                                       .map((n) => value(page, n))), ["2,4", "240", "144", "14,4", "", ""]);
  await type(page, "Projektovani stepen iskorišćenja pumpe (%)", "abc");
  await (await byName(page, "Izračunaj", "button")).click();
  assert.equal(await alertText(page), "'abc' is not a valid floating point value.");
  await type(page, "Projektovani stepen iskorišćenja pumpe (%)", "100");
  await (await byName(page, "Izračunaj", "button")).click();
  assert.equal(await alertText(page), "");
  assert.deepEqual(problems, []);
  await page.close();
});

test("the separator follows the browser's language and can be switched", async () => {
  const english = await open("en-US");
  assert.equal(await text(english.page, "Zahtevani rezidual hlora (mg/l)"), "0.50");
  await (await byName(english.page, "Izračunaj", "button")).click();
  assert.equal(await value(english.page, "Potrebna količina NaOCl (l/h)"), "14.4");
  await english.page.close();

  const {page, problems} = await open("sr-Latn-RS");
  await (await byName(page, "Tačka (0.50)", "radio")).click();
  assert.equal(await text(page, "Zahtevani rezidual hlora (mg/l)"), "0.50");
  await type(page, "Hlorna potreba (mg/l)", "1.5");
  await (await byName(page, "Izračunaj", "button")).click();
  assert.equal(await value(page, "Potrebna količina hlora (g/min)"), "4.8");
  // A text written for the other separator is the user's and fails as in the window.
  await (await byName(page, "Zarez (0,50)", "radio")).click();
  await (await byName(page, "Izračunaj", "button")).click();
  assert.equal(await alertText(page), "'1.5' is not a valid floating point value.");
  assert.deepEqual(problems, []);
  await page.close();
});

test("a phone screen of 360 × 640: no horizontal scrolling, touch targets of 44 px", async () => {
  const {page, problems} = await open("sr-Latn-RS", {width: 360, height: 640, isMobile: true, hasTouch: true});
  for (const calculator of ["ZEMITRON KALKULATOR", "DS KALKULATOR"]) {
    await (await byName(page, calculator, "radio")).click();
    const width = await page.evaluate(() => document.documentElement.scrollWidth);
    assert.ok(width <= 360, `${calculator}: the page is ${width} px wide`);
    const small = await page.$$eval("input, select, button", (list) => list
      .filter((e) => e.offsetParent)
      .map((e) => [e.labels?.[0]?.textContent.trim() || e.textContent.trim() || e.name,
                   (e.type === "radio" ? e.parentElement : e).getBoundingClientRect()])
      .filter(([, r]) => r.height < 44)
      .map(([n, r]) => `${n}: ${r.height} px`));
    assert.deepEqual(small, [], calculator);
    const decimal = await page.$$eval("input:not([type=radio])", (list) => list.filter((e) => e.offsetParent)
      .filter((e) => !["decimal", "numeric"].includes(e.inputMode)).map((e) => e.id));
    assert.deepEqual(decimal, []);
  }
  // The README's picture of the page on a phone: ZK_WEB_SCREENSHOT=docs/web-phone.png
  if (process.env.ZK_WEB_SCREENSHOT) {
    await (await byName(page, "ZEMITRON KALKULATOR", "radio")).click();
    await (await byName(page, "Izračunaj", "button")).click();
    await page.evaluate(() => document.querySelector("#g-residual").parentElement.scrollIntoView());
    await page.screenshot({path: process.env.ZK_WEB_SCREENSHOT});
  }
  assert.deepEqual(problems, []);
  await page.close();
});

test("axe-core finds no violations on either calculator", async () => {
  const {page, problems} = await open();
  await page.addScriptTag({content: axeSource});
  for (const calculator of ["ZEMITRON KALKULATOR", "DS KALKULATOR"]) {
    await (await byName(page, calculator, "radio")).click();
    await (await byName(page, "Izračunaj", "button")).click();
    const violations = await page.evaluate(async () => (await window.axe.run(document)).violations
      .map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(" ")).join(", ")}`));
    assert.deepEqual(violations, [], calculator);
  }
  assert.deepEqual(problems, []);
  await page.close();
});

test("printing gives one page with the inputs and the results", async () => {
  const {page, problems} = await open();
  await type(page, "Potrošnja vode", "250");
  await (await byName(page, "m3/h", "radio")).click();
  await (await byName(page, "Izračunaj", "button")).click();
  await page.evaluate(() => window.dispatchEvent(new Event("beforeprint")));
  await page.emulateMediaType("print");
  const dir = mkdtempSync(path.join(os.tmpdir(), "zk-print-"));
  const pdf = path.join(dir, "record.pdf");
  writeFileSync(pdf, await page.pdf({format: "A4"}));
  const pages = execFileSync("pdfinfo", [pdf], {encoding: "utf8"}).match(/^Pages:\s+(\d+)/m)[1];
  assert.equal(pages, "1");
  const words = execFileSync("pdftotext", ["-layout", pdf, "-"], {encoding: "utf8"}).replace(/\s+/g, " ");
  for (const expected of ["ZEMITRON KALKULATOR", "Datum:", "Ulazni podaci", "Potrošnja vode 250",
                          "Jedinica mere protoka (J/M) m3/h", "Zahtevani rezidual hlora (mg/l) 0,50",
                          "Hlorna potreba (mg/l) 0,50", "Tip hipohlorita 10 gr/l", "Rezultati",
                          "Potrebna količina hlora (g/min) 4,16666666666667", "Preporučen kapacitet ZEMITRON uređaja 250 g/h"]) {
    assert.ok(words.includes(expected), `the printed record lacks "${expected}": ${words}`);
  }
  assert.deepEqual(problems, []);
  await page.close();
});
