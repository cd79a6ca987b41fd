// The one-file page in headless Chromium, opened from disk with no network,
// used as a person would: every control found by its accessible name, at a
// laptop's size and on phones of 360 and 320 pixels.
//   ZK_WEB_PAGE=build-web/zemitron-kalkulator.html node --test tests/web/page.test.mjs
import {test, before, after} from "node:test";
import assert from "node:assert/strict";
import {execFileSync} from "node:child_process";
import {mkdtempSync, writeFileSync} from "node:fs";
import os from "node:os";
import path from "node:path";
import {pathToFileURL} from "node:url";
import {CAPACITY, EFFICIENCY, FLOW, FREQUENCY, LAPTOP, PAIRS, PHONE, QUANTITIES, RECOMMENDATION, SMALL_PHONE,
        announcement, axeSource, byName, calculate, click, heard, launch, open as openAt, text, type, value,
        values} from "./browser.mjs";

const pagePath = process.env.ZK_WEB_PAGE;
if (!pagePath) throw new Error("set ZK_WEB_PAGE");
const url = pathToFileURL(path.resolve(pagePath)).href;

let browser;
before(async () => {
  browser = await launch();
});
after(async () => {
  await browser?.close();
});

const open = (options) => openAt(browser, url, options);
// Every behaviour holds on a laptop and on phones of 360 and 320 pixels.
const VIEWPORTS = [LAPTOP, PHONE, SMALL_PHONE];
const CALCULATORS = ["ZEMITRON KALKULATOR", "DS KALKULATOR", "CT PROVERA", "RAD UREĐAJA", "OPSEG DOZIRANJA"];
const ALL = [...QUANTITIES, PAIRS, FREQUENCY];

// What the page shows of a failure: the message, announced, and the control
// that is marked invalid, focused, and its text selected (what is typed
// replaces it).
const failureOf = (page) => page.evaluate(() => {
  const box = [...document.querySelectorAll(".failure")].find((b) => !b.hidden && b.offsetParent);
  const invalid = [...document.querySelectorAll('[aria-invalid="true"]')].filter((e) => e.offsetParent);
  const focused = document.activeElement;
  return {
    message: box?.querySelector(".failure-text").textContent ?? "",
    details: box?.querySelector(".technical-message").textContent ?? "",
    invalid: invalid.map((e) => e.id || e.dataset.name),
    focused: focused?.id ?? "",
    announced: document.querySelector("#announcer").textContent.trim() === box?.querySelector(".failure-text").textContent,
    selected: focused.selectionStart === 0 && focused.selectionEnd === focused.value.length,
    inView: (() => {
      const r = focused.getBoundingClientRect();
      return r.top >= 0 && r.bottom <= innerHeight;
    })(),
  };
});

for (const viewport of VIEWPORTS)
  test(`both calculations, from the mouse and the keyboard, with the pump count in pairs (${viewport.width} px)`, async () => {
  const {page, problems} = await open({viewport});
  assert.equal(await text(page, "Zahtevani rezidual hlora (mg/l)"), "0,50");
  // Before any calculation no result stands beside the inputs.
  assert.deepEqual(await values(page, [...QUANTITIES, RECOMMENDATION]), ["—", "—", "—", "—", "—"]);
  await calculate(page);
  assert.deepEqual(await values(page, [...QUANTITIES, RECOMMENDATION]), ["2,4", "240", "144", "14,4", "250 g/h"]);
  await type(page, FLOW, "250");
  await click(page, "m3/h", "radio");
  await type(page, "Zahtevani rezidual hlora (mg/l)", "0,80");
  await type(page, "Hlorna potreba (mg/l)", "1,20");
  await page.keyboard.press("Enter");  // from the keyboard: Enter in a field calculates
  assert.deepEqual(await values(page, [...QUANTITIES, RECOMMENDATION]),
                   ["8,33333333333333", "833,333333333333", "500", "50", "500 g/h"]);

  await click(page, "DS KALKULATOR", "radio");
  assert.equal(await text(page, "Zahtevani rezidual hlora (mg/l)"), "0,80");
  assert.equal(await text(page, "Hlorna potreba (mg/l)"), "1,20");
  assert.deepEqual(await values(page, ALL), ["—", "—", "—", "—", "—", "—"]);
  await type(page, FLOW, "72");
  await type(page, EFFICIENCY, "80");
  await (await byName(page, "Tip dozirne pumpe", "combobox")).select("1");
  await calculate(page);
  assert.deepEqual(await values(page, ALL), ["8,64", "864", "518,4", "51,84", "13", "79 %"]);
  await (await byName(page, "Tip dozirne pumpe", "combobox")).select("5");
  assert.equal(await text(page, CAPACITY), "65");
  await calculate(page);
  assert.deepEqual(await values(page, [PAIRS, FREQUENCY]), ["1", "79 %"]);
  assert.deepEqual(problems, []);
  await page.close();
});

// A hidden control is out of the layout, out of the focus order and out of
// what screen readers are given; the custom capacity once was none of these.
for (const viewport of VIEWPORTS)
  test(`hidden means hidden (${viewport.width} px)`, async () => {
  const {page, problems} = await open({viewport});
  await click(page, "DS KALKULATOR", "radio");
  const reachable = async () => {
    const seen = [];
    await page.evaluate(() => document.activeElement?.blur());
    for (let i = 0; i < 80; i++) {
      await page.keyboard.press("Tab");
      const id = await page.evaluate(() => document.activeElement?.id || document.activeElement?.name || "");
      if (seen.includes(id) && id) break;
      seen.push(id);
    }
    return seen;
  };
  const named = async (name) => {
    const find = (node) => node.name === name || (node.children ?? []).some(find);
    return find(await page.accessibility.snapshot({interestingOnly: false}));
  };
  const layout = () => page.$eval("#d-capacity", (e) => [e.offsetParent === null, e.getBoundingClientRect().height]);
  assert.deepEqual(await layout(), [true, 0]);
  assert.ok(!(await reachable()).includes("d-capacity"));
  assert.equal(await named(CAPACITY), false);
  // Nothing of the calculator not shown is reachable either.
  assert.ok(!(await reachable()).some((id) => id.startsWith("g-")));
  assert.equal(await named("srednja dnevna"), false);
  await (await byName(page, "Tip dozirne pumpe", "combobox")).select("5");
  assert.equal((await layout())[0], false);
  assert.ok((await reachable()).includes("d-capacity"));
  assert.equal(await named(CAPACITY), true);
  assert.deepEqual(problems, []);
  await page.close();
});

for (const viewport of VIEWPORTS)
  test(`results belong to the inputs shown: changed inputs clear them, printing asks for a calculation (${viewport.width} px)`, async () => {
  const {page, problems} = await open({viewport});
  await page.evaluate(() => {
    window.printed = 0;
    window.print = () => window.printed++;
  });
  await click(page, "Štampaj", "button");
  assert.equal(await page.evaluate(() => window.printed), 0);
  assert.match(await page.$eval("#g-message", (e) => e.textContent), /prvo izračunajte/);
  assert.match(await page.$eval("#announcer", (e) => e.textContent), /prvo izračunajte/);
  await calculate(page);
  assert.equal(await value(page, RECOMMENDATION), "250 g/h");
  await type(page, FLOW, "4000");
  assert.deepEqual(await values(page, [...QUANTITIES, RECOMMENDATION]), ["—", "—", "—", "—", "—"]);
  assert.equal(await page.$eval("#generator .stale", (e) => !e.hidden && e.textContent), "Ulazni podaci su promenjeni — izračunajte ponovo.");
  await click(page, "Štampaj", "button");
  assert.equal(await page.evaluate(() => window.printed), 0);
  // The browser's own print command prints the inputs and says why there are no results.
  await page.evaluate(() => window.dispatchEvent(new Event("beforeprint")));
  const record = await page.$eval("#record", (e) => e.textContent);
  assert.ok(record.includes("4000") && !record.includes("250 g/h") && record.includes("Rezultati nisu izračunati"), record);
  await calculate(page);
  await click(page, "Štampaj", "button");
  assert.equal(await page.evaluate(() => window.printed), 1);
  assert.ok((await page.$eval("#record", (e) => e.textContent)).includes("preko 8000 g/h"));
  // A choice is an input too; so is a residual copied from the other calculator.
  await click(page, "m3/dan", "radio");
  assert.equal(await value(page, RECOMMENDATION), "—");
  await calculate(page);
  await click(page, "DS KALKULATOR", "radio");
  await calculate(page);
  await type(page, "Zahtevani rezidual hlora (mg/l)", "2");
  await click(page, "ZEMITRON KALKULATOR", "radio");
  assert.equal(await value(page, RECOMMENDATION), "—");
  assert.deepEqual(problems, []);
  await page.close();
});

test("failures in Serbian name the field, mark it, focus it and keep the exact message at hand", async () => {
  for (const viewport of [LAPTOP, PHONE, SMALL_PHONE]) {
    const {page, problems} = await open({viewport});
    const cases = [
      [FLOW, "abc", "g-flow", "Potrošnja vode: upišite broj, na primer 40 ili 0,5.",
       "EConvertError: 'abc' is not a valid floating point value."],
      ["Hlorna potreba (mg/l)", "", "g-demand", "Hlorna potreba (mg/l): upišite broj, na primer 0,50.",
       "EConvertError: '' is not a valid floating point value."],
      ["Zahtevani rezidual hlora (mg/l)", "1E400", "g-residual",
       "Zahtevani rezidual hlora (mg/l): broj je prevelik; upišite manji broj.", "EOverflow: Floating point overflow."],
    ];
    for (const [name, typed, id, message, details] of cases) {
      await type(page, name, typed);
      await calculate(page);
      assert.deepEqual(await failureOf(page), {message, details, invalid: [id], focused: id, announced: true, selected: true, inView: true},
                       `${viewport.width}: ${typed}`);
      await type(page, name, name === FLOW ? "40" : "0,50");
      assert.deepEqual((await failureOf(page)).invalid, []);
    }
    // A number written with the other separator is told what to write instead.
    await type(page, FLOW, "1.5");
    await calculate(page);
    assert.equal((await failureOf(page)).message, "Potrošnja vode: decimalni separator je zarez: upišite 1,5.");
    // Enter in the field that failed again: the focus stays, so the message is announced.
    await page.keyboard.press("Enter");
    assert.equal(await announcement(page), "Potrošnja vode: decimalni separator je zarez: upišite 1,5.");
    // Enter in another field: the focus goes back to the failing field, its
    // text selected, so that what is typed replaces it.
    await type(page, "Hlorna potreba (mg/l)", "0,50");
    await page.keyboard.press("Enter");
    assert.deepEqual(await failureOf(page), {
      message: "Potrošnja vode: decimalni separator je zarez: upišite 1,5.",
      details: "EConvertError: '1.5' is not a valid floating point value.", invalid: ["g-flow"], focused: "g-flow",
      announced: true, selected: true, inView: true});
    // The description of the field with the focus stays as it is (a screen
    // reader would read a changed one on its own, the message a second time
    // or the sub-label out of context); it follows the failure once the focus
    // leaves, and is read with the field when it comes back.
    const description = () => page.$eval("#g-flow", (e) => (e.getAttribute("aria-describedby") ?? "").split(" ")
      .map((id) => document.getElementById(id).textContent).join(" "));
    const failed = "srednja dnevna Potrošnja vode: decimalni separator je zarez: upišite 1,5.";
    const steps = [
      // [keys, the flow field's description after them]
      [[], "srednja dnevna"],
      [["Tab"], failed],
      [["Shift+Tab", "4", "0", "Enter"], failed],
      [["Tab"], "srednja dnevna"],
    ];
    for (const [keys, expected] of steps) {
      for (const key of keys) {
        if (key.startsWith("Shift+")) {
          await page.keyboard.down("Shift");
          await page.keyboard.press(key.slice(6));
          await page.keyboard.up("Shift");
        } else {
          await page.keyboard.press(key);
        }
      }
      assert.equal(await description(), expected, keys.join(" "));
    }
    assert.equal(await value(page, RECOMMENDATION), "250 g/h");
    await click(page, "DS KALKULATOR", "radio");
    await type(page, EFFICIENCY, "0");
    await calculate(page);
    assert.deepEqual(await failureOf(page), {
      message: "Projektovani stepen iskorišćenja pumpe (%): upišite procenat veći od 0, na primer 80 ili 100.",
      details: "EZeroDivide: Floating point division by zero.", invalid: ["d-efficiency"], focused: "d-efficiency",
      announced: true, selected: true, inView: true});
    // The quantities before the failure stay; the rest show none.
    assert.deepEqual(await values(page, ALL), ["2,4", "240", "144", "14,4", "—", "—"]);
    await type(page, EFFICIENCY, "100");
    // The capacity field takes what the window's three-position field takes.
    await (await byName(page, "Tip dozirne pumpe", "combobox")).select("5");
    await type(page, CAPACITY, "2.5");
    await calculate(page);
    assert.deepEqual(await failureOf(page), {
      message: "Kapacitet pumpe (l/h): polje prima najviše tri znaka: cifre, razmak, + ili -, na primer 65.",
      details: "usage: the capacity field takes only digits, blanks, + and -, not '2.5'", invalid: ["d-capacity"],
      focused: "d-capacity", announced: true, selected: true, inView: true});
    await type(page, CAPACITY, "0");
    await calculate(page);
    assert.equal((await failureOf(page)).message, "Kapacitet pumpe (l/h): kapacitet mora biti veći od 0.");
    await type(page, CAPACITY, "65");
    await calculate(page);
    const none = await failureOf(page);
    assert.deepEqual([none.message, none.details, none.invalid], ["", "", []]);
    assert.deepEqual(await values(page, [PAIRS, FREQUENCY]), ["1", "22 %"]);
    assert.deepEqual(problems, []);
    await page.close();
  }
});

test("phones: the first field on the first screen, the answer brought into view, nothing wider than the screen", async () => {
  for (const viewport of [PHONE, SMALL_PHONE]) {
    const {page, problems} = await open({viewport});
    const box = (selector) => page.$eval(selector, (e) => {
      const r = e.getBoundingClientRect();
      return {top: r.top, bottom: r.bottom, height: r.height, lineHeight: parseFloat(getComputedStyle(e).lineHeight)};
    });
    assert.ok((await box("#g-flow")).bottom <= viewport.height, `${viewport.width}: the flow field below the first screen`);
    await calculate(page);
    const answer = await box("#g-o4");
    assert.ok(answer.top >= 0 && answer.bottom <= viewport.height + 1, `${viewport.width}: the answer out of view`);
    // The README's picture of the page on a phone: ZK_WEB_SCREENSHOT=docs/web-phone.png
    if (process.env.ZK_WEB_SCREENSHOT && viewport === PHONE) {
      await page.evaluate(() => window.scrollTo(0, 0));
      await page.screenshot({path: process.env.ZK_WEB_SCREENSHOT});
    }
    const width = () => page.evaluate(() => document.documentElement.scrollWidth);
    for (const calculator of CALCULATORS) {
      await click(page, calculator, "radio");
      assert.ok(await width() <= viewport.width, `${calculator} ${viewport.width}: ${await width()} px wide`);
      const small = await page.$$eval("input, select, button", (list) => list
        .filter((e) => e.offsetParent)
        .map((e) => [e.id || e.textContent.trim(), (e.type === "radio" ? e.closest("label") : e).getBoundingClientRect()])
        .filter(([, r]) => r.height < 44)
        .map(([n, r]) => `${n}: ${r.height} px`));
      assert.deepEqual(small, [], calculator);
    }
    // Whatever is typed: a long text fails and stays in its box; a long count
    // scrolls in its box on one line.
    await type(page, FLOW, "9".repeat(300) + "x");
    await calculate(page);
    assert.ok(await width() <= viewport.width, `a long text: ${await width()} px`);
    await type(page, FLOW, "1E15");
    await calculate(page);
    const count = await value(page, PAIRS);
    assert.ok(count.length >= 12, count);
    const pairs = await box("#d-o4");
    assert.ok(pairs.height < 2 * pairs.lineHeight, `the count broken over lines: ${pairs.height}`);
    assert.ok(await width() <= viewport.width, `a long count: ${await width()} px`);
    assert.deepEqual(problems, []);
    await page.close();
  }
});

for (const viewport of VIEWPORTS)
  test(`for screen readers: one announcement per calculation with its label, sub-labels linked, a visible focus (${viewport.width} px)`, async () => {
  const {page, problems, session} = await open({viewport});
  const liveRoots = async () => {
    const {nodes} = await session.send("Accessibility.getFullAXTree");
    const roots = new Set();
    for (const node of nodes) {
      const live = node.properties?.find((p) => p.name === "live")?.value.value;
      if (live && live !== "off") roots.add(node.properties.find((p) => p.name === "root")?.value.relatedNodes?.[0]?.backendDOMNodeId);
    }
    return roots.size;
  };
  await page.evaluate(() => {
    window.announced = [];
    new MutationObserver(() => window.announced.push(document.querySelector("#announcer").textContent))
      .observe(document.querySelector("#announcer"), {childList: true, subtree: true, characterData: true});
  });
  assert.equal(await liveRoots(), 1);
  await calculate(page);
  await calculate(page);  // the same result again is announced again
  await click(page, "DS KALKULATOR", "radio");
  await calculate(page);
  assert.deepEqual(await page.evaluate(() => window.announced.map((a) => a.trim())), [
    "Preporučen kapacitet ZEMITRON uređaja: 250 g/h", "Preporučen kapacitet ZEMITRON uređaja: 250 g/h",
    "Kalkulator DS KALKULATOR izabran; polja su ispod, Enter u polju računa.",
    "Potreban broj parova dozirnih pumpi (radna + rezervna): 1, Radna frekvencija dozirnih pumpi: 96 %"]);
  // A result is read with its note after it.
  assert.deepEqual(await heard(page, ".result:has(> #d-o4)"),
                   ["Potreban broj parova dozirnih pumpi (radna + rezervna): 1", "1 par = radna i rezervna pumpa"]);
  // A result that no longer holds is not left to be found there; that it
  // went is said once.
  await type(page, EFFICIENCY, "80");
  assert.deepEqual((await page.evaluate(() => window.announced.map((a) => a.trim()))).slice(4),
                   ["Rezultati su obrisani: ulazni podaci su promenjeni."]);
  assert.equal(await liveRoots(), 1);
  // What screen readers are given as the description of the control with
  // this name and role.
  const description = async (name, role) => {
    const {nodes} = await session.send("Accessibility.queryAXTree", {
      backendNodeId: (await session.send("DOM.getDocument", {depth: 0})).root.backendNodeId, accessibleName: name, role});
    assert.equal(nodes.length, 1, `${role} ${name}`);
    return nodes[0].description?.value ?? "";
  };
  assert.equal(await description(FLOW, "textbox"), "maksimalna časovna");
  assert.equal(await description(EFFICIENCY, "textbox"), "opterećenje pri nominalnom protoku");
  // The focus ring stands out from what surrounds it by at least 3:1: a
  // field, a button reached by Tab, a field outside the calculators.
  const ring = () => page.evaluate(() => {
    const rgb = (c) => c.match(/\d+(\.\d+)?/g).slice(0, 3).map(Number);
    const luminance = (c) => {
      const [r, g, b] = rgb(c).map((v) => v / 255).map((v) => (v <= 0.03928 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4));
      return 0.2126 * r + 0.7152 * g + 0.0722 * b;
    };
    const ratio = (a, b) => {
      const [x, y] = [luminance(a), luminance(b)].sort((p, q) => q - p);
      return (x + 0.05) / (y + 0.05);
    };
    const element = document.activeElement;
    const style = getComputedStyle(element);
    let around = element.parentElement;
    while (around && getComputedStyle(around).backgroundColor === "rgba(0, 0, 0, 0)") around = around.parentElement;
    const ground = around ? getComputedStyle(around).backgroundColor : "rgb(255, 255, 255)";
    return {element: element.id || element.className, style: style.outlineStyle, width: parseFloat(style.outlineWidth),
            ratio: Math.round(ratio(style.outlineColor, ground) * 100) / 100};
  });
  const rings = [];
  await page.focus("#d-flow");
  rings.push(await ring());
  for (let i = 0; i < 40 && (await page.evaluate(() => document.activeElement.className)) !== "print"; i++) {
    await page.keyboard.press("Tab");
  }
  rings.push(await ring());
  await page.focus("#r-site");
  rings.push(await ring());
  for (const r of rings) assert.ok(r.style === "solid" && r.width >= 2 && r.ratio >= 3, JSON.stringify(r));
  assert.deepEqual(rings.map((r) => r.element), ["d-flow", "print", "r-site"]);
  assert.deepEqual(problems, []);
  await page.close();
});

// What a screen reader reads of the results, in the flow of the page: one
// region under the heading "Rezultati", each result one sentence (its name,
// value and unit; the label and the figure as shown are not read again), no
// live region but the page's one announcer.
test("each result is read where it stands as one sentence: its name, value and unit", async () => {
  const {page, problems, session} = await open();
  const row = (id) => heard(page, `.result:has(> #${id})`);
  const count = async (role, name) => (await session.send("Accessibility.queryAXTree", {
    backendNodeId: (await session.send("DOM.getDocument", {depth: 0})).root.backendNodeId, role, accessibleName: name,
  })).nodes.length;
  const cases = [
    // [what is done, the result's output, what is heard there]
    ["nothing yet", async () => {}, "g-o0", "Potrebna količina hlora (g/min): nije izračunato"],
    ["calculated", calculate, "g-o0", "Potrebna količina hlora: 2,4 g/min"],
    ["a value with its own unit", async () => {}, "g-o4", "Preporučen kapacitet ZEMITRON uređaja: 250 g/h"],
    ["another separator", (p) => click(p, "Tačka (0.50)", "radio"), "g-o3", "Potrebna količina NaOCl: 14.4 l/h"],
    ["the CT check", async (p) => {
      await click(p, "Zarez (0,50)", "radio");
      await click(p, "CT PROVERA", "radio");
      await calculate(p);
    }, "c-o0", "Kontaktno vreme T10: 12,5 min"],
    ["a verdict", async () => {}, "c-o8", "Ciljna inaktivacija virusa postignuta: da"],
    ["a target not required, in words", async (p) => {
      await (await byName(p, "Cilj dezinfekcije", "combobox")).select("groundwater");
      await calculate(p);
    }, "c-o10", "Ciljna inaktivacija Giardia: ne traži se"],
    ["a result after a failure", async (p) => {
      await type(p, "pH vode", "x");
      await calculate(p);
    }, "c-o0", "Kontaktno vreme T10 (min): nije izračunato"],
  ];
  for (const [what, action, output, expected] of cases) {
    await action(page);
    assert.deepEqual(await row(output), [expected], what);
  }
  // The technical message of a failure says what it is.
  await click(page, "Detalji");
  assert.deepEqual(await heard(page, "#c-failure .technical"),
                   ["Tehnička poruka programa:", "EConvertError: 'x' is not a valid floating point value."]);
  // A plant of two segments: the last part's volume, under its own name.
  await type(page, "pH vode", "7,5");
  await click(page, "Dodaj segment", "button");
  await calculate(page);
  assert.deepEqual(await row("c-o6"), [`Najmanja zapremina poslednjeg dela: ${await value(page, "Najmanja zapremina poslednjeg dela (m³)")} m³`]);
  assert.deepEqual([await count("region", "Rezultati"), await count("heading", "Rezultati"), await count("status")], [1, 1, 0]);
  assert.deepEqual(problems, []);
  await page.close();
});

// Browsers without :has() (Firefox ESR 115) show the chosen calculator and
// separator as well.
for (const viewport of VIEWPORTS)
  test(`the chosen calculator and separator stand out without :has() (${viewport.width} px)`, async () => {
  const {page, problems} = await open({viewport});
  const sheets = await page.evaluate(() => [...document.styleSheets].flatMap((s) => [...s.cssRules].map((r) => r.cssText)));
  assert.deepEqual(sheets.filter((r) => r.includes(":has(")), []);
  const looks = () => page.$$eval(".switch label", (labels) => labels.map((l) => getComputedStyle(l.querySelector("span")).backgroundColor));
  const start = await looks();
  const [chosen, other] = start;
  assert.notEqual(chosen, other);
  assert.deepEqual(start, [chosen, other, other, other, other, chosen, other]);
  await click(page, "DS KALKULATOR", "radio");
  await click(page, "Tačka (0.50)", "radio");
  assert.deepEqual(await looks(), [other, chosen, other, other, other, other, chosen]);
  assert.deepEqual(problems, []);
  await page.close();
});

for (const viewport of VIEWPORTS)
  test(`the separator follows the browser's language; switching it rewrites the numbers shown (${viewport.width} px)`, async () => {
  const english = await open({locale: "en-US", viewport});
  assert.equal(await text(english.page, "Zahtevani rezidual hlora (mg/l)"), "0.50");
  await calculate(english.page);
  assert.equal(await value(english.page, "Potrebna količina NaOCl (l/h)"), "14.4");
  await english.page.close();

  const {page, problems} = await open({viewport});
  await type(page, "Hlorna potreba (mg/l)", "1,5");
  await type(page, FLOW, "12,5E1");
  await calculate(page);
  assert.deepEqual(await values(page, QUANTITIES), ["15", "1500", "900", "90"]);
  await type(page, "Zahtevani rezidual hlora (mg/l)", "0,5");
  await calculate(page);
  assert.deepEqual(await values(page, QUANTITIES), ["15", "1500", "900", "90"]);
  await click(page, "DS KALKULATOR", "radio");
  await type(page, FLOW, "0,3");
  await calculate(page);
  await click(page, "ZEMITRON KALKULATOR", "radio");
  await click(page, "Tačka (0.50)", "radio");
  // Fields and results in the new separator; texts that are no number stay.
  assert.equal(await text(page, FLOW), "12.5E1");
  assert.equal(await text(page, "Hlorna potreba (mg/l)"), "1.5");
  assert.deepEqual(await values(page, QUANTITIES), ["15", "1500", "900", "90"]);
  await click(page, "DS KALKULATOR", "radio");
  assert.equal(await text(page, FLOW), "0.3");
  assert.deepEqual(await values(page, QUANTITIES), ["0.036", "3.6", "2.16", "0.216"]);
  await calculate(page);
  assert.deepEqual(await values(page, QUANTITIES), ["0.036", "3.6", "2.16", "0.216"]);
  await type(page, FLOW, "x,y");
  await click(page, "Zarez (0,50)", "radio");
  assert.equal(await text(page, FLOW), "x,y");
  // A failure of a text read with the old separator goes with it.
  await type(page, FLOW, "2.5");
  await calculate(page);
  assert.equal(await page.$eval("#d-failure", (e) => e.hidden), false);
  await click(page, "Tačka (0.50)", "radio");
  assert.equal(await page.$eval("#d-failure", (e) => e.hidden), true);
  assert.equal(await page.$eval('[aria-invalid="true"]', () => true).catch(() => false), false);
  assert.deepEqual(problems, []);
  await page.close();
});

test("axe-core finds no violations at the start, with results and with a failure", async () => {
  for (const viewport of [LAPTOP, PHONE]) {
    const {page, problems} = await open({viewport});
    await page.addScriptTag({content: axeSource});
    const violations = () => page.evaluate(async () => (await window.axe.run(document)).violations
      .map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(" ")).join(", ")}`));
    for (const calculator of CALCULATORS) {
      await click(page, calculator, "radio");
      assert.deepEqual(await violations(), [], `${calculator}: start`);
      await calculate(page);
      assert.deepEqual(await violations(), [], `${calculator}: results`);
      await type(page, calculator === "OPSEG DOZIRANJA" ? "Najmanja časovna potrošnja vode" : FLOW, "abc");
      await calculate(page);
      assert.deepEqual(await violations(), [], `${calculator}: failure`);
      await type(page, calculator === "OPSEG DOZIRANJA" ? "Najmanja časovna potrošnja vode" : FLOW, "10");
    }
    assert.deepEqual(problems, []);
    await page.close();
  }
});

test("the printed record: one page with the calculation whole", async () => {
  const {page, problems} = await open();
  await type(page, "Objekat", "Fabrika vode Ćuprija");
  await type(page, "Projektant", "Đorđe Šušnjar");
  await click(page, "DS KALKULATOR", "radio");
  await type(page, FLOW, "250");
  await click(page, "m3/h", "radio");
  await (await byName(page, "Tip dozirne pumpe", "combobox")).select("1");
  await calculate(page);
  const printed = async () => {
    await page.evaluate(() => window.dispatchEvent(new Event("beforeprint")));
    await page.emulateMediaType("print");
    const dir = mkdtempSync(path.join(os.tmpdir(), "zk-print-"));
    const pdf = path.join(dir, "record.pdf");
    writeFileSync(pdf, await page.pdf({format: "A4"}));
    await page.emulateMediaType(null);
    const pages = execFileSync("pdfinfo", [pdf], {encoding: "utf8"}).match(/^Pages:\s+(\d+)/m)[1];
    return {pages, words: execFileSync("pdftotext", ["-layout", pdf, "-"], {encoding: "utf8"}).replace(/\s+/g, " ")};
  };
  const {pages, words} = await printed();
  assert.equal(pages, "1");
  for (const expected of ["ZEMITRON KALKULATOR – automatski dozirni sistem (DS)", "Datum i vreme", "Verzija programa 1.", "Objekat Fabrika vode Ćuprija",
                          "Projektant Đorđe Šušnjar", "Ulazni podaci", "Potrošnja vode (maksimalna časovna) 250 m3/h",
                          "Zahtevani rezidual hlora (mg/l) 0,50", "Tip hipohlorita 10 gr/l",
                          "Tip dozirne pumpe KPR2 kapaciteta 5 l/h (max.5 bar)", "Projektovani stepen iskorišćenja pumpe (%) 100",
                          "Rezultati", "Potrebna količina NaOCl (l/h) 25",
                          "Potreban broj parova dozirnih pumpi (radna + rezervna) 6", "Radna frekvencija dozirnih pumpi 83 %"]) {
    assert.ok(words.includes(expected), `the printed record lacks "${expected}": ${words}`);
  }
  assert.ok(!words.includes("Kapacitet pumpe"), "a hidden field is no input");
  await type(page, EFFICIENCY, "0");
  await calculate(page);
  const failed = await printed();
  assert.ok(failed.words.includes("upišite procenat veći od 0"), failed.words);
  assert.deepEqual(problems, []);
  await page.close();
});

// The calculations take negative numbers as the window does; the page says
// what such results are worth.
test("negative inputs are calculated as in the window, with a warning", async () => {
  const {page, problems} = await open();
  await type(page, FLOW, "-40");
  await calculate(page);
  assert.deepEqual(await values(page, [...QUANTITIES, RECOMMENDATION]), ["-2,4", "-240", "-144", "-14,4", "50 g/h"]);
  assert.equal(await page.$eval("#generator .warning", (e) => !e.hidden && e.textContent),
               "Upozorenje: vrednost izvan smislenog opsega (Potrošnja vode: najmanje 0) daje rezultate bez fizičkog " +
               "smisla.");
  // Beside the field too, and read with it.
  const fieldWarning = () => page.$eval("#g-flow", (e) => {
    const warning = e.parentElement.querySelector(".range-warning");
    return warning && !warning.hidden && e.getAttribute("aria-describedby").split(" ").includes(warning.id)
      ? warning.textContent : "";
  });
  assert.equal(await fieldWarning(), "Upozorenje: izvan smislenog opsega (najmanje 0).");
  await type(page, FLOW, "40");
  assert.equal(await fieldWarning(), "");
  assert.equal(await page.$eval("#generator .warning", (e) => e.hidden), true);
  await calculate(page);
  assert.equal(await page.$eval("#generator .warning", (e) => e.hidden), true);
  // A negative efficiency leaves no pair to share the flow: the efficiency is named.
  await click(page, "DS KALKULATOR", "radio");
  await type(page, EFFICIENCY, "-50");
  await calculate(page);
  assert.equal((await failureOf(page)).invalid.join(), "d-efficiency");
  // An efficiency above 100 % is warned of as it is typed, before any calculation.
  await type(page, EFFICIENCY, "1000");
  assert.equal(await page.$eval("#d-efficiency-range", (e) => !e.hidden && e.textContent),
               "Upozorenje: izvan smislenog opsega (više od 0, najviše 100).");
  // Too many pumps for a residual no water has: the residual is named and
  // focused, not the flow that is fine.
  await type(page, EFFICIENCY, "100");
  await type(page, "Zahtevani rezidual hlora (mg/l)", "99999999999999999999999");
  await calculate(page);
  const failure = await failureOf(page);
  assert.equal(failure.invalid.join(), "d-residual");
  assert.equal(failure.focused, "d-residual");
  assert.equal(failure.message, "Zahtevani rezidual hlora (mg/l): vrednost je izvan smislenog opsega (od 0 do 100); " +
                                "upišite stvarnu vrednost.");
  assert.deepEqual(problems, []);
  await page.close();
});

// The three calculators beyond the window, used as the classic ones: each
// answers as zemitron-calc does, fails at its field, keeps to the screen.
for (const viewport of VIEWPORTS)
  test(`CT check, generator operation and dosing range (${viewport.width} px)`, async () => {
    const {page, problems} = await open({viewport});
    const width = () => page.evaluate(() => document.documentElement.scrollWidth);
    await click(page, "CT PROVERA", "radio");
    await calculate(page);
    assert.deepEqual(await values(page, ["Kontaktno vreme T10 (min)", "Postignuti CT (min·mg/l)",
                                         "Potreban CT za 3-log inaktivaciju Giardia (min·mg/l)", "Inaktivacija virusa (log)",
                                         "Najmanja zapremina kontaktnog rezervoara (m³)",
                                         "Ciljna inaktivacija Giardia postignuta", "Ciljna inaktivacija virusa postignuta"]),
                     ["12,5", "6,3", "128,0", "4,16", "2048,0", "ne", "da"]);
    assert.equal(await announcement(page),
                 "Ciljna inaktivacija Giardia postignuta: ne, Ciljna inaktivacija virusa postignuta: da, " +
                 "SZO (≥ 0,5 mg/l slobodnog hlora posle ≥ 30 min, pH < 8): ne");
    // The manual's interpolation example, H-2: 126,5 min·mg/l at 6 °C, pH 6,7 and 0,9 mg/l.
    await type(page, "Temperatura vode (°C)", "6");
    await type(page, "pH vode", "6,7");
    await type(page, "Rezidual na izlazu segmenta (mg/l)", "0,9");
    await (await byName(page, "Način određivanja potrebnog CT", "combobox")).select("interpolation");
    await calculate(page);
    assert.equal(await value(page, "Potreban CT za 3-log inaktivaciju Giardia (min·mg/l)"), "126,5");
    // A pipe instead of a tank: its length and diameter, no volume, and plug flow.
    await click(page, "cevovod", "radio");
    assert.equal(await page.$("aria/Zapremina rezervoara (m³)[role=\"textbox\"]"), null);
    assert.equal(await page.$eval("#c-s1-p1-baffling", (e) => e.value), "plug");
    await type(page, "Temperatura vode (°C)", "10");
    await type(page, "pH vode", "7,5");
    await type(page, "Rezidual na izlazu segmenta (mg/l)", "0,50");
    await (await byName(page, "Način određivanja potrebnog CT", "combobox")).select("conservative");
    await calculate(page);
    // 70,7 m³ of pipe in plug flow: 29,5 min; its smallest length too.
    assert.deepEqual(await values(page, ["Kontaktno vreme T10 (min)", "Inaktivacija virusa (log)"]), ["29,5", "9,81"]);
    assert.ok(await page.$eval("#ct .result output[data-key=minimumLength]", (e) => !e.closest(".result").hidden));
    await type(page, "pH vode", "9,5");
    await calculate(page);
    assert.deepEqual([(await failureOf(page)).message, (await failureOf(page)).invalid.join()],
                     ["pH vode: izvan opsega tabele (najviše 9,0)", "c-s1-ph"]);
    assert.ok(await width() <= viewport.width);

    await click(page, "RAD UREĐAJA", "radio");
    await calculate(page);
    assert.deepEqual(await values(page, ["Hlor dnevno (kg)", "Potrebna proizvodnja hlora (g/h)", RECOMMENDATION,
                                         "So dnevno (kg)", "Zaliha soli (kg)"]), ["3,456", "144", "250 g/h", "12,096", "362,88"]);
    await type(page, "Rad uređaja (h dnevno)", "25");
    await calculate(page);
    assert.deepEqual([(await failureOf(page)).message, (await failureOf(page)).invalid.join()],
                     ["Rad uređaja (h dnevno): izvan opsega (od 1 do 24)", "o-hours"]);
    await type(page, "Rad uređaja (h dnevno)", "8");
    await calculate(page);
    assert.deepEqual(await values(page, ["Potrebna proizvodnja hlora (g/h)", RECOMMENDATION]), ["432", "500 g/h"]);
    assert.ok(await width() <= viewport.width);

    await click(page, "OPSEG DOZIRANJA", "radio");
    await calculate(page);
    assert.deepEqual(await values(page, [PAIRS, FREQUENCY, "Frekvencija pri najmanjem protoku",
                                         "Pumpe doziraju i pri najmanjem protoku"]), ["1", "96 %", "24 %", "da"]);
    await type(page, "Najmanja časovna potrošnja vode", "2");
    await calculate(page);
    assert.deepEqual(await values(page, ["Frekvencija pri najmanjem protoku", "Najniža radna frekvencija pumpe (1:N)",
                                         "Pumpe doziraju i pri najmanjem protoku"]), ["4 %", "10 %", "ne"]);
    await type(page, "Najmanja časovna potrošnja vode", "");
    await calculate(page);
    assert.deepEqual([(await failureOf(page)).message, (await failureOf(page)).invalid.join()],
                     ["Najmanja časovna potrošnja vode: upišite broj, na primer 10 ili 0,5.", "r-min-flow"]);
    // The pairs and frequency at the peak stay: they came before the failure.
    assert.deepEqual(await values(page, [PAIRS, FREQUENCY]), ["1", "96 %"]);
    // Residual and demand follow between the dose calculations, not into the CT check.
    await type(page, "Zahtevani rezidual hlora (mg/l)", "1,5");
    await click(page, "RAD UREĐAJA", "radio");
    assert.equal(await text(page, "Zahtevani rezidual hlora (mg/l)"), "1,5");
    await click(page, "CT PROVERA", "radio");
    assert.equal(await text(page, "Rezidual na izlazu segmenta (mg/l)"), "0,50");
    assert.ok(await width() <= viewport.width);
    assert.deepEqual(problems, []);
    await page.close();
  });

// A failure that is not the calculator's own (memory exhausted, a core that
// throws) is shown like any other: in Serbian, announced, no figure left.
test("a failure of the core itself is shown like any other", async () => {
  const {page, problems} = await open({
    beforeLoad: (p) => p.evaluateOnNewDocument(() => {
      let core;
      Object.defineProperty(globalThis, "zkCore", {configurable: true, get: () => core, set: (value) => {
        core = {...value, calculate: (request, separator) => {
          if (request.flow === "memory") return {error: {kind: "internal", message: "std::bad_alloc"}};
          if (request.flow === "throw") throw new Error("the core stopped");
          return value.calculate(request, separator);
        }};
      }});
    }),
  });
  await calculate(page);
  assert.equal(await value(page, RECOMMENDATION), "250 g/h");
  for (const [flow, details] of [["memory", "internal: std::bad_alloc."], ["throw", "internal: the core stopped."]]) {
    await type(page, FLOW, flow);
    await calculate(page);
    const failure = await failureOf(page);
    assert.deepEqual([failure.message, failure.details],
                     ["Proračun nije uspeo zbog unutrašnje greške; pokušajte ponovo ili osvežite stranicu.", details]);
    assert.equal(await announcement(page), failure.message);
    assert.equal(await value(page, RECOMMENDATION), "—");
  }
  await type(page, FLOW, "40");
  await calculate(page);
  assert.equal(await value(page, RECOMMENDATION), "250 g/h");
  assert.deepEqual(problems, []);
  await page.close();
});

// The page's forms are made from the calculations' descriptions: each
// calculator shows every input of its calculation under its label, with its
// default (written with the separator in use) and its choices, and every
// output under its label and unit, as the core describes them.
test("every field, default, choice and result is the core's description", async () => {
  const core = await import(pathToFileURL(path.join(path.dirname(path.resolve(pagePath)), "zemitron-core.mjs")).href);
  const description = core.calculate({mode: "describe"}, ",");
  const {page, problems} = await open();
  const shown = await page.evaluate(() => {
    const text = (e) => e.textContent.trim();
    return Object.fromEntries([...document.querySelectorAll("section.calculator")].map((section) => {
      const inputs = {};
      for (const group of section.querySelectorAll("form fieldset.field")) {
        inputs[text(group.querySelector("legend"))] = {
          chosen: text(group.querySelector("input:checked").parentElement),
          choices: [...group.querySelectorAll("label")].map(text),
        };
      }
      for (const control of section.querySelectorAll("form .field input:not([type=radio]), form .field select")) {
        inputs[text(control.labels[0])] = control.tagName === "SELECT"
          ? {chosen: text(control.selectedOptions[0]), choices: [...control.options].map(text)}
          : {value: control.value};
      }
      const outputs = [...section.querySelectorAll(".result")].map((r) => [text(r.querySelector("span")),
                                                                            r.querySelector("output").dataset.key]);
      return [section.dataset.mode, {title: text(section.querySelector("h2")), inputs, outputs}];
    }));
  });
  assert.deepEqual(Object.keys(shown), description.calculations.map((c) => c.mode));
  for (const c of description.calculations) {
    const own = shown[c.mode];
    assert.equal(own.title, c.title);
    for (const input of c.inputs) {
      const field = own.inputs[input.label];
      assert.ok(field, `${c.mode}: no field labelled ${input.label}`);
      const start = input.default ?? input.example;
      // A part starts as the first kind: a field of the other kind's (a pipe's
      // baffling) shares the label and shows its choices.
      if (input.group && input.group !== c.groups[0].word && input.option === "baffling") {
        assert.deepEqual(field.choices, input.choices.map((choice) => choice.label), `${c.mode} ${input.option}`);
        continue;
      }
      if (input.choices.length) {
        assert.deepEqual(field.choices, input.choices.map((choice) => choice.label), `${c.mode} ${input.option}`);
        assert.equal(field.chosen, input.choices.find((choice) => choice.word === start).label, `${c.mode} ${input.option}`);
      } else {
        assert.equal(field.value, input.positions ? (start ?? "").trim() : start ?? "", `${c.mode} ${input.option}`);
      }
    }
    assert.equal(Object.keys(own.inputs).length,
                 new Set(c.inputs.map((input) => input.label)).size + (c.groups.length ? 1 : 0), c.mode);
    assert.deepEqual(own.outputs, c.outputs.map((o) => [o.label + (o.unit ? ` (${o.unit})` : ""), o.key]), c.mode);
  }
  assert.deepEqual(problems, []);
  await page.close();
});

// A plant of two segments on a phone: free chlorine at pH 9,5 from a well
// (ground water: no Giardia required, a note says it was not computed), then
// chloramines through a tank and a pipe; the figures of each segment, the
// notes, the plant kept across a reload and in a shared address, and the
// printed record with every segment and part, the values used, the notes
// and the basis.
test("a CT plant of two segments, a ground water target and its notes (320 px)", async () => {
  const {page, problems} = await open({viewport: SMALL_PHONE});
  await click(page, "CT PROVERA", "radio");
  await (await byName(page, "Cilj dezinfekcije", "combobox")).select("groundwater");
  await type(page, "Rezidual na izlazu segmenta (mg/l)", "1");
  await type(page, "pH vode", "9,5");
  await click(page, "Dodaj segment", "button");
  // The keyboard goes to the new segment's first field, and the page says what happened.
  assert.equal(await page.evaluate(() => document.activeElement.id), "c-s2-disinfectant");
  assert.equal(await page.$eval("#c-message", (e) => e.textContent), "Dodat je segment 2.");
  await page.select("#c-s2-disinfectant", "chloramine");
  await page.$eval("#c-s2-residual", (e) => e.focus());
  await page.keyboard.down("Control");
  await page.keyboard.press("a");
  await page.keyboard.up("Control");
  await page.keyboard.type("0,8");
  await page.$eval("#c-s2 .add-part, [data-segment]:nth-of-type(2) .add-part", (e) => e.click());
  await page.$$eval('input[name="c-s2-p2-shape"]', (radios) => radios.find((r) => r.value === "pipe").click());
  await calculate(page);
  assert.deepEqual(await values(page, ["Ciljna inaktivacija Giardia postignuta", "Ciljna inaktivacija virusa postignuta",
                                       "Ciljna inaktivacija Giardia (log)", "Najmanja zapremina poslednjeg dela (m³)"]),
                   ["ne traži se", "ne", "ne traži se", "3200,5"]);
  // By hand: segment 1, 12,5 min of 1 mg/l against 45 (Table B-2's pH 10 column at 10 °C), 0,2778;
  // segment 2's tank, 12,5 min of 0,8 mg/l against 1491 (Table B-8), 0,0067; the pipe must give the
  // rest of 1 (4 log), at 0,8 mg/l × 1 ÷ 2,4 m³/min per m³: 0,7155 × 1491 ÷ 0,3333 = 3200,49 m³, up.
  // A plant of several segments has no CT of its own: those rows are left out.
  assert.equal(await page.$eval('#ct output[data-key="ctAchieved"]', (e) => e.closest(".result").hidden), true);
  const segments = await page.$eval("#c-segments", (e) => [...e.querySelectorAll("caption")].map((c) => c.textContent));
  assert.deepEqual(segments, ["Segment 1 (slobodni hlor)", "Segment 2 (hloramini)"]);
  const notes = await page.$eval("#c-notes", (e) => !e.hidden && e.textContent);
  assert.ok(notes.includes("Inaktivacija Giardia nije izračunata"), notes);
  assert.ok(await page.evaluate(() => document.documentElement.scrollWidth) <= 320);

  // The plant survives a reload, and travels whole in a shared address.
  await page.reload();
  await page.waitForFunction(() => document.documentElement.dataset.ready === "true");
  assert.equal(await page.$$eval("#ct [data-segment]", (s) => s.length), 2);
  assert.equal(await page.$$eval("#ct [data-segment]:nth-of-type(2) [data-part]", (p) => p.length), 2);
  assert.equal(await page.$eval("#c-s2-disinfectant", (e) => e.value), "chloramine");
  assert.equal(await page.$eval("#c-s1-ph", (e) => e.value), "9,5");
  await click(page, "Podeli", "button");
  const address = await page.evaluate(() => location.href);
  const other = await openAt(browser, address, {viewport: SMALL_PHONE});
  assert.equal(await other.page.$$eval("#ct [data-segment]", (s) => s.length), 2);
  assert.equal(await other.page.$eval("#c-s2-p2-diameter", (e) => e.value), "300");
  await other.page.waitForFunction(() => document.querySelector('#ct output[data-key="virusLogs"]').value !== "—");
  assert.deepEqual(other.problems, []);
  await other.page.close();
  await calculate(page);

  // The printed record: every segment and part, the values used, the notes, the basis.
  await page.evaluate(() => window.dispatchEvent(new Event("beforeprint")));
  const record = await page.$eval("#record", (e) => e.textContent.replace(/\s+/g, " "));
  for (const expected of ["provera dezinfekcije (CT)", "Cilj dezinfekcije", "podzemna voda", "Segment 1", "Segment 2",
                          "Segment 2, deo 2", "Vrsta dela", "cevovod", "Dužina cevovoda (m)", "hloramini",
                          "Segment 1 (slobodni hlor)", "Temperatura uzeta iz tabele", "Napomene uz rezultate",
                          "Inaktivacija Giardia nije izračunata", "EPA 815-R-20-003", "B-7 i B-8"]) {
    assert.ok(record.includes(expected), `the record lacks "${expected}": ${record}`);
  }
  assert.deepEqual(problems, []);
  await page.close();
});
