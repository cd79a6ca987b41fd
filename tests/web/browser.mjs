// Headless Chromium (Debian's) for the page's tests, and the ways a test
// works the page as a person does: every control found by its accessible name.
import assert from "node:assert/strict";
import {readFileSync} from "node:fs";
import {createServer} from "node:http";
import {createRequire} from "node:module";
import path from "node:path";
import puppeteer from "puppeteer-core";

// How long to wait for anything that must happen: generous, since a loaded
// machine is slow, and free when things are fast.
export const DEADLINE = Number(process.env.ZK_E2E_DEADLINE || 180) * 1000;

export const axeSource = readFileSync(createRequire(import.meta.url).resolve("axe-core/axe.min.js"), "utf8");

export function launch() {
  return puppeteer.launch({
    executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
    headless: true,
    protocolTimeout: DEADLINE,
    args: ["--no-sandbox", "--disable-gpu", "--no-first-run", "--disable-extensions",
           "--disable-background-networking", "--disable-component-update", "--disable-sync"],
  });
}

export const PHONE = {width: 360, height: 640, isMobile: true, hasTouch: true};
export const SMALL_PHONE = {width: 320, height: 640, isMobile: true, hasTouch: true};
export const LAPTOP = {width: 1366, height: 768};

// A fresh tab on `url` in `locale`, recording console errors, page errors
// and every request that is not the page itself, a data: URL or (`allowed`)
// one of the site's own; `beforeLoad(page)` runs before the page is opened.
// Without a `context` the tab has a browser context of its own (nothing kept
// from another test), closed with the tab.
export async function open(browser, url, {locale = "sr-Latn-RS", viewport = LAPTOP, wait = true, beforeLoad,
                                          allowed = () => false, context} = {}) {
  const own = context ? null : await browser.createBrowserContext();
  const page = await (context ?? own).newPage();
  if (own) {
    const close = page.close.bind(page);
    page.close = async () => {
      await close();
      await own.close();
    };
  }
  page.setDefaultTimeout(DEADLINE);
  const problems = [];
  page.on("console", (m) => m.type() === "error" && problems.push("console: " + m.text()));
  page.on("pageerror", (e) => problems.push("page error: " + e.message));
  page.on("dialog", (d) => {
    problems.push("dialog: " + d.message());
    d.dismiss();
  });
  page.on("request", (r) => {
    if (r.url().split("#")[0] !== url.split("#")[0] && !r.url().startsWith("data:") && !allowed(r.url())) {
      problems.push("request: " + r.url());
    }
  });
  const session = await page.createCDPSession();
  // The browser's language: its number formats and the languages it names to pages.
  await session.send("Emulation.setLocaleOverride", {locale});
  await session.send("Emulation.setUserAgentOverride", {userAgent: await browser.userAgent(), acceptLanguage: locale});
  await page.setViewport(viewport);
  if (beforeLoad) await beforeLoad(page);
  await page.goto(url, {waitUntil: "load"});
  if (wait) await ready(page);
  return {page, problems, session};
}

// Before `page` loads: its timers of no delay held back (as a browser holds
// those of a tab opened behind) until window.releaseTimers().
export const holdTimers = (page) => page.evaluateOnNewDocument(() => {
  const later = window.setTimeout;
  const held = [];
  window.setTimeout = (run, ms, ...args) => (ms ? later(run, ms, ...args) : held.push(() => run(...args)));
  window.releaseTimers = () => held.splice(0).forEach((run) => run());
});

// Ready: "Izračunaj" enabled, and every calculator set up (the one shown
// first, the others right after).
export const ready = (page) => page.waitForFunction(() => document.documentElement.dataset.ready === "true" &&
                                                          document.documentElement.dataset.settled === "true");

// The control with this accessible name (and role) that a user can see.
export async function byName(page, name, role) {
  const handle = await page.waitForSelector(`aria/${name}${role ? `[role="${role}"]` : ""}`, {visible: true});
  assert.ok(handle, `no ${role ?? "control"} named ${name}`);
  return handle;
}

// A person scrolls a control into the middle of the screen before tapping
// it when something else covers it there (the buttons that stay in view at
// the bottom of a form).
export async function reach(handle) {
  await handle.evaluate((e) => {
    const r = e.getBoundingClientRect();
    const hit = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);
    const same = hit && (e === hit || e.contains(hit) || hit.contains(e) ||
                         (hit.closest("label") && hit.closest("label") === e.closest("label")));
    if (!same) e.scrollIntoView({block: "center"});
  });
  return handle;
}

export async function type(page, name, text) {
  const field = await reach(await byName(page, name, "textbox"));
  await field.click({clickCount: 3});
  await field.press("Backspace");
  if (text) await field.type(text);
}

export const click = async (page, name, role) => (await reach(await byName(page, name, role))).click();
export const calculate = (page) => click(page, "Izračunaj", "button");
// A result as it is shown: the value in the row under this label (as shown,
// with its unit) that a user can see.
export async function value(page, label) {
  const row = await page.waitForFunction((label) => [...document.querySelectorAll(".result")]
    .find((r) => r.offsetParent && r.querySelector("span").textContent === label), {}, label);
  return row.evaluate((r) => r.querySelector("output").value);
}
// The texts a screen reader reads, in order, in the element `selector`
// finds (the accessibility tree's text under it).
export async function heard(page, selector) {
  const element = await page.$(selector);
  assert.ok(element, `nothing is ${selector}`);
  const texts = [];
  const walk = (node) => {
    if (node.role === "StaticText" || node.role === "text") texts.push(node.name);
    for (const child of node.children ?? []) walk(child);
  };
  walk(await page.accessibility.snapshot({root: element, interestingOnly: false}) ?? {});
  return texts;
}
// What the page announced last, as it is heard (a no-break space at its end
// is not).
export const announcement = (page) => page.$eval("#announcer", (e) => e.textContent.trim());
export const text = (page, name) => byName(page, name, "textbox").then((h) => h.evaluate((e) => e.value));
export const values = (page, names) => Promise.all(names.map((n) => value(page, n)));

export const QUANTITIES = ["Potrebna količina hlora (g/min)", "Potrebna količina NaOCl (ml/min)",
                           "Potrebna količina hlora (g/h)", "Potrebna količina NaOCl (l/h)"];
export const RECOMMENDATION = "Preporučen kapacitet ZEMITRON uređaja";
export const PAIRS = "Potreban broj parova dozirnih pumpi (radna + rezervna)";
export const FREQUENCY = "Radna frekvencija dozirnih pumpi";
export const FLOW = "Potrošnja vode";
export const EFFICIENCY = "Projektovani stepen iskorišćenja pumpe (%)";
export const CAPACITY = "Kapacitet pumpe (l/h)";

// A static web server on 127.0.0.1 for the site in `root`, on a free port;
// it can be switched to another folder (a new version of the site) or off.
export async function serve(root) {
  const types = {".html": "text/html; charset=utf-8", ".js": "text/javascript", ".mjs": "text/javascript",
                 ".webmanifest": "application/manifest+json", ".png": "image/png"};
  let offline = false;
  const server = createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, "http://x").pathname).replace(/\/$/, "/index.html");
    const file = path.join(root, path.normalize(name));
    if (offline || !file.startsWith(root)) {
      response.destroy();
      return;
    }
    try {
      const body = readFileSync(file);
      response.writeHead(200, {"Content-Type": types[path.extname(file)] ?? "application/octet-stream"});
      response.end(body);
    } catch {
      response.writeHead(404);
      response.end();
    }
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    setOffline(value) {
      offline = value;
    },
    setRoot(folder) {
      root = folder;
    },
    close: () => new Promise((resolve) => server.close(resolve)),
  };
}
