// The page: reads the fields as the window reads them, runs the core's
// calculate() and shows its outputs, or its failure next to the button.
import {calculate} from "./zemitron-core.mjs";

const $ = (selector, root = document) => root.querySelector(selector);
const $$ = (selector, root = document) => [...root.querySelectorAll(selector)];

const sections = {generator: $("#generator"), dosing: $("#dosing")};
let separator = separatorOfLanguage();  // the browser's own language
let shown = "generator";

// The decimal separator of `language` (by default the browser's), by the window's rule:
// its one ASCII character, else the full stop.
function separatorOfLanguage(language) {
  let decimal = ".";
  try {
    const part = new Intl.NumberFormat(language || undefined).formatToParts(1.5).find((p) => p.type === "decimal");
    if (part) decimal = part.value;
  } catch {
    // an unknown language: the full stop
  }
  return decimal.length === 1 && decimal.charCodeAt(0) < 128 ? decimal : ".";
}

const half = (sep) => "0" + sep + "50";

// A failure's message as the window shows it: a closing full stop unless the
// text is empty or already ends in a character up to the full stop.
function withClosingFullStop(message) {
  return message && message.charCodeAt(message.length - 1) > 0x2e ? message + "." : message;
}

function checked(section, name) {
  return $(`input[name="${name}"]:checked`, section).value;
}

function request(name) {
  const section = sections[name];
  const field = (id) => $(`[name="${id}"]`, section).value;
  const r = {mode: name, separator, flow: field("flow"), unit: checked(section, "unit"), residual: field("residual"),
             demand: field("demand"), grade: checked(section, "grade")};
  if (name === "dosing") Object.assign(r, {pump: field("pump"), capacity: field("capacity"), efficiency: field("efficiency")});
  return r;
}

// Runs the calculation of one section. Outputs produced before a failure are
// shown; those after it are cleared, so that no stale figure stands beside
// the failure.
function run(name) {
  const section = sections[name];
  const result = calculate(request(name), separator);
  for (const output of $$("output", section)) output.value = result[output.dataset.key] ?? "";
  const failure = $(".failure", section);
  failure.textContent = result.error ? withClosingFullStop(result.error.message) : "";
}

function show(name) {
  if (name === shown) return;
  // Residual and demand follow the user to the calculator shown.
  for (const id of ["residual", "demand"]) $(`[name="${id}"]`, sections[name]).value = $(`[name="${id}"]`, sections[shown]).value;
  sections[shown].hidden = true;
  sections[name].hidden = false;
  shown = name;
}

function setSeparator(sep) {
  // Default texts are rewritten with the new separator; the user's own stay.
  for (const input of $$("input.half")) if (input.value === half(separator)) input.value = half(sep);
  separator = sep;
  for (const radio of $$('input[name="separator"]')) radio.checked = radio.value === sep;
}

// The record printed by "Štampaj": date, calculator, inputs, results.
function fillRecord(name) {
  const section = sections[name];
  const record = $("#record");
  const rows = [];
  const add = (label, value) => rows.push([label, value]);
  for (const field of $$(".field", section)) {
    if (field.hidden) continue;
    const legend = $("legend", field);
    if (legend) {
      add(legend.textContent, $("input:checked", field).parentElement.textContent.trim());
    } else {
      const control = $("input, select", field);
      add($("label", field).textContent, control.tagName === "SELECT" ? control.selectedOptions[0].textContent : control.value);
    }
  }
  const results = $$(".result", section).map((r) => [$("span", r).textContent, $("output", r).value]);
  const failure = $(".failure", section).textContent;
  const table = (pairs) => "<table>" + pairs.map(([k, v]) =>
    `<tr><th scope="row">${escape(k)}</th><td class="value">${escape(v)}</td></tr>`).join("") + "</table>";
  record.innerHTML = `<h1>ZEMITRON KALKULATOR – ${escape($("h2", section).textContent)}</h1>` +
    `<p>Datum: ${escape(new Date().toLocaleString("sr-Latn-RS"))}</p>` +
    `<h2>Ulazni podaci</h2>${table(rows)}<h2>Rezultati</h2>${table(results)}` +
    (failure ? `<p><strong>${escape(failure)}</strong></p>` : "");
}

function escape(text) {
  return String(text).replace(/[&<>"]/g, (c) => ({"&": "&amp;", "<": "&lt;", ">": "&gt;", '"': "&quot;"})[c]);
}

for (const [name, section] of Object.entries(sections)) {
  $("form", section).addEventListener("submit", (event) => {
    event.preventDefault();
    run(name);
  });
  $(".print", section).addEventListener("click", () => window.print());
}
$("#d-pump").addEventListener("change", (event) => {
  $("#d-capacity-field").hidden = event.target.value !== "5";
});
for (const radio of $$('input[name="calculator"]')) radio.addEventListener("change", () => show(radio.value));
for (const radio of $$('input[name="separator"]')) radio.addEventListener("change", () => setSeparator(radio.value));
window.addEventListener("beforeprint", () => fillRecord(shown));

for (const input of $$("input.half")) input.value = half(separator);
setSeparator(separator);
performance.mark("zk-ready");
document.documentElement.dataset.ready = "true";
