// The one-file page in headless Chromium, opened from disk with no network,
// used as a person would: every control found by its accessible name, at a
// laptop's size and on phones of 360 and 320 pixels.
//   ZK_WEB_PAGE=build-web/zemitron-kalkulator.html node --test tests/web/page.test.mjs
import {test, before, after} from "node:test";
import assert from "node:assert/strict";
import {execFileSync} from "node:child_process";
import {mkdtempSync, readFileSync, writeFileSync} from "node:fs";
import os from "node:os";
import path from "node:path";
import {fileURLToPath, pathToFileURL} from "node:url";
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
  // The technical message of a failure says what it is: a region of that
  // name, entered before its text, which is the program's message alone.
  await click(page, "Detalji");
  const technical = await page.accessibility.snapshot({root: await page.$("#c-failure .technical")});
  assert.deepEqual([technical.role, technical.name], ["region", "Tehnička poruka programa"]);
  assert.deepEqual(await heard(page, "#c-failure .technical"), ["EConvertError: 'x' is not a valid floating point value."]);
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

test("the browser's first language chooses the separator, from the page's own table of languages", async () => {
  // Regions and scripts that write numbers otherwise than their language
  // (de-CH, es-MX, ar-MA), Arabic digits' separator (not ASCII: the full
  // stop), a language that browsers may know no number format of (bs), an
  // unknown one, the window's own, and older codes of languages (sh for
  // Serbo-Croatian, mo for Moldavian).
  const cases = {"sr-Latn-RS": ",", "sr": ",", "sr-Cyrl-BA": ",", "bs": ",", "hr-HR": ",", "en-US": ".", "en-ZA": ",",
                 "de-DE": ",", "de-CH": ".", "es-ES": ",", "es-MX": ".", "es-419": ".", "pt-BR": ",", "fr-CA": ",",
                 "ar-EG": ".", "ar-MA": ",", "uz-Arab-AF": ".", "ja": ".", "xx-YY": ".", "sh": ",", "mo": ","};
  const found = {};
  for (const locale of Object.keys(cases)) {
    const {page, problems} = await open({locale});
    found[locale] = await page.$eval('input[name="separator"]:checked', (radio) => radio.value);
    assert.deepEqual(problems, []);
    await page.close();
  }
  assert.deepEqual(found, cases);
});

test("the table of languages' separators is what its generator writes, where node has the same CLDR", (t) => {
  // Neither edited by hand nor left behind by the CLDR it names; a node
  // with other CLDR data writes another table, and is not compared.
  const web = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../../web");
  const kept = readFileSync(path.join(web, "decimal_separators.json"), "utf8");
  const cldr = /^ "source": "CLDR ([0-9.]+) /m.exec(kept)?.[1];
  assert.ok(cldr, "the table names the CLDR it was made from");
  if (cldr !== process.versions.cldr) {
    t.skip(`made from CLDR ${cldr}; this node has CLDR ${process.versions.cldr}`);
    return;
  }
  assert.equal(execFileSync(process.execPath, [path.join(web, "decimal_separators.mjs")], {encoding: "utf8"}), kept);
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

// The record the browser prints for the calculator shown, as a PDF of A4
// pages: how many, and its words on one line.
async function printedRecord(page) {
  await page.evaluate(() => window.dispatchEvent(new Event("beforeprint")));
  await page.emulateMediaType("print");
  const dir = mkdtempSync(path.join(os.tmpdir(), "zk-print-"));
  const pdf = path.join(dir, "record.pdf");
  writeFileSync(pdf, await page.pdf({format: "A4"}));
  await page.emulateMediaType(null);
  const pages = execFileSync("pdfinfo", [pdf], {encoding: "utf8"}).match(/^Pages:\s+(\d+)/m)[1];
  return {pages, words: execFileSync("pdftotext", ["-layout", pdf, "-"], {encoding: "utf8"}).replace(/\s+/g, " ")};
}

test("the printed record: one page with the calculation whole", async () => {
  const {page, problems} = await open();
  await type(page, "Objekat", "Fabrika vode Ćuprija");
  await type(page, "Projektant", "Đorđe Šušnjar");
  await click(page, "DS KALKULATOR", "radio");
  await type(page, FLOW, "250");
  await click(page, "m3/h", "radio");
  await (await byName(page, "Tip dozirne pumpe", "combobox")).select("1");
  await calculate(page);
  const printed = () => printedRecord(page);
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

// Every printed figure with its unit, a field left empty said so, and the
// notes and remarks that go with the results.
test("the printed records of a generator's operation and of the dosing range", async () => {
  const {page, problems} = await open();
  await click(page, "RAD UREĐAJA", "radio");
  await type(page, "Rad uređaja (h dnevno)", "8");
  await type(page, "Zaliha rastvora (dana)", "0,5");
  await calculate(page);
  const operation = await printedRecord(page);
  assert.equal(operation.pages, "1");
  for (const expected of ["ZEMITRON KALKULATOR – rad ZEMITRON uređaja", "Potrošnja vode (srednja dnevna) 40 l/s",
                          "Koeficijent dnevne neravnomernosti 1", "Rad uređaja (h dnevno) 8",
                          "Potrošnja soli (kg po kg hlora) 3,5", "Zaliha rastvora (dana) 0,5",
                          "Rezervoar rastvora (l) 230,4", "Električna snaga pri potrebnoj proizvodnji (kW) 2,16",
                          "Izdvojeni vodonik (0 °C, 101,325 kPa) (m³/h) 0,136558937184441",
                          "Vazduh za provetravanje do 1 % vodonika (m³/h) 13,5193347812597", "Napomene",
                          "za 16 h dana najveće potrošnje dozira se 230,4 l rastvora",
                          "ventilaciju prostorije projektujte prema podacima proizvođača uređaja i lokalnim propisima",
                          "Podaci o potrošnji soli i električne energije su tipične vrednosti"]) {
    assert.ok(operation.words.includes(expected), `the operation's record lacks "${expected}": ${operation.words}`);
  }
  // The other separator rewrites the numbers in the notes, not the commas of their sentences.
  await click(page, "Tačka (0.50)", "radio");
  const pointed = await printedRecord(page);
  for (const expected of ["Rezervoar rastvora (l) 230.4", "dozira se 230.4 l rastvora, više od zalihe rastvora (172.8 l)",
                          "Podaci o potrošnji soli i električne energije su tipične vrednosti; zamenite"]) {
    assert.ok(pointed.words.includes(expected), `the record under the full stop lacks "${expected}": ${pointed.words}`);
  }
  await click(page, "Zarez (0,50)", "radio");
  await click(page, "OPSEG DOZIRANJA", "radio");
  await type(page, "Najmanja časovna potrošnja vode", "3");
  await click(page, "m3/h", "radio");
  await calculate(page);
  const range = await printedRecord(page);
  assert.equal(range.pages, "1");
  for (const expected of ["ZEMITRON KALKULATOR – opseg doziranja", "Potrošnja vode (maksimalna časovna) 40 m3/h",
                          "Najmanja časovna potrošnja vode 3 m3/h", "Rezidual hlora pri najmanjem protoku (mg/l) —",
                          "Frekvencija pri najmanjem protoku 2,0 %", "Pumpe doziraju i pri najmanjem protoku ne",
                          "Potreban opseg regulacije pumpe 1:50,0", "Napomene",
                          "Rezidual hlora pri najmanjem protoku nije upisan: uzet je kao pri maksimalnom protoku, 0,5 mg/l."]) {
    assert.ok(range.words.includes(expected), `the range's record lacks "${expected}": ${range.words}`);
  }
  assert.deepEqual(problems, []);
  await page.close();
});

// The calculations take negative numbers as the window does; the page says
// what such results are worth.
test("negative inputs are calculated as in the window, with a warning", async () => {
  const {page, problems} = await open();
  await type(page, FLOW, "-40");
  await calculate(page);
  // The figures as the window gives them, but no decision on them: once the
  // yellow box said "50 g/h" beside the warning.
  assert.deepEqual(await values(page, [...QUANTITIES, RECOMMENDATION]), ["-2,4", "-240", "-144", "-14,4", "—"]);
  // Heard so too, not as the class the calculation gave nor as a figure never calculated.
  assert.equal(await page.evaluate((label) => [...document.querySelectorAll("#generator .result")]
    .find((r) => r.querySelector("span").textContent === label).querySelector(".result-text").textContent, RECOMMENDATION),
               `${RECOMMENDATION}: nije prikazano, ulazna vrednost je izvan smislenog opsega`);
  assert.equal(await page.$eval("#generator .warning", (e) => !e.hidden && e.textContent),
               "Upozorenje: vrednost izvan smislenog opsega (Potrošnja vode: najmanje 0) daje rezultate bez fizičkog " +
               "smisla; odluke nisu prikazane.");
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
  // An efficiency above 100 % is warned of as it is typed, before any calculation;
  // calculated, it gives figures but no pairs of pumps (once it was taken without a word).
  await type(page, EFFICIENCY, "1000");
  assert.equal(await page.$eval("#d-efficiency-range", (e) => !e.hidden && e.textContent),
               "Upozorenje: izvan smislenog opsega (više od 0, najviše 100).");
  await calculate(page);
  assert.deepEqual(await values(page, [PAIRS, FREQUENCY]), ["—", "—"]);
  assert.ok((await page.$eval("#announcer", (e) => e.textContent)).includes("odluke nisu prikazane"));
  // Switching the separator writes the warning again: the decisions stay withheld, and it still says so.
  await click(page, "Tačka (0.50)", "radio");
  assert.deepEqual(await values(page, [PAIRS, FREQUENCY]), ["—", "—"]);
  assert.ok((await page.$eval("#dosing .warning", (e) => e.textContent)).endsWith("odluke nisu prikazane."));
  await click(page, "Zarez (0,50)", "radio");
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
                                         "So dnevno (kg)", "Zaliha soli (kg)", "Električna snaga pri potrebnoj proizvodnji (kW)",
                                         "Izdvojeni vodonik (0 °C, 101,325 kPa) (m³/h)",
                                         "Vazduh za provetravanje do 1 % vodonika (m³/h)"]),
                     ["3,456", "144", "250 g/h", "12,096", "362,88", "0,72", "0,0455196457281471", "4,50644492708657"]);
    // The notes under the figures: the ventilation always, the remark on typical figures.
    const notes = () => page.$$eval("section:not([hidden]) .results :is(.notes li, .remark)",
                                     (list) => list.filter((n) => n.offsetParent).map((n) => n.textContent));
    assert.deepEqual((await notes()).map((n) => n.slice(0, 40)),
                     ["Uz hlor uređaj izdvaja i vodonik, najman", "Podaci o potrošnji soli i električne ene"]);
    await type(page, "Rad uređaja (h dnevno)", "25");
    await calculate(page);
    assert.deepEqual([(await failureOf(page)).message, (await failureOf(page)).invalid.join()],
                     ["Rad uređaja (h dnevno): izvan opsega (od 1 do 24)", "o-hours"]);
    assert.equal((await notes()).length, 1, "no note of a result that failed");
    await type(page, "Rad uređaja (h dnevno)", "8");
    await type(page, "Koeficijent dnevne neravnomernosti", "0,9");
    await calculate(page);
    assert.deepEqual([(await failureOf(page)).message, (await failureOf(page)).invalid.join()],
                     ["Koeficijent dnevne neravnomernosti: mora biti najmanje 1.", "o-peak-day"]);
    // A peak day half again the average, and half a day's store: the 16 hours off decide the tank.
    await type(page, "Koeficijent dnevne neravnomernosti", "1,5");
    await type(page, "Zaliha rastvora (dana)", "0,5");
    await calculate(page);
    assert.deepEqual(await values(page, ["Potrebna proizvodnja hlora (g/h)", RECOMMENDATION, "Rezervoar rastvora (l)"]),
                     ["648", "1000 g/h", "345,6"]);
    assert.equal((await notes())[0], "Rezervoar rastvora određuju sati kada uređaj ne radi: za 16 h dana " +
                                     "najveće potrošnje dozira se 345,6 l rastvora, više od zalihe rastvora (259,2 l).");
    await type(page, "Zaliha rastvora (dana)", "-1");
    assert.deepEqual(await notes(), [await page.$eval("#operation .remark", (e) => e.textContent)],
                     "a changed input takes the notes with the figures");
    await calculate(page);
    assert.deepEqual([(await failureOf(page)).message, (await failureOf(page)).invalid.join()],
                     ["Zaliha rastvora (dana): mora biti najmanje 0.", "o-storage-days"]);
    await type(page, "Zaliha rastvora (dana)", "1");
    assert.ok(await width() <= viewport.width);

    await click(page, "OPSEG DOZIRANJA", "radio");
    const LOW = ["Frekvencija pri najmanjem protoku", "Najniža radna frekvencija pumpe (1:N)",
                 "Pumpe doziraju i pri najmanjem protoku", "Broj parova (radna + rezervna) u radu pri najmanjem protoku",
                 "Potreban opseg regulacije pumpe"];
    await calculate(page);
    assert.deepEqual(await values(page, [PAIRS, FREQUENCY, ...LOW]), ["1", "96 %", "24,0 %", "10,0 %", "da", "1", "1:4,2"]);
    // The dose at the lowest flow is the peak's unless given, and the page says so.
    assert.deepEqual(await notes(), [
      "Rezidual hlora pri najmanjem protoku nije upisan: uzet je kao pri maksimalnom protoku, 0,5 mg/l.",
      "Hlorna potreba pri najmanjem protoku nije upisana: uzeta je kao pri maksimalnom protoku, 0,5 mg/l."]);
    await type(page, "Najmanja časovna potrošnja vode", "2");
    await type(page, "Rezidual hlora pri najmanjem protoku (mg/l)", "0,2");
    await type(page, "Hlorna potreba pri najmanjem protoku (mg/l)", "0,3");
    await calculate(page);
    assert.deepEqual(await values(page, LOW), ["2,4 %", "10,0 %", "ne", "1", "1:41,7"]);
    assert.deepEqual(await notes(), []);
    // The pumps of 2,5 l/h at 200 l/s: 29 pairs, of which 3 run at 20 l/s.
    await type(page, FLOW, "200");
    await type(page, "Najmanja časovna potrošnja vode", "20");
    await type(page, "Rezidual hlora pri najmanjem protoku (mg/l)", "");
    await type(page, "Hlorna potreba pri najmanjem protoku (mg/l)", "");
    await (await byName(page, "Tip dozirne pumpe", "combobox")).select("3");
    await calculate(page);
    assert.deepEqual(await values(page, [PAIRS, FREQUENCY, ...LOW]), ["29", "99 %", "96,0 %", "10,0 %", "da", "3", "1:1,1"]);
    await type(page, "Najmanja časovna potrošnja vode", "250");
    await calculate(page);
    assert.deepEqual([(await failureOf(page)).message, (await failureOf(page)).invalid.join()],
                     ["Najmanja časovna potrošnja vode: ne može biti veća od maksimalne časovne potrošnje (200 l/s)",
                      "r-min-flow"]);
    // No figure stands beside a failure of the inputs: they are checked first.
    assert.deepEqual(await values(page, [PAIRS, FREQUENCY]), ["—", "—"]);
    await type(page, "Najmanja časovna potrošnja vode", "");
    await calculate(page);
    assert.deepEqual([(await failureOf(page)).message, (await failureOf(page)).invalid.join()],
                     ["Najmanja časovna potrošnja vode: upišite broj, na primer 10 ili 0,5.", "r-min-flow"]);
    await type(page, "Najmanja časovna potrošnja vode", "10");
    await type(page, FLOW, "40");
    await (await byName(page, "Tip dozirne pumpe", "combobox")).select("0");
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
                          "Segment 1 (slobodni hlor)", "Temperatura za koju je određen CT", "Napomene",
                          "Inaktivacija Giardia nije izračunata", "EPA 815-R-20-003", "B-7 i B-8"]) {
    assert.ok(record.includes(expected), `the record lacks "${expected}": ${record}`);
  }
  assert.deepEqual(problems, []);
  await page.close();
});

// One value wherever calculators mean the same: the residual and demand of
// the four that dose, the average daily flow (and unit) of the generator and
// its operation, the peak hourly flow of the dosing system, its range and
// the CT check. Random switches and edits against a model that knows only
// that: each shared field shows what was typed last, whichever calculator
// it was typed in, and a calculation's results go when a value it uses
// changes. Once, switching back copied stale values over newer ones.
test("shared values keep what was typed last, in any order of switching and typing", async () => {
  const {page, problems} = await open();
  const CALC = {generator: "ZEMITRON KALKULATOR", dosing: "DS KALKULATOR", ct: "CT PROVERA", operation: "RAD UREĐAJA",
                range: "OPSEG DOZIRANJA"};
  const MEANS = {"dose-residual": ["generator", "dosing", "operation", "range"],
                 "dose-demand": ["generator", "dosing", "operation", "range"],
                 "average-flow": ["generator", "operation"], "peak-flow": ["dosing", "range", "ct"]};
  const FIELD = {"dose-residual": "residual", "dose-demand": "demand", "average-flow": "flow", "peak-flow": "flow"};
  const model = {"dose-residual": "0,50", "dose-demand": "0,50", "average-flow": "40", "peak-flow": "40"};
  const calculated = new Set();
  let seed = 20261229;
  const random = (n) => {
    seed = (seed * 1103515245 + 12345) % 2147483648;
    return Math.floor((seed / 2147483648) * n);
  };
  const shownFields = () => page.evaluate(() => Object.fromEntries([...document.querySelectorAll("[data-shared]")]
    .map((c) => [`${c.closest("section").id}/${c.dataset.shared}`, c.querySelector("input, select").value])));
  let current = "generator";
  for (let step = 0; step < 40; step++) {
    const action = random(3);
    if (action === 0) {
      current = Object.keys(CALC)[random(5)];
      await click(page, CALC[current], "radio");
    } else if (action === 1) {
      const meanings = Object.keys(MEANS).filter((m) => MEANS[m].includes(current));
      const meaning = meanings[random(meanings.length)];
      const typed = meaning.includes("flow") ? String(10 + random(90)) : `${random(3)},${random(10)}${random(10)}`;
      const field = await page.$(`#${current} [data-shared="${meaning}"] input`);
      await field.click({clickCount: 3});
      await field.press("Backspace");
      await field.type(typed);
      model[meaning] = typed;
      for (const name of MEANS[meaning]) calculated.delete(name);
    } else {
      if (current === "range") await page.$eval("#r-min-flow", (e) => (e.value = "1"));
      await calculate(page);
      if (await page.$eval(`#${current} .failure`, (e) => e.hidden)) calculated.add(current);
    }
    const fields = await shownFields();
    for (const [meaning, names] of Object.entries(MEANS)) {
      for (const name of names) assert.equal(fields[`${name}/${meaning}`], model[meaning], `step ${step}: ${name} ${meaning}`);
    }
    for (const name of Object.keys(CALC)) {
      const has = await page.$eval(`#${name} output`, (e) => e.value !== "—");
      assert.equal(has, calculated.has(name), `step ${step}: results of ${name}`);
    }
  }
  // The case once seen: 0,8 and 1,5 for 500 g/h, then CT PROVERA and OPSEG
  // DOZIRANJA, and back: still 0,8 and 1,5.
  await click(page, CALC.generator, "radio");
  await type(page, "Zahtevani rezidual hlora (mg/l)", "0,8");
  await type(page, "Hlorna potreba (mg/l)", "1,5");
  await click(page, CALC.ct, "radio");
  await click(page, CALC.range, "radio");
  assert.equal(await text(page, "Zahtevani rezidual hlora (mg/l)"), "0,8");
  await click(page, CALC.generator, "radio");
  assert.deepEqual([await text(page, "Zahtevani rezidual hlora (mg/l)"), await text(page, "Hlorna potreba (mg/l)")],
                   ["0,8", "1,5"]);
  assert.deepEqual(problems, []);
  await page.close();
});

// Advice keeps the number: thousands grouped by the other separator are
// answered with the number without them ("1.000" was once answered with
// "upišite 1,000", one litre); only what can only be a decimal gets the
// other-separator advice.
test("advice for a number written with grouped thousands keeps the number", async () => {
  const {page, problems} = await open();
  const cases = [[",", "1.000", "Potrošnja vode: brojevi se pišu bez razdvajanja hiljada: upišite 1000."],
                 [",", "12.500,5", "Potrošnja vode: brojevi se pišu bez razdvajanja hiljada: upišite 12500,5."],
                 [",", "1.5", "Potrošnja vode: decimalni separator je zarez: upišite 1,5."],
                 [".", "1,000", "Potrošnja vode: brojevi se pišu bez razdvajanja hiljada: upišite 1000."],
                 [".", "12,500.5", "Potrošnja vode: brojevi se pišu bez razdvajanja hiljada: upišite 12500.5."],
                 [".", "2,5", "Potrošnja vode: decimalni separator je tačka: upišite 2.5."]];
  for (const [sep, typed, advice] of cases) {
    await click(page, sep === "," ? "Zarez (0,50)" : "Tačka (0.50)", "radio");
    await type(page, FLOW, typed);
    await calculate(page);
    assert.equal((await failureOf(page)).message, advice, typed);
  }
  assert.deepEqual(problems, []);
  await page.close();
});

// The first screen holds the calculator and "Izračunaj" (a compact banner,
// the buttons kept in view), "Detalji" is as large as a finger, its message
// reachable by the keyboard and named, and a printed page is white.
test("the first screen, Detalji and a white printed page", async () => {
  for (const viewport of [LAPTOP, PHONE]) {
    const {page, problems} = await open({viewport});
    // The README's pictures of the first screen: ZK_WEB_SCREENSHOTS=docs
    if (process.env.ZK_WEB_SCREENSHOTS) {
      await page.screenshot({path: `${process.env.ZK_WEB_SCREENSHOTS}/web-${viewport.width}x${viewport.height}.png`});
    }
    for (const name of CALCULATORS) {
      await click(page, name, "radio");
      await page.evaluate(() => window.scrollTo(0, 0));
      const seen = await page.evaluate(() => {
        const section = document.querySelector("section.calculator:not([hidden])");
        const inView = (e) => {
          const r = e.getBoundingClientRect();
          const hit = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);
          return r.top >= 0 && r.bottom <= innerHeight && Boolean(hit) && (e === hit || e.contains(hit));
        };
        return [inView(section.querySelector("h2")), inView(section.querySelector(".calculate"))];
      });
      assert.deepEqual(seen, [true, true], `${name} at ${viewport.width} × ${viewport.height}`);
    }
    await click(page, "ZEMITRON KALKULATOR", "radio");
    await type(page, FLOW, "x");
    await calculate(page);
    const details = await page.$eval("#generator .failure summary", (e) => e.getBoundingClientRect().height);
    assert.ok(details >= 44, `Detalji is ${details} px high`);
    await page.$eval("#generator .failure details", (e) => (e.open = true));
    assert.deepEqual(await page.$eval("#generator .technical", (e) => [e.tabIndex, e.getAttribute("aria-label")]),
                     [0, "Tehnička poruka programa"]);
    await page.emulateMediaType("print");
    assert.equal(await page.evaluate(() => getComputedStyle(document.documentElement).backgroundColor), "rgb(255, 255, 255)");
    await page.emulateMediaType(null);
    assert.deepEqual(problems, []);
    await page.close();
  }
});

// One record of the whole plant: all five calculated, on at most three A4
// pages, with every calculator's inputs and results in their units; one
// not calculated is named as such; and the whole plant travels in one
// address that calculates everything where it opens.
for (const viewport of [LAPTOP, SMALL_PHONE])
  test(`the plant record and the plant's address (${viewport.width} px)`, async () => {
    const {page, problems} = await open({viewport});
    await type(page, "Objekat", "Izvorište Bresnica");
    await click(page, "Izveštaj objekta", "button");
    assert.equal(await page.$eval("#plant-message", (e) => !e.hidden && e.textContent),
                 "Izveštaj objekta sadrži samo izračunate rezultate: prvo izračunajte bar jedan kalkulator.");
    for (const name of CALCULATORS) {
      await click(page, name, "radio");
      if (name === "OPSEG DOZIRANJA") await type(page, "Najmanja časovna potrošnja vode", "10");
      if (name === "CT PROVERA") {
        await click(page, "Dodaj segment", "button");
        await page.select("#c-s2-disinfectant", "chloramine");
      }
      await calculate(page);
    }
    const printed = async () => {
      await page.evaluate(() => {
        // As the button does, without the browser's print dialog.
        window.print = () => {};
        document.querySelector("#plant-print").click();
        window.dispatchEvent(new Event("beforeprint"));
      });
      await page.emulateMediaType("print");
      const dir = mkdtempSync(path.join(os.tmpdir(), "zk-plant-"));
      const pdf = path.join(dir, "plant.pdf");
      writeFileSync(pdf, await page.pdf({format: "A4"}));
      await page.emulateMediaType(null);
      await page.evaluate(() => window.dispatchEvent(new Event("afterprint")));
      const pages = Number(execFileSync("pdfinfo", [pdf], {encoding: "utf8"}).match(/^Pages:\s+(\d+)/m)[1]);
      // In reading order: the record is set in two columns.
      return {pages, words: execFileSync("pdftotext", [pdf, "-"], {encoding: "utf8"}).replace(/\s+/g, " ")};
    };
    const {pages, words} = await printed();
    assert.ok(pages <= 3, `the plant record takes ${pages} pages`);
    for (const expected of ["ZEMITRON KALKULATOR – izveštaj objekta", "Objekat Izvorište Bresnica",
                            "ZEMITRON KALKULATOR – kapacitet ZEMITRON uređaja", "Preporučen kapacitet ZEMITRON uređaja 250 g/h",
                            "DS KALKULATOR", "Potrebna količina NaOCl (l/h) 14,4", "Radna frekvencija dozirnih pumpi 96 %",
                            "CT PROVERA", "Segment 2, deo 1", "Segment 2 (hloramini)", "Kontaktno vreme T10 (min) 25,0",
                            "EPA 815-R-20-003", "RAD UREĐAJA", "Izdvojeni vodonik (0 °C, 101,325 kPa) (m³/h)",
                            "Potrošnja vode (srednja dnevna) 40 l/s", "OPSEG DOZIRANJA",
                            "Najmanja časovna potrošnja vode 10 l/s",
                            "Potreban opseg regulacije pumpe 1:4,2"]) {
      assert.ok(words.includes(expected), `the plant record lacks "${expected}": ${words}`);
    }
    assert.ok(!words.includes("Nije izračunato"), words);
    // A calculator whose inputs changed since is named as not calculated.
    await click(page, "ZEMITRON KALKULATOR", "radio");
    await type(page, FLOW, "50");
    const changed = await printed();
    assert.ok(changed.words.includes("Nije izračunato ZEMITRON KALKULATOR"), changed.words);

    // The whole plant in one address, calculated where it opens.
    await click(page, "Podeli objekat", "button");
    const address = await page.evaluate(() => location.href);
    assert.ok(address.includes("plant="), address);
    const other = await openAt(browser, address, {viewport});
    await other.page.waitForFunction(() => [...document.querySelectorAll("section.calculator")]
      .every((s) => s.querySelector("output").value !== "—"));
    assert.equal(await other.page.$$eval("#ct [data-segment]", (s) => s.length), 2);
    assert.equal(await other.page.$eval("#g-flow", (e) => e.value), "50");
    assert.equal(await other.page.$eval("#r-min-flow", (e) => e.value), "10");
    assert.deepEqual(other.problems, []);
    await other.page.close();
    assert.deepEqual(problems, []);
    await page.close();
  });
