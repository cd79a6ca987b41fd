// The page: the calculators' fields as the window has them, the core's
// calculate() for every figure, and what a tool on a phone needs around it:
// a failure that names its field and says what to do, results that always
// belong to the inputs shown, input kept across reloads, a calculation shared
// by its address, a printed record.
//
// The core arrives on its own (it compiles while the page is shown); until
// then "Izračunaj" is disabled and says so.

const $ = (selector, root = document) => root.querySelector(selector);
const $$ = (selector, root = document) => [...root.querySelectorAll(selector)];

const VERSION = "@ZK_VERSION@";
const STORAGE_KEY = "zemitron-kalkulator";
const sections = Object.fromEntries($$("section.calculator").map((s) => [s.id, s]));
// A calculator named by a text from outside (storage, an address): only the page's own.
const isCalculator = (name) => typeof name === "string" && Object.hasOwn(sections, name);
const announcer = $("#announcer");

let core = null;  // {calculate} once loaded
let separator = separatorOfLanguage();
// Per calculator: the last result and whether it still belongs to the inputs shown.
const state = Object.fromEntries(Object.keys(sections).map((name) => [name, {result: null, current: false}]));

// ---- number text ------------------------------------------------------------------------------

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

// The calculations' descriptions, as the core gives them (put into the page
// when it is built): labels, defaults, choices, meaningful ranges, and the
// rule of the messages.
const DESCRIPTION = JSON.parse($("#description").textContent);
const describe = (mode) => DESCRIPTION.calculations.find((c) => c.mode === mode);
const inputOf = (mode, option) => describe(mode)?.inputs.find((input) => input.option === option);

// A failure's message as the window shows it, by the core's rule: a closing
// full stop unless the text is empty or already ends in a character up to
// the full stop (the last byte of its UTF-8 text decides).
function withClosingFullStop(message) {
  if (!message) return message;
  const last = new TextEncoder().encode(message).at(-1);
  return last > DESCRIPTION.messages.closingFullStopAbove ? message + "." : message;
}

const escapeRegExp = (text) => text.replace(/[.*+?^${}()|[\]\\]/g, "\\$&");

// A field's text that reads as a number with `sep` (the core's grammar),
// rewritten with `to`; any other text as it is.
function withSeparator(text, sep, to) {
  const escaped = sep.replace(/[.*+?^${}()|[\]\\]/g, "\\$&");
  const number = new RegExp(`^ *[+-]?[0-9]*(${escaped}[0-9]*)?([eE][+-]?[0-9]+)? *$`);
  return text.includes(sep) && number.test(text) ? text.split(sep).join(to) : text;
}

// ---- the controls of a calculator --------------------------------------------------------------

const form = (section) => $("form", section);
const textFields = (section) => $$("input:not([type=radio]), select", form(section));
const outputs = (section) => $$("output", section);
const labelOf = (element) => (element.labels?.[0] ?? $(`[for="${element.id}"]`))?.textContent.trim() ?? "";

// The request for the core: the calculation, the separator, each control by
// its name (a radio group by its chosen item); not the page's own choices
// nor fields hidden by them.
function request(section) {
  const r = {mode: section.dataset.mode, separator};
  for (const element of $$("input, select", form(section))) {
    if (element.hasAttribute("data-page-only") || element.closest(".field[hidden]")) continue;
    if (element.type !== "radio") r[element.name] = element.value;
    else if (element.checked) r[element.name] = element.value;
  }
  return r;
}

// The element that stands for an input named by the core: its field, or the
// group of its choices.
function controlFor(section, field) {
  return $(`fieldset[data-name="${CSS.escape(field)}"]`, section) ?? $(`[name="${CSS.escape(field)}"]`, form(section));
}

function labelFor(section, field) {
  const control = controlFor(section, field);
  if (!control) return "";
  return control.tagName === "FIELDSET" ? $("legend", control).textContent.trim() : labelOf(control);
}

const shown = () => Object.keys(sections).find((name) => !sections[name].hidden);

// ---- failures in words a user acts on ---------------------------------------------------------

// What to do, in Serbian, for a failure the core reports (kind, message,
// field) in `section`; `result` holds what was produced before it.
function advice(section, error, result) {
  const field = error.field ?? "";
  const label = labelFor(section, field);
  const say = (text) => (label ? `${label}: ${text}` : text);
  // The field's own default as the example, written with the separator.
  const typical = (controlFor(section, field)?.getAttribute?.("data-default") ??
                   controlFor(section, field)?.getAttribute?.("value") ?? "0,5").replace(",", separator);
  const example = `na primer ${typical}${typical.includes(separator) ? "" : ` ili 0${separator}5`}`;
  switch (error.kind) {
    case "EConvertError": {
      if (field === "capacity") return say("upišite broj do tri znaka, na primer 65.");
      const other = separator === "," ? "." : ",";
      const typed = controlFor(section, field)?.value ?? "";
      if (typed.includes(other) && withSeparator(typed, other, separator) !== typed) {
        return say(`decimalni separator je ${separator === "," ? "zarez" : "tačka"}: upišite ${withSeparator(typed, other, separator)}.`);
      }
      return say(`upišite broj, ${example}.`);
    }
    case "EOverflow":
      return say("broj je prevelik; upišite manji broj.");
    case "EZeroDivide":
    case "EInvalidOp": {
      if (field === "efficiency") return say("upišite procenat veći od 0, na primer 80 ili 100.");
      if (field === "pump") return say("izaberite dozirnu pumpu.");
      if (field === "capacity") return say("kapacitet mora biti veći od 0.");
      const control = controlFor(section, field);
      const range = control?.tagName === "INPUT" ? outsideRange(section, control) : "";
      if (range) return say(`vrednost je izvan smislenog opsega (${range}); upišite stvarnu vrednost.`);
      if (field === "flow" && result.pumpCount === undefined) {
        return say("potreban broj parova pumpi je prevelik; proverite protok, jedinicu mere i pumpu.");
      }
      if (["flow", "residual", "demand"].includes(field)) return say("vrednost ne sme biti negativna.");
      return say("proračun nije moguć sa ovim vrednostima.");
    }
    case "usage":
      if (field === "capacity") return say("polje prima najviše tri znaka: cifre, razmak, + ili -, na primer 65.");
      return say("izaberite jednu od ponuđenih vrednosti.");
    case "range":
      return withClosingFullStop(error.message);  // it names its input
    case "internal":
      return "Proračun nije uspeo zbog unutrašnje greške; pokušajte ponovo ili osvežite stranicu.";
    default:
      return say("proračun nije moguć sa ovim vrednostima.");
  }
}

function showFailure(section, error, result) {
  const box = $(".failure", section);
  const text = $(".failure-text", box);
  text.textContent = advice(section, error, result);
  $(".technical", box).textContent = `${error.kind}: ${withClosingFullStop(error.message)}`;
  box.hidden = false;
  const control = error.field ? controlFor(section, error.field) : null;
  // The message stands right under its field, where the eye goes.
  (control?.tagName === "FIELDSET" ? control : control?.closest(".field") ?? $(".actions", section)).after(box);
  if (control) {
    control.setAttribute("aria-invalid", "true");
    const described = (control.getAttribute("aria-describedby") ?? "").split(" ").filter(Boolean);
    if (!described.includes(text.id)) control.setAttribute("aria-describedby", [...described, text.id].join(" "));
    const target = control.tagName === "FIELDSET" ? $("input:checked", control) ?? $("input", control) : control;
    // Focused, the field is read with its message; scrolled to, it is seen.
    // Where the focus is already (Enter in that field), nothing would be read:
    // the message is announced.
    if (document.activeElement === target) announce(text.textContent);
    else target.focus();
    target.scrollIntoView({block: "center"});
  } else {
    announce(text.textContent);
    box.scrollIntoView({block: "nearest"});
  }
}

function clearFailure(section) {
  const box = $(".failure", section);
  const id = $(".failure-text", box).id;
  box.hidden = true;
  $(".actions", section).after(box);
  for (const control of $$("[aria-invalid]", section)) {
    control.removeAttribute("aria-invalid");
    const rest = (control.getAttribute("aria-describedby") ?? "").split(" ").filter((d) => d && d !== id);
    if (rest.length) control.setAttribute("aria-describedby", rest.join(" "));
    else control.removeAttribute("aria-describedby");
  }
}

// A short message under the buttons, also announced.
function say(section, text) {
  const message = $(".message", section);
  message.textContent = text;
  message.hidden = !text;
  if (text) announce(text);
}

// One polite announcement: a new node each time, so that the same text
// twice is spoken twice.
function announce(text) {
  const line = document.createElement("p");
  line.textContent = text;
  announcer.replaceChildren(line);
}

// ---- calculating ------------------------------------------------------------------------------

const shownValue = (value) => (value === true ? "da" : value === false ? "ne" : value);

// Runs the calculation of `name`. Results produced before a failure are
// shown; those after it show "—", so that no figure stands beside a failure
// that it does not belong to.
function run(name, {scroll = true} = {}) {
  if (!core) return;
  const section = sections[name];
  let result;
  try {
    result = core.calculate(request(section), separator);
  } catch (error) {
    result = {error: {kind: "internal", message: String(error?.message ?? error)}};
  }
  for (const output of outputs(section)) output.value = shownValue(result[output.dataset.key] ?? "—");
  showNotes(section, result.notes);
  state[name] = {result, current: true};
  $(".stale", section).hidden = true;
  warnRanges(section, result);
  say(section, "");
  clearFailure(section);
  if (result.error) {
    showFailure(section, result.error, result);
  } else {
    const main = $$(".result.main", section);
    announce(main.map((r) => `${$("span", r).textContent}: ${$("output", r).value}`).join(", "));
    if (scroll) main[0]?.scrollIntoView({block: "nearest"});
  }
  save();
}

// The notes the calculation made about the result, under its figures:
// which input decided a size, why a figure is left out, what it assumed.
function showNotes(section, notes = []) {
  $(".result-notes", section).replaceChildren(...notes.map((note) => {
    const line = document.createElement("p");
    line.className = "note wide-note";
    line.textContent = `Napomena: ${note.text}`;
    return line;
  }));
}

// A field's number as the core reads it with the separator in use (its
// grammar, not its digits: enough to compare with a range), or NaN.
function numberOf(text) {
  const escaped = separator.replace(/[.*+?^${}()|[\]\\]/g, "\\$&");
  const number = new RegExp(`^ *[+-]?(?=[0-9]|${escaped})[0-9]*(${escaped}[0-9]*)?([eE][+-]?[0-9]+)? *$`);
  return number.test(text) ? Number(text.trim().replace(separator, ".")) : NaN;
}

// The meaningful range of the input `control` stands for, when its value
// lies outside it: the range's words ("najmanje 0"); else "".
function outsideRange(section, control) {
  const input = inputOf(section.dataset.mode, control.name);
  if (!input?.range.text || input.kind !== "number" || control.tagName !== "INPUT") return "";
  if (input.placeholder && control.value === input.placeholder) return "";
  const value = numberOf(control.value);
  if (Number.isNaN(value)) return "";  // not a number: the calculation says so
  const end = (text) => Number(text.replace(",", "."));
  const {low, lowIncluded, high, highIncluded} = input.range;
  const below = low !== null && (lowIncluded ? value < end(low) : value <= end(low));
  const above = high !== null && (highIncluded ? value > end(high) : value >= end(high));
  return below || above ? input.range.text.replaceAll(",", separator) : "";
}

// Beside each field whose value no water has, a warning (read with the
// field); under the results, which inputs those are. The calculations take
// such numbers as the window does; their results mean nothing physical.
function warnRanges(section, result = null) {
  const outside = [];
  for (const control of textFields(section)) {
    const field = control.closest(".field");
    let warning = $(".range-warning", field);
    const range = field.hidden ? "" : outsideRange(section, control);
    if (range && !warning) {
      warning = document.createElement("p");
      warning.className = "range-warning";
      warning.id = `${control.id}-range`;
      control.after(warning);
    }
    if (warning) {
      warning.textContent = range ? `Upozorenje: izvan smislenog opsega (${range}).` : "";
      warning.hidden = !range;
      const described = (control.getAttribute("aria-describedby") ?? "").split(" ").filter((d) => d && d !== warning.id);
      if (range) described.push(warning.id);
      if (described.length) control.setAttribute("aria-describedby", described.join(" "));
      else control.removeAttribute("aria-describedby");
    }
    if (range && control.name !== result?.error?.field) outside.push(`${labelOf(control)}: ${range}`);
  }
  const summary = $(".warning", section);
  summary.textContent = result && outside.length
    ? `Upozorenje: vrednost izvan smislenog opsega (${outside.join("; ")}) daje rezultate bez fizičkog smisla.` : "";
  summary.hidden = !summary.textContent;
}

// An input of `name` changed: its results no longer belong to the inputs
// shown, and are cleared.
function inputsChanged(name) {
  const section = sections[name];
  const had = state[name].result && !state[name].result.error;
  // Nothing said before stays to be found, and the address no longer holds
  // what is shown.
  if (state[name].result) announcer.replaceChildren();
  forgetFragment();
  state[name] = {result: null, current: false};
  for (const output of outputs(section)) output.value = "—";
  showNotes(section);
  warnRanges(section);
  // Said once there were results, until the next calculation.
  if (had) $(".stale", section).hidden = false;
  clearFailure(section);
  say(section, "");
  save();
}

// ---- switching ---------------------------------------------------------------------------------

function show(name) {
  const from = shown();
  if (!isCalculator(name)) return;
  if (from && from !== name && sections[from].hasAttribute("data-dose") && sections[name].hasAttribute("data-dose")) {
    // Residual and demand follow the user from one dose calculation to another.
    let changed = false;
    for (const field of ["residual", "demand"]) {
      const source = $(`[name="${field}"]`, form(sections[from]));
      const target = $(`[name="${field}"]`, form(sections[name]));
      if (source && target && target.value !== source.value) {
        target.value = source.value;
        changed = true;
      }
    }
    if (changed) inputsChanged(name);
  }
  for (const [other, section] of Object.entries(sections)) section.hidden = other !== name;
  for (const radio of $$('input[name="calculator"]')) radio.checked = radio.value === name;
  save();
}

function setSeparator(sep) {
  if (sep !== separator) {
    // Numbers in the fields and in the results are rewritten: a calculation
    // stays what it was, written with the new separator.
    for (const section of Object.values(sections)) {
      for (const input of $$("input[inputmode]", section)) input.value = withSeparator(input.value, separator, sep);
      for (const output of outputs(section)) output.value = output.value.split(separator).join(sep);
      // In a note's words only a separator between digits belongs to a number.
      for (const note of $$(".result-notes .note", section)) {
        note.textContent = note.textContent.replace(new RegExp(`(?<=[0-9])${escapeRegExp(separator)}(?=[0-9])`, "g"), sep);
      }
    }
    separator = sep;
    for (const section of Object.values(sections)) warnRanges(section, state[section.id]?.result);
    // A failure was about texts read with the old separator: it no longer holds.
    for (const name of Object.keys(sections)) if (state[name].result?.error) inputsChanged(name);
  }
  for (const radio of $$('input[name="separator"]')) radio.checked = radio.value === sep;
  save();
}

// The fields that a choice shows, as the descriptions say: the custom
// capacity only with "Drugog kapaciteta:" (data-only-with="pump=5"), a
// tank's volume or a pipe's length and diameter by the part chosen
// (data-group).
function showChosenFields(section) {
  for (const field of $$("[data-only-with]", form(section))) {
    const [name, value] = field.dataset.onlyWith.split("=");
    const control = controlFor(section, name);
    const chosen = control?.tagName === "FIELDSET" ? $("input:checked", control)?.value : control?.value;
    field.hidden = chosen !== value;
  }
  const shape = $('input[name="shape"]:checked', section);
  for (const field of $$("[data-group]", form(section))) field.hidden = !shape || shape.value !== field.dataset.group;
}

// ---- the printed record ------------------------------------------------------------------------

function escape(text) {
  return String(text).replace(/[&<>"]/g, (c) => ({"&": "&amp;", "<": "&lt;", ">": "&gt;", '"': "&quot;"})[c]);
}

// The inputs of `section` as the record lists them: label with its unit or
// kind, and value; a flow with the unit chosen for it, a field left empty
// as "—".
function inputRows(section) {
  const rows = [];
  const chosen = (name) => $(`fieldset[data-name="${CSS.escape(name)}"] input:checked`, section)?.parentElement
    .textContent.trim();
  for (const field of $$(".field", form(section))) {
    if (field.hidden) continue;
    if (field.tagName === "FIELDSET") {
      rows.push([$("legend", field).textContent.trim(), chosen(field.dataset.name) ?? "—"]);
      continue;
    }
    const control = $("input, select", field);
    const value = control.tagName === "SELECT" ? control.selectedOptions[0]?.textContent ?? "" : control.value;
    const unitFrom = inputOf(section.dataset.mode, control.name)?.unitFrom || (control.name === "flow" ? "unit" : "");
    const unit = unitFrom && value.trim() && chosen(unitFrom) ? ` ${chosen(unitFrom)}` : "";
    const label = control.dataset.kind ? `${labelOf(control)} (${control.dataset.kind})` : labelOf(control);
    rows.push([label, value.trim() ? value + unit : "—"]);
  }
  return rows;
}

function fillRecord(name) {
  const section = sections[name];
  const {result, current} = state[name];
  const table = (pairs) => "<table>" + pairs.map(([k, v]) =>
    `<tr><th scope="row">${escape(k)}</th><td class="value">${escape(v)}</td></tr>`).join("") + "</table>";
  const about = [["Datum i vreme", new Date().toLocaleString("sr-Latn-RS")], ["Verzija programa", VERSION]];
  for (const id of ["r-site", "r-engineer"]) {
    const input = $(`#${id}`);
    if (input.value.trim()) about.push([labelOf(input), input.value]);
  }
  let body = `<h1>ZEMITRON KALKULATOR – ${escape(section.dataset.record)}</h1>${table(about)}` +
             `<h2>Ulazni podaci</h2>${table(inputRows(section))}`;
  if (result && current) {
    body += `<h2>Rezultati</h2>${table($$(".result", section).map((r) => [$("span", r).textContent, $("output", r).value]))}`;
    if (result.error) body += `<p><strong>${escape($(".failure-text", section).textContent)}</strong></p>`;
  } else {
    body += "<p><strong>Rezultati nisu izračunati za ove ulazne podatke: izračunajte, pa štampajte.</strong></p>";
  }
  // What the calculation said about these results, and what holds for every result of it.
  // The notes as shown: written with the separator in use.
  const notes = [...(result && current ? $$(".result-notes .note", section) : [])
                   .map((note) => note.textContent.replace(/^Napomena: /, "")),
                 ...$$(".remark", section).map((remark) => remark.textContent)];
  if (notes.length) body += `<h2>Napomene</h2><ul>${notes.map((note) => `<li>${escape(note)}</li>`).join("")}</ul>`;
  $("#record").innerHTML = body;
}

function print(name) {
  if (!state[name].current) {
    say(sections[name], "Štampa sadrži samo rezultate koji odgovaraju unetim podacima: prvo izračunajte.");
    return;
  }
  say(sections[name], "");
  fillRecord(name);
  window.print();
}

// ---- what is kept: local storage and the shared address ----------------------------------------

// The state of the page's inputs as plain texts: the calculator shown, the
// separator, every field of every calculator, the record's fields.
function snapshot() {
  const fields = {};
  for (const [name, section] of Object.entries(sections)) {
    fields[name] = {};
    for (const element of $$("input, select", form(section))) {
      if (element.type !== "radio") fields[name][element.name] = element.value;
      else if (element.checked) fields[name][element.name] = element.value;
    }
  }
  return {calculator: shown(), separator, fields, site: $("#r-site").value, engineer: $("#r-engineer").value};
}

function save() {
  if (!ready) return;
  try {
    localStorage.setItem(STORAGE_KEY, JSON.stringify(snapshot()));
  } catch {
    // no storage (private mode, a file opened somewhere without it): nothing is kept
  }
}

// Sets the control `name` of `section` to `value` when the control takes
// it: a radio group or a list only one of its items, a field a text of at most
// 1000 characters. Gives whether it was taken. Values are set as text, never
// as markup.
function setControl(section, name, value) {
  if (typeof value !== "string" || value.length > 1000) return false;
  const radios = $$(`input[type=radio][name="${CSS.escape(name)}"]`, form(section));
  if (radios.length) {
    const radio = radios.find((r) => r.value === value);
    if (!radio) return false;
    radio.checked = true;
    return true;
  }
  const control = $(`[name="${CSS.escape(name)}"]`, form(section));
  if (!control) return false;
  if (control.tagName === "SELECT") {
    if (![...control.options].some((o) => o.value === value)) return false;
    control.value = value;
    return true;
  }
  if (control.maxLength > 0 && value.length > control.maxLength) return false;
  control.value = value;
  return true;
}

function restoreSaved() {
  let saved;
  try {
    saved = JSON.parse(localStorage.getItem(STORAGE_KEY) ?? "null");
  } catch {
    saved = null;
  }
  if (!saved || typeof saved !== "object") return;
  if (saved.separator === "," || saved.separator === ".") setSeparator(saved.separator);
  for (const [name, section] of Object.entries(sections)) {
    const fields = saved.fields?.[name];
    if (fields && typeof fields === "object") for (const [key, value] of Object.entries(fields)) setControl(section, key, value);
    showChosenFields(section);
  }
  for (const id of ["site", "engineer"]) if (typeof saved[id] === "string") $(`[name="${id}"]`).value = saved[id].slice(0, 1000);
  if (isCalculator(saved.calculator)) show(saved.calculator);
}

// The address that shares the calculation shown: its calculator, the
// separator and its inputs, in the fragment (never sent to a server).
function shareAddress() {
  const name = shown();
  const params = new URLSearchParams({calc: name, sep: separator});
  for (const [key, value] of Object.entries(snapshot().fields[name])) params.set(key, value);
  const url = new URL(location.href);
  url.hash = params.toString();
  return url.href;
}

// Applies a shared address's fragment; gives whether it named a calculation.
// Whatever it holds that the page does not know is ignored, with a note.
function applyFragment() {
  const fragment = location.hash.slice(1);
  if (!fragment) return false;
  const params = new URLSearchParams(fragment);
  const name = params.get("calc");
  const ignored = [];
  if (!isCalculator(name)) {
    notice("Adresa ne sadrži proračun ovog kalkulatora; zanemarena je.");
    forgetFragment();
    return false;
  }
  const sep = params.get("sep");
  if (sep === "," || sep === ".") setSeparator(sep);
  else if (sep !== null) ignored.push("sep");
  show(name);
  for (const [key, value] of params) {
    if (key === "calc" || key === "sep") continue;
    if (!setControl(sections[name], key, value)) ignored.push(key);
  }
  showChosenFields(sections[name]);
  inputsChanged(name);
  // Named by their labels, unknown ones counted: the address's own words are never shown.
  const known = [...new Set(ignored.map((key) => labelFor(sections[name], key) || (key === "sep" ? "Decimalni separator" : "")))]
    .filter(Boolean);
  const unknown = ignored.length - ignored.filter((key) => labelFor(sections[name], key) || key === "sep").length;
  const parts = [...known, ...(unknown ? [`nepoznatih podataka: ${unknown}`] : [])];
  notice("Prikazan je proračun iz podeljene adrese" +
         (parts.length ? `; deo adrese nije prepoznat i zanemaren je (${parts.join("; ")}).` : "."));
  // Applied once: a reload keeps what is typed after it.
  forgetFragment();
  return true;
}

function forgetFragment() {
  if (location.hash) history.replaceState(null, "", location.pathname + location.search);
}

function notice(text, failure = false) {
  const box = $("#notice");
  box.textContent = text;
  box.classList.toggle("failure-notice", failure);
  box.hidden = !text;
}

async function share(name) {
  const url = shareAddress();
  history.replaceState(null, "", url);
  const section = sections[name];
  if (navigator.share) {
    try {
      await navigator.share({title: "ZEMITRON KALKULATOR", url});
      return;
    } catch (error) {
      if (error?.name === "AbortError") return;  // the user closed the share sheet
    }
  }
  const local = location.protocol === "file:" ? " Stranica je otvorena sa diska: adresa radi samo na ovom računaru." : "";
  try {
    await navigator.clipboard.writeText(url);
    say(section, "Adresa proračuna je kopirana: pošaljite je kolegi." + local);
  } catch {
    say(section, `Adresa proračuna (kopirajte je): ${url}${local}`);
  }
}

// ---- wiring ------------------------------------------------------------------------------------

let ready = false;

for (const [name, section] of Object.entries(sections)) {
  form(section).addEventListener("submit", (event) => {
    event.preventDefault();
    run(name);
  });
  form(section).addEventListener("input", () => inputsChanged(name));
  form(section).addEventListener("change", (event) => {
    showChosenFields(section);
    inputsChanged(name);
  });
  $(".print", section).addEventListener("click", () => print(name));
  $(".share", section).addEventListener("click", () => share(name));
}
for (const radio of $$('input[name="calculator"]')) radio.addEventListener("change", () => show(radio.value));
for (const radio of $$('input[name="separator"]')) radio.addEventListener("change", () => setSeparator(radio.value));
for (const input of $$(".recordInfo input")) input.addEventListener("input", save);
window.addEventListener("beforeprint", () => fillRecord(shown()));
window.addEventListener("hashchange", () => {
  if (applyFragment() && core) run(shown(), {scroll: false});
});
// Back and forward may bring the page back as it was left: the calculator
// shown follows its switch.
window.addEventListener("pageshow", () => {
  const chosen = $('input[name="calculator"]:checked')?.value;
  if (chosen && chosen !== shown()) show(chosen);
});

// Defaults with a decimal part are written with the separator in use.
for (const input of $$("input[data-default]")) input.value = input.dataset.default.replace(",", separator);
setSeparator(separator);
restoreSaved();
const shared = applyFragment();
for (const section of Object.values(sections)) warnRanges(section);
ready = true;
save();

function coreArrived({calculate, loadError}) {
  if (loadError || typeof calculate !== "function") {
    notice("Ovaj pregledač ne može da pokrene proračun: potreban je WebAssembly sa obradom izuzetaka " +
           "(Chrome ili Edge 95 i noviji, Firefox 100 i noviji, Safari 15.2 i noviji). Uneti podaci su sačuvani.", true);
    for (const caption of $$(".calculate .caption")) caption.textContent = "Izračunaj";
    return;
  }
  core = {calculate};
  for (const button of $$(".calculate")) {
    $(".caption", button).textContent = "Izračunaj";
    button.disabled = false;
  }
  if (shared) run(shown(), {scroll: false});
  performance.mark("zk-ready");
  document.documentElement.dataset.ready = "true";
}

if (globalThis.zkCore) coreArrived(globalThis.zkCore);
else globalThis.addEventListener("zk-core", () => coreArrived(globalThis.zkCore), {once: true});
