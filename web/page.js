// The page: the calculators' fields as the window has them, the core's
// calculate() for every figure, and what a tool on a phone needs around it:
// a failure that names its field and says what to do, results that always
// belong to the inputs shown, input kept across reloads, a calculation shared
// by its address, a printed record.
//
// The core arrives on its own (it compiles while the page is read): the
// page is built with it as zkCoreLoaded, a promise settled once the core is
// loaded as globalThis.zkCore; until then "Izračunaj" is disabled and says so.

const $ = (selector, root = document) => root.querySelector(selector);
const $$ = (selector, root = document) => [...root.querySelectorAll(selector)];

const VERSION = "@ZK_VERSION@";
const STORAGE_KEY = "zemitron-kalkulator";
const sections = Object.fromEntries($$("section.calculator").map((s) => [s.id, s]));
// A calculator named by a text from outside (storage, an address): only the page's own.
const isCalculator = (name) => typeof name === "string" && Object.hasOwn(sections, name);
const announcer = $("#announcer");

let core = null;  // {calculate} once loaded
// The decimal separator of each language (web/decimal_separators.json).
const SEPARATORS = JSON.parse($("#separators").textContent);
// What the last visit kept (input, separator, calculator shown), or null.
const saved = readSaved();
// The separator kept, else the browser language's.
let separator = saved?.separator === "," || saved?.separator === "." ? saved.separator : separatorOfLanguage();
// Per calculator: the last result and whether it still belongs to the inputs shown.
const state = Object.fromEntries(Object.keys(sections).map((name) => [name, {result: null, current: false}]));

// ---- number text ------------------------------------------------------------------------------

// The decimal separator of `language` (by default the browser's first), by
// the window's rule (its one ASCII character, else the full stop), as the
// table the page is built with says: asking the browser for its number
// formats takes 15 to 30 ms the first time in a tab.
//   "sr-Latn-RS" -> ","   "en-US" -> "."   "de-CH" -> "."   "ar-MA" -> ","   "xx" -> "."
function separatorOfLanguage(language = navigator.languages?.[0] ?? navigator.language ?? "") {
  const [first = "", ...rest] = String(language).split(/[-_]/);
  const lang = first.toLowerCase();
  const script = rest.find((p) => /^[A-Za-z]{4}$/.test(p));
  const region = rest.find((p) => /^([A-Za-z]{2}|[0-9]{3})$/.test(p))?.toUpperCase();
  const withScript = script && `${lang}-${script[0].toUpperCase()}${script.slice(1).toLowerCase()}`;
  for (const tag of [withScript, region && `${lang}-${region}`]) {
    if (tag && Object.hasOwn(SEPARATORS.tags, tag)) return SEPARATORS.tags[tag];
  }
  return SEPARATORS.comma.includes(lang) ? "," : ".";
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

// A text that reads as a number whose thousands are grouped by the separator
// that is not `sep` (and whose decimals, if any, follow `sep`), written
// without the groups; null for any other text.
//   withoutGroups("1.000", ",") == "1000";  withoutGroups("12.500,5", ",") == "12500,5"
//   withoutGroups("1,000", ".") == "1000";  withoutGroups("1.5", ",") == null
function withoutGroups(text, sep) {
  const group = sep === "," ? "\\." : ",";
  const decimal = sep === "," ? "," : "\\.";
  const match = new RegExp(`^ *([+-]?)([0-9]{1,3}(?:${group}[0-9]{3})+)(${decimal}[0-9]+)? *$`).exec(text);
  return match ? match[1] + match[2].replace(/[.,]/g, "") + (match[3] ?? "") : null;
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
  const r = {mode: section.dataset.mode, separator, ...valuesOf(form(section), true)};
  const plant = $(".plant", section);
  if (plant) r.segments = plantValues(plant).map(({parts, ...segment}) => ({...segment, parts: parts.map(({shape, ...part}) => part)}));
  return r;
}

// The values of the controls under `root` by name (a radio group by its
// chosen item), but those of the plant's segments; without the page's own
// choices and the fields they hide when `sent`.
function valuesOf(root, sent) {
  const values = {};
  for (const element of $$("input, select", root)) {
    if (element.closest(".plant") && !root.matches?.("[data-segment], [data-part]")) continue;
    if (element.closest("[data-part]") && root.matches?.("[data-segment]")) continue;
    if (sent && (element.hasAttribute("data-page-only") || element.closest(".field[hidden]"))) continue;
    const name = element.hasAttribute("data-shape") ? "shape" : element.name;
    // An input that may be left out (the CT check's own target logs) is, when empty.
    const input = inputOf(element.closest("section")?.dataset.mode, name);
    if (sent && element.value === "" && input && input.default === null && !input.required && !input.group) continue;
    if (element.type !== "radio") values[name] = element.value;
    else if (element.checked) values[name] = element.value;
  }
  return values;
}

// ---- the CT check's plant: segments in series, each of tanks and pipes --------------------------

// Each segment's values and its parts' (with the kind of each part as
// "shape"), in order; the request leaves the shape and the hidden fields out.
function plantValues(plant, sent = true) {
  return $$("[data-segment]", plant).map((segment) => ({
    ...valuesOf(segment, sent),
    parts: $$("[data-part]", segment).map((part) => valuesOf(part, sent)),
  }));
}

// The defaults of the fields under `root`, written with the separator in use.
function writeDefaults(root) {
  for (const input of $$("input[data-default]", root)) input.value = input.dataset.default.replace(",", separator);
}

// A copy of a template whose ids, labels and radio names hold "{s}" and
// "{q}" for the places of its segment and part: remembered, so that they are
// written again whenever the plant changes (renumber).
function fromTemplate(section, which) {
  const copy = $(`template[id$="-${which}-template"]`, section).content.firstElementChild.cloneNode(true);
  for (const element of [copy, ...copy.querySelectorAll("*")]) {
    for (const attribute of ["id", "for", "aria-describedby", "name"]) {
      const value = element.getAttribute(attribute);
      if (value?.includes("{s}")) element.dataset[`t${attribute.replace("-", "")}`] = value;
    }
  }
  writeDefaults(copy);
  return copy;
}

function renumber(section) {
  const prefix = $(".plant", section).id.replace(/-plant$/, "");
  const segments = $$("[data-segment]", section);
  segments.forEach((segment, i) => {
    $(".number", segment).textContent = String(i + 1);
    const parts = $$("[data-part]", segment);
    parts.forEach((part, j) => {
      $(".number", part).textContent = String(j + 1);
      $(".remove-part", part).disabled = parts.length === 1;
    });
    for (const element of [segment, ...segment.querySelectorAll("*")]) {
      const part = element.closest("[data-part]");
      const place = (text) => text.replaceAll("{s}", `${prefix}-s${i + 1}`)
        .replaceAll("{q}", part ? `p${parts.indexOf(part) + 1}` : "");
      for (const attribute of ["id", "for", "aria-describedby", "name"]) {
        const kept = element.dataset[`t${attribute.replace("-", "")}`];
        if (!kept) continue;
        // A description added since (a warning, a failure) stays.
        const extra = attribute === "aria-describedby"
          ? (element.getAttribute(attribute) ?? "").split(" ").filter((d) => d && !d.includes("-sub")) : [];
        element.setAttribute(attribute, [place(kept), ...extra].join(" ").trim());
      }
    }
    $(".remove-segment", segment).disabled = segments.length === 1;
  });
}

// A part of `segment` with `values` (a shape, a volume or a pipe's length and
// diameter, a baffling), or the template's own. The plant is numbered anew
// at once (a copy's choices are one group with the next copy's until then);
// the fields its choices show, unless `settle` is false (a plant being built,
// shown once at the end).
function addPart(section, segment, values = {}, settle = true) {
  const part = fromTemplate(section, "part");
  $(".parts", segment).append(part);
  setValues(part, values);
  renumber(section);
  if (settle) showChosenFields(section);
  return part;
}

// A segment with `values` (and its parts), or, with none, the previous
// segment's measurements and one tank; `settle` as for addPart.
function addSegment(section, values = null, settle = true) {
  const plant = $(".plant", section);
  const segment = fromTemplate(section, "segment");
  const before = $$("[data-segment]", plant).at(-1);
  plant.append(segment);
  if (values) setValues(segment, values);
  else if (before) setValues(segment, valuesOf(before, false));
  const parts = Array.isArray(values?.parts) && values.parts.length ? values.parts : [{}];
  for (const part of parts) addPart(section, segment, part, false);
  if (settle) showChosenFields(section);
  return segment;
}

// Sets the controls under `root` that `values` names; a part's kind first,
// so that a pipe's fields are there for its values.
function setValues(root, values) {
  if (!values || typeof values !== "object") return;
  const {parts, ...own} = values;
  if (typeof own.shape === "string") {
    const radio = $$("input[data-shape]", root).find((r) => r.value === own.shape);
    if (radio) radio.checked = true;
  }
  for (const [name, value] of Object.entries(own)) {
    if (name === "shape" || typeof value !== "string" || value.length > 1000) continue;
    const control = $$(`[name="${CSS.escape(name)}"]`, root).find((c) => c.closest("[data-part]") === root.closest("[data-part]") ||
                                                                        root.matches("[data-part]"));
    if (!control) continue;
    if (control.tagName === "SELECT" && ![...control.options].some((o) => o.value === value)) continue;
    control.value = value;
  }
}

// The plant of `section` anew: `segments` as saved or shared, or one
// segment of one tank.
function buildPlant(section, segments) {
  const plant = $(".plant", section);
  if (!plant) return;
  plant.replaceChildren();
  const list = Array.isArray(segments) && segments.length ? segments.slice(0, 20) : [null];
  for (const segment of list) addSegment(section, segment && typeof segment === "object" ? segment : {}, false);
  if (!Array.isArray(segments) || !segments.length) {
    writeDefaults(plant);
  }
  showChosenFields(section);
}

// The element that stands for an input named by the core: its field, or the
// group of its choices.
// A failure of the CT check names its segment and part (from 1): the field
// is looked for there.
function controlFor(section, field, place = null) {
  let scope = form(section);
  if (place?.segment) scope = $$("[data-segment]", scope)[place.segment - 1] ?? scope;
  if (place?.part) scope = $$("[data-part]", scope)[place.part - 1] ?? scope;
  return $(`fieldset[data-name="${CSS.escape(field)}"]`, scope) ?? $(`[name="${CSS.escape(field)}"]`, scope);
}

function labelFor(section, field, place = null) {
  const control = controlFor(section, field, place);
  if (!control) return "";
  return control.tagName === "FIELDSET" ? $("legend", control).textContent.trim() : labelOf(control);
}

const shown = () => Object.keys(sections).find((name) => !sections[name].hidden);

// ---- failures in words a user acts on ---------------------------------------------------------

// What to do, in Serbian, for a failure the core reports (kind, message,
// field) in `section`; `result` holds what was produced before it.
function advice(section, error, result) {
  const field = error.field ?? "";
  const label = labelFor(section, field, error);
  const where = error.segment ? ` (segment ${error.segment}${error.part ? `, deo ${error.part}` : ""})` : "";
  const several = $$("[data-segment]", section).length > 1 || $$("[data-part]", section).length > 1;
  const say = (text) => (label ? `${label}${several ? where : ""}: ${text}` : text);
  // The field's own default as the example, written with the separator.
  const typical = (controlFor(section, field, error)?.getAttribute?.("data-default") ??
                   controlFor(section, field, error)?.getAttribute?.("value") ?? "0,5").replace(",", separator);
  const example = `na primer ${typical}${typical.includes(separator) ? "" : ` ili 0${separator}5`}`;
  switch (error.kind) {
    case "EConvertError": {
      if (field === "capacity") return say("upišite broj do tri znaka, na primer 65.");
      const other = separator === "," ? "." : ",";
      const typed = controlFor(section, field, error)?.value ?? "";
      // Thousands grouped by the other separator ("1.000", "12.500,5" under the
      // comma): the number itself, without them, never another number.
      const grouped = withoutGroups(typed, separator);
      if (grouped !== null) return say(`brojevi se pišu bez razdvajanja hiljada: upišite ${grouped}.`);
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
      const control = controlFor(section, field, error);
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
  $(".technical-message", box).textContent = `${error.kind}: ${withClosingFullStop(error.message)}`;
  box.hidden = false;
  const control = error.field ? controlFor(section, error.field, error) : null;
  // The message stands right under its field, where the eye goes.
  (control?.tagName === "FIELDSET" ? control : control?.closest(".field") ?? $(".actions", section)).after(box);
  if (control) {
    const target = control.tagName === "FIELDSET" ? $("input:checked", control) ?? $("input", control) : control;
    focusFailure(control, target, text);
    target.scrollIntoView({block: "center"});
  } else {
    announce(text.textContent);
    box.scrollIntoView({block: "nearest"});
  }
}

function clearFailure(section) {
  const box = $(".failure", section);
  box.hidden = true;
  $(".actions", section).after(box);
  for (const control of $$("[aria-invalid]", section)) {
    control.removeAttribute("aria-invalid");
    describeFailure(control);
  }
}

// A short message under the buttons, also announced.
function say(section, text) {
  const message = $(".message", section);
  message.textContent = text;
  message.hidden = !text;
  if (text) announce(text);
}

// ---- what a screen reader hears ----------------------------------------------------------------

// One polite announcement, read whole. What is announced in one go (an
// edit that clears the results and adds a segment) is said as one text. A
// screen reader drops a text that repeats the one it was given last, taking
// it for the same event told twice; every other announcement therefore ends
// in a no-break space, which is not heard, and a calculation repeated is
// heard again.
let pendingAnnouncement = null;
let announcements = 0;

function announce(text) {
  if (pendingAnnouncement === null) {
    pendingAnnouncement = [];
    queueMicrotask(() => {
      const said = pendingAnnouncement.filter(Boolean).join(" ");
      pendingAnnouncement = null;
      if (said) announcements++;
      announcer.textContent = said && announcements % 2 === 0 ? said + "\u00a0" : said;
    });
  }
  pendingAnnouncement.push(text);
}

// Each result as one sentence in the flow of the page, where browse mode and
// say-all read it: "label: value unit" ("Kontaktno vreme T10: 12,5 min"), a
// value in words without the unit ("Ciljna inaktivacija Giardia: ne traži
// se"), a result not calculated as such, under its label as shown.
function writeResultTexts(section) {
  for (const row of $$(".result", section)) {
    const label = $("span", row).textContent;
    const value = $("output", row).value;
    const unit = row.dataset.unit ?? "";
    const name = unit && label.endsWith(` (${unit})`) ? label.slice(0, -unit.length - 3) : label;
    const withheld = $("output", row).hasAttribute("data-withheld");
    $(".result-text", row).textContent = withheld ? `${name}: nije prikazano, ulazna vrednost je izvan smislenog opsega`
      : value === "—" ? `${label}: nije izračunato`
      : unit && /^[-+]?[0-9]/.test(value) ? `${name}: ${value} ${unit}` : `${name}: ${value}`;
  }
}

// A failure at `control` (a field, or a group of choices whose `target` is
// its chosen item): the message is announced, once, however the calculation
// was started; the field is marked invalid, focused, and its text selected,
// so that what is typed replaces it.
function focusFailure(control, target, text) {
  control.setAttribute("aria-invalid", "true");
  announce(text.textContent);
  target.focus();
  if (target.tagName === "INPUT" && target.type !== "radio") target.select();
  describeFailure(control);
}

// A field is described by its failure (through a hidden copy of the message
// beside it), so that the message is read with the field when the focus
// comes back to it. The description of the field that has the focus is
// never changed: a screen reader reads a changed description on its own,
// the message a second time, or, once the value is corrected, the field's
// sub-label ("srednja dnevna") out of context. It follows the failure once
// the focus leaves the field (`leaving`).
const failureCopies = new WeakMap();
let failureCopyCount = 0;

function describeFailure(control, leaving = false) {
  if (!leaving && control.contains(document.activeElement)) return;
  const section = control.closest("section.calculator");
  const message = control.getAttribute("aria-invalid") === "true" ? $(".failure-text", section).textContent : "";
  let copy = failureCopies.get(control);
  if (message && !copy) {
    copy = document.createElement("span");
    copy.hidden = true;
    copy.id = `${section.id}-failure-${++failureCopyCount}`;
    (control.tagName === "FIELDSET" ? control : control.parentElement).append(copy);
    failureCopies.set(control, copy);
  }
  const described = (control.getAttribute("aria-describedby") ?? "").split(" ").filter((d) => d && d !== copy?.id);
  if (message) {
    copy.textContent = message;
    described.push(copy.id);
  } else if (copy) {
    copy.remove();
    failureCopies.delete(control);
  }
  if (described.length) control.setAttribute("aria-describedby", described.join(" "));
  else control.removeAttribute("aria-describedby");
}

// The calculator chosen by the user: said, with how to calculate; the
// focus stays on the choice.
function announceCalculator(name) {
  const caption = $(`input[name="calculator"][value="${name}"]`)?.parentElement.textContent.trim();
  announce(`Kalkulator ${caption} izabran; polja su ispod, Enter u polju računa.`);
}

// ---- calculating ------------------------------------------------------------------------------

const shownValue = (value) => (value === true ? "da" : value === false ? "ne" : value);

// The figures of `result` in their rows: a figure that is not there (a
// target not required) in the words its description gives; after a
// calculation, the rows of figures the plant has not (the CT of one segment
// in a plant of several) are left out; then each segment's figures and the
// notes. Without a result every row shows "—".
function showOutputs(section, result) {
  const several = $$("[data-segment]", section).length > 1 || $$("[data-part]", section).length > 1;
  for (const output of outputs(section)) {
    const row = output.closest(".result");
    const label = $("span", row);
    if (label.dataset.several) {
      label.dataset.one ??= label.textContent;
      label.textContent = several ? label.dataset.several : label.dataset.one;
    }
    const key = output.dataset.key;
    const has = result && Object.hasOwn(result, key);
    output.value = !result || !has ? "—" : result[key] === null ? output.dataset.none ?? "—" : shownValue(result[key]);
    delete output.dataset.withheld;
    row.hidden = Boolean(result && !result.error && !has);
  }
  const mode = describe(section.dataset.mode);
  const segments = $(".segment-results", section);
  if (segments) {
    segments.replaceChildren();
    const list = result && !result.error && Array.isArray(result.segments) ? result.segments : [];
    const kinds = Object.fromEntries(mode.inputs.find((i) => i.option === "disinfectant").choices.map((c) => [c.word, c.label]));
    const chosen = plantValues($(".plant", section));
    list.forEach((figures, i) => {
      const table = document.createElement("table");
      const caption = table.createCaption();
      caption.textContent = `Segment ${i + 1} (${kinds[chosen[i]?.disinfectant] ?? ""})`;
      for (const o of mode.segmentOutputs) {
        const row = table.insertRow();
        const head = document.createElement("th");
        head.scope = "row";
        head.textContent = o.label;
        const cell = row.insertCell();
        const value = figures[o.key];
        cell.textContent = value === null || value === undefined ? o.noneText : value + (o.unit ? ` ${o.unit}` : "");
        row.prepend(head);
      }
      segments.append(table);
    });
    segments.hidden = !list.length;
  }
  const notes = $(".notes", section);
  if (notes) {
    const list = result && !result.error && Array.isArray(result.notes) ? result.notes : [];
    notes.replaceChildren(...list.map((note) => {
      const item = document.createElement("li");
      item.textContent = note.text;
      return item;
    }));
    notes.hidden = !list.length;
  }
  writeResultTexts(section);
}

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
  showOutputs(section, result);
  state[name] = {result, current: true};
  $(".stale", section).hidden = true;
  warnRanges(section, result);
  say(section, "");
  clearFailure(section);
  if (result.error) {
    showFailure(section, result.error, result);
  } else {
    const main = $$(".result.main", section).filter((r) => !r.hidden);
    const warning = $(".warning", section);
    announce([...main.map((r) => $(".result-text", r).textContent),
              ...(warning.hidden ? [] : [warning.textContent])].join(", "));
    if (scroll) main[0]?.scrollIntoView({block: "nearest"});
  }
  save();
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
  // No decision (a class, pairs of pumps, a verdict) stands beside an input
  // no water has: its figure says "—" and the warning says why.
  const decisions = result && !result.error ? outputs(section).filter((o) => o.hasAttribute("data-decision")) : [];
  const withheld = outside.length ? decisions.filter((o) => o.value !== "—" || o.hasAttribute("data-withheld")) : [];
  for (const output of withheld) {
    output.value = "—";
    output.dataset.withheld = "";
  }
  if (withheld.length) writeResultTexts(section);
  const summary = $(".warning", section);
  summary.textContent = result && outside.length
    ? `Upozorenje: vrednost izvan smislenog opsega (${outside.join("; ")}) daje rezultate bez fizičkog smisla` +
      (withheld.length ? "; odluke nisu prikazane." : ".") : "";
  summary.hidden = !summary.textContent;
}

// An input of `name` changed: its results no longer belong to the inputs
// shown, and are cleared.
function inputsChanged(name) {
  const section = sections[name];
  const had = state[name].result && !state[name].result.error;
  // Nothing said before stays to be found; results cleared are said once
  // (of the calculator shown), and the address no longer holds what is shown.
  if (had && name === shown()) announce("Rezultati su obrisani: ulazni podaci su promenjeni.");
  else if (state[name].result) announce("");
  forgetFragment();
  state[name] = {result: null, current: false};
  showOutputs(section, null);
  warnRanges(section);
  // Said once there were results, until the next calculation.
  if (had) $(".stale", section).hidden = false;
  clearFailure(section);
  say(section, "");
  save();
}

// ---- one value where calculators mean the same ------------------------------------------------
//
// The residual and the demand of the four calculators that dose, the
// average daily flow (and its unit) of the generator and its operation, the
// peak hourly flow of the dosing system, its range and the CT check: one
// value each, whichever calculator it is typed in (data-shared, from the
// descriptions). A change clears the results of every calculator it enters.

function sharedValue(container) {
  if (container.tagName === "FIELDSET") return $("input:checked", container)?.value ?? "";
  return $("input, select", container).value;
}

function setShared(container, value) {
  if (container.tagName === "FIELDSET") {
    for (const radio of $$("input", container)) radio.checked = radio.value === value;
  } else {
    $("input, select", container).value = value;
  }
}

// The value of `container` into every other input that means the same;
// each calculator that took it anew has no results for it.
function shareValue(container) {
  const value = sharedValue(container);
  for (const other of $$(`[data-shared="${CSS.escape(container.dataset.shared)}"]`)) {
    if (other === container || sharedValue(other) === value) continue;
    setShared(other, value);
    const section = other.closest("section.calculator");
    showChosenFields(section);
    inputsChanged(section.id);
  }
}

// After values came from storage or an address, one per meaning: those of
// `first` (the calculator shown) where it has them.
function harmonize(first) {
  const done = new Set();
  const order = [sections[first], ...Object.values(sections).filter((s) => s !== sections[first])].filter(Boolean);
  for (const section of order) {
    for (const container of $$("[data-shared]", section)) {
      if (done.has(container.dataset.shared)) continue;
      done.add(container.dataset.shared);
      for (const other of $$(`[data-shared="${CSS.escape(container.dataset.shared)}"]`)) {
        if (other !== container) setShared(other, sharedValue(container));
      }
    }
  }
}

// ---- switching ---------------------------------------------------------------------------------

function show(name) {
  if (!isCalculator(name)) return;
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
      for (const note of $$(".notes li, .segment-results td", section)) {
        note.textContent = note.textContent.replace(new RegExp(`(?<=[0-9])${escapeRegExp(separator)}(?=[0-9])`, "g"), sep);
      }
    }
    separator = sep;
    for (const section of Object.values(sections)) writeResultTexts(section);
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
  for (const part of $$("[data-part]", form(section))) {
    const shape = $("input[data-shape]:checked", part)?.value;
    for (const field of $$("[data-group]", part)) field.hidden = shape !== field.dataset.group;
  }
}

// ---- the printed record ------------------------------------------------------------------------

function escape(text) {
  return String(text).replace(/[&<>"]/g, (c) => ({"&": "&amp;", "<": "&lt;", ">": "&gt;", '"': "&quot;"})[c]);
}

// The inputs of `section` as the record lists them: label with its unit or
// kind, and value; a flow with the unit chosen for it, a field left empty
// as "—". The plant's fields are listed under their segment and part.
function inputRows(section, root = form(section)) {
  const rows = [];
  const chosen = (name) => $(`fieldset[data-name="${CSS.escape(name)}"] input:checked`, section)?.parentElement
    .textContent.trim();
  const own = (field) => (root.matches("[data-part]") ? true
                          : root.matches("[data-segment]") ? !field.closest("[data-part]") : !field.closest(".plant"));
  for (const field of $$(".field", root)) {
    if (field.hidden || !own(field)) continue;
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

function recordTable(pairs) {
  return "<table>" + pairs.map(([k, v]) =>
    `<tr><th scope="row">${escape(k)}</th><td class="value">${escape(v)}</td></tr>`).join("") + "</table>";
}

// Date, version, object and designer, as every record begins.
function recordAbout() {
  const about = [["Datum i vreme", new Date().toLocaleString("sr-Latn-RS")], ["Verzija programa", VERSION]];
  for (const id of ["r-site", "r-engineer"]) {
    const input = $(`#${id}`);
    if (input.value.trim()) about.push([labelOf(input), input.value]);
  }
  return recordTable(about);
}

// The record of one calculator: every input (a plant's by segment and
// part), its results where they belong to those inputs, its notes and its
// basis; headings from level `h` down.
function recordOf(name, h = 2) {
  const section = sections[name];
  const {result, current} = state[name];
  const heading = (level, text) => `<h${Math.min(level, 6)}>${escape(text)}</h${Math.min(level, 6)}>`;
  let body = heading(h, "Ulazni podaci") + recordTable(inputRows(section));
  $$("[data-segment]", section).forEach((segment, i) => {
    body += heading(h + 1, `Segment ${i + 1}`) + recordTable(inputRows(section, segment));
    $$("[data-part]", segment).forEach((part, j) => {
      body += heading(h + 2, `Segment ${i + 1}, deo ${j + 1}`) + recordTable(inputRows(section, part));
    });
  });
  if (result && current) {
    const rows = $$(".result", section).filter((r) => !r.hidden);
    body += heading(h, "Rezultati") + recordTable(rows.map((r) => [$("span", r).textContent, $("output", r).value]));
    const segments = $(".segment-results", section);
    if (segments && !segments.hidden) body += segments.innerHTML;
    if (result.error) body += `<p><strong>${escape($(".failure-text", section).textContent)}</strong></p>`;
    const warning = $(".warning", section);
    if (!warning.hidden) body += `<p><strong>${escape(warning.textContent)}</strong></p>`;
  } else {
    body += "<p><strong>Rezultati nisu izračunati za ove ulazne podatke: izračunajte, pa štampajte.</strong></p>";
  }
  // What the calculation said about these results (as shown: written with
  // the separator in use), then what holds for every result of it: its
  // basis, its typical figures.
  const notes = [...(result && current ? $$(".notes li", section) : []), ...$$(".remark", section)]
    .map((note) => `<li>${escape(note.textContent)}</li>`).join("");
  if (notes) body += heading(h, "Napomene") + `<ul>${notes}</ul>`;
  return body;
}

function fillRecord(name) {
  $("#record").classList.remove("plant-record");
  $("#record").innerHTML = `<h1>ZEMITRON KALKULATOR – ${escape(sections[name].dataset.record)}</h1>${recordAbout()}` +
                           recordOf(name);
}

// One record of the whole plant: each calculator whose results belong to
// its inputs, whole; the others named as not calculated.
// The calculators whose results belong to their inputs.
const calculated = () => Object.keys(sections).filter((name) => state[name].current && !state[name].result?.error);

function fillPlantRecord() {
  const done = calculated();
  const others = Object.keys(sections).filter((name) => !done.includes(name));
  let body = `<h1>ZEMITRON KALKULATOR – izveštaj objekta</h1>${recordAbout()}`;
  for (const name of done) {
    body += `<section class="record-part"><h2>${escape($("h2", sections[name]).textContent)} – ` +
            `${escape(sections[name].dataset.record)}</h2>${recordOf(name, 3)}</section>`;
  }
  if (others.length) {
    body += "<h2>Nije izračunato</h2><ul>" +
            others.map((name) => `<li>${escape($("h2", sections[name]).textContent)}</li>`).join("") + "</ul>";
  }
  $("#record").classList.add("plant-record");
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
    fields[name] = valuesOf(form(section), false);
    const plant = $(".plant", section);
    if (plant) fields[name].segments = plantValues(plant, false);
  }
  return {calculator: shown(), separator, fields, site: $("#r-site").value, engineer: $("#r-engineer").value};
}

function save() {
  if (!ready) return;
  setUpAll();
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

function readSaved() {
  try {
    const kept = JSON.parse(localStorage.getItem(STORAGE_KEY) ?? "null");
    return kept && typeof kept === "object" ? kept : null;
  } catch {
    return null;
  }
}

// The record's fields and the calculator shown at the last visit (`saved`);
// each calculator's own fields are set up by setUp.
function restoreSaved(saved) {
  if (!saved) return;
  for (const id of ["site", "engineer"]) if (typeof saved[id] === "string") $(`[name="${id}"]`).value = saved[id].slice(0, 1000);
  if (isCalculator(saved.calculator)) show(saved.calculator);
}

// ---- setting up: the calculator shown first --------------------------------------------------
//
// Each calculator starts with its defaults (written with the separator in
// use), a plant of one tank, and what the last visit kept of its fields and
// plant. The one shown is set up before the page is ready; the others right
// after, or before anything a user does reaches them (a shared value, the
// switch, print, share, an address), whichever comes first.

const waiting = new Set(Object.values(sections));

function setUp(section) {
  if (!waiting.delete(section)) return;
  writeDefaults(section);
  const kept = saved?.fields?.[section.id];
  const fields = kept && typeof kept === "object" ? kept : null;
  if ($(".plant", section) && !Array.isArray(fields?.segments)) buildPlant(section, null);
  if (fields) {
    for (const [key, value] of Object.entries(fields)) if (key !== "segments") setControl(section, key, value);
    if (Array.isArray(fields.segments)) buildPlant(section, fields.segments);
  }
  showChosenFields(section);
  writeResultTexts(section);
}

// Every calculator set up; values that mean the same, one per meaning: the
// shown calculator's where it has them.
function setUpAll() {
  if (!waiting.size) return;
  const late = [...waiting];
  for (const section of late) setUp(section);
  harmonize(shown());
  for (const section of late) warnRanges(section);
}

// The address that shares the calculation shown: its calculator, the
// separator and its inputs, in the fragment (never sent to a server).
function shareAddress() {
  const name = shown();
  const params = new URLSearchParams({calc: name, sep: separator});
  for (const [key, value] of Object.entries(snapshot().fields[name])) {
    params.set(key, typeof value === "string" ? value : JSON.stringify(value));
  }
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
  // Numbers written with the other separator are written anew with the
  // user's; the user's own choice stays as it was.
  const sep = params.get("sep");
  const from = sep === "," || sep === "." ? sep : separator;
  if (sep !== null && sep !== "," && sep !== ".") ignored.push("sep");
  const rewrite = (value) => (typeof value === "string" ? withSeparator(value, from, separator)
    : Array.isArray(value) ? value.map(rewrite)
    : value && typeof value === "object" ? Object.fromEntries(Object.entries(value).map(([k, v]) => [k, rewrite(v)]))
    : value);
  // Values of one calculator: its own fields, and a plant's segments.
  const apply = (section, key, value) => {
    if (key === "segments" && $(".plant", section)) {
      let segments = null;
      try {
        segments = typeof value === "string" ? JSON.parse(value) : value;
      } catch {
        segments = null;
      }
      if (!Array.isArray(segments)) return false;
      buildPlant(section, rewrite(segments));
      return true;
    }
    return setControl(section, key, rewrite(value));
  };
  show(name);
  const touched = new Set([name]);
  for (const [key, value] of params) {
    if (key === "calc" || key === "sep") continue;
    if (key === "plant") {
      // The whole plant: every calculator's inputs.
      let plant = null;
      try {
        plant = JSON.parse(value);
      } catch {
        plant = null;
      }
      if (!plant || typeof plant !== "object") {
        ignored.push(key);
        continue;
      }
      for (const [other, fields] of Object.entries(plant)) {
        if (!isCalculator(other) || !fields || typeof fields !== "object") {
          ignored.push(key);
          continue;
        }
        touched.add(other);
        for (const [field, text] of Object.entries(fields)) if (!apply(sections[other], field, text)) ignored.push(field);
      }
      continue;
    }
    if (!apply(sections[name], key, value)) ignored.push(key);
  }
  for (const other of touched) {
    showChosenFields(sections[other]);
    inputsChanged(other);
  }
  harmonize(name);
  // Named by their labels, unknown ones counted: the address's own words are never shown.
  const known = [...new Set(ignored.map((key) => labelFor(sections[name], key) || (key === "sep" ? "Decimalni separator" : "")))]
    .filter(Boolean);
  const unknown = ignored.length - ignored.filter((key) => labelFor(sections[name], key) || key === "sep").length;
  const parts = [...known, ...(unknown ? [`nepoznatih podataka: ${unknown}`] : [])];
  const words = (s) => (s === "," ? "zarezom" : "tačkom");
  notice((params.has("plant") ? "Prikazan je objekat iz podeljene adrese" : "Prikazan je proračun iz podeljene adrese") +
         (from !== separator ? `; brojevi zapisani sa ${words(from)} prepisani su sa ${words(separator)}, ` +
                               "decimalnim separatorom koji ste izabrali" : "") +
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

// The address of the whole plant: every calculator's inputs.
function plantAddress() {
  const params = new URLSearchParams({calc: shown(), sep: separator, plant: JSON.stringify(snapshot().fields)});
  const url = new URL(location.href);
  url.hash = params.toString();
  return url.href;
}

async function sharePlant() {
  const url = plantAddress();
  history.replaceState(null, "", url);
  const local = location.protocol === "file:" ? " Stranica je otvorena sa diska: adresa radi samo na ovom računaru." : "";
  try {
    await navigator.clipboard.writeText(url);
    plantMessage("Adresa celog objekta je kopirana: pošaljite je kolegi." + local);
  } catch {
    plantMessage(`Adresa celog objekta (kopirajte je): ${url}${local}`);
  }
}

// What the whole plant's buttons say, shown beside them and announced.
function plantMessage(text) {
  const message = $("#plant-message");
  message.textContent = text;
  message.hidden = false;
  announce(text);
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
  form(section).addEventListener("input", (event) => {
    inputsChanged(name);
    const container = event.target.closest?.("[data-shared]");
    if (container) shareValue(container);
  });
  form(section).addEventListener("focusout", (event) => {
    const control = event.target.closest("fieldset[data-name]") ?? event.target;
    const failing = failureCopies.has(control) || control.getAttribute("aria-invalid") === "true";
    if (failing && !control.contains(event.relatedTarget)) describeFailure(control, true);
  });
  form(section).addEventListener("change", (event) => {
    // A part of another kind starts with that kind's baffling (a pipe: plug flow).
    if (event.target.hasAttribute("data-shape")) {
      const baffling = $("select[data-defaults]", event.target.closest("[data-part]"));
      if (baffling) baffling.value = JSON.parse(baffling.dataset.defaults)[event.target.value] ?? baffling.value;
    }
    showChosenFields(section);
    inputsChanged(name);
    const container = event.target.closest?.("[data-shared]");
    if (container) shareValue(container);
  });
  // The plant's segments and parts, added and removed.
  form(section).addEventListener("click", (event) => {
    const button = event.target.closest("button");
    if (!button || !$(".plant", section)) return;
    const segment = button.closest("[data-segment]");
    let focus = null;
    let said = "";
    if (button.matches(".add-segment")) {
      focus = addSegment(section);
      said = `Dodat je segment ${$$("[data-segment]", section).length}.`;
    } else if (button.matches(".add-part")) {
      focus = addPart(section, segment);
      said = `Dodat je deo ${$$("[data-part]", segment).length} segmenta ${$$("[data-segment]", section).indexOf(segment) + 1}.`;
    } else if (button.matches(".remove-part")) {
      const part = button.closest("[data-part]");
      focus = part.previousElementSibling ?? part.nextElementSibling;
      part.remove();
      renumber(section);
      said = "Deo je uklonjen.";
    } else if (button.matches(".remove-segment")) {
      focus = segment.previousElementSibling ?? segment.nextElementSibling;
      segment.remove();
      renumber(section);
      said = "Segment je uklonjen.";
    } else {
      return;
    }
    inputsChanged(name);
    say(section, said);
    $("input:not([type=radio]), select", focus ?? section)?.focus();
  });
  $(".print", section).addEventListener("click", () => print(name));
  $(".share", section).addEventListener("click", () => share(name));
}
for (const radio of $$('input[name="calculator"]')) {
  radio.addEventListener("change", () => {
    show(radio.value);
    announceCalculator(radio.value);
  });
}
for (const radio of $$('input[name="separator"]')) radio.addEventListener("change", () => setSeparator(radio.value));
for (const input of $$(".recordInfo input")) input.addEventListener("input", save);
// What is printed: the record asked for (one calculator's, or the whole
// plant's); printing from the browser's own menu, the calculator shown.
let plantPrinting = false;
window.addEventListener("beforeprint", () => {
  setUpAll();
  if (plantPrinting) fillPlantRecord();
  else fillRecord(shown());
});
window.addEventListener("afterprint", () => (plantPrinting = false));
$("#plant-print").addEventListener("click", () => {
  if (!calculated().length) {
    plantMessage("Izveštaj objekta sadrži samo izračunate rezultate: prvo izračunajte bar jedan kalkulator.");
    return;
  }
  $("#plant-message").hidden = true;
  plantPrinting = true;
  fillPlantRecord();
  window.print();
});
$("#plant-share").addEventListener("click", () => sharePlant());
window.addEventListener("hashchange", () => {
  setUpAll();
  if (applyFragment() && core) run(shown(), {scroll: false});
});
// Back and forward may bring the page back as it was left: the calculator
// shown follows its switch.
window.addEventListener("pageshow", () => {
  const chosen = $('input[name="calculator"]:checked')?.value;
  if (chosen && chosen !== shown()) show(chosen);
});

// Anything a user does may reach another calculator: all are set up first.
for (const type of ["pointerdown", "mousedown", "touchstart", "keydown", "focusin", "input", "change", "click", "submit",
                    "paste", "drop"]) {
  window.addEventListener(type, setUpAll, {capture: true});
}
setSeparator(separator);
restoreSaved(saved);
const sharedPlant = new URLSearchParams(location.hash.slice(1)).has("plant");
// An address may name the values of any calculator.
if (location.hash.length > 1) setUpAll();
else setUp(sections[shown()]);
const shared = applyFragment();
for (const section of Object.values(sections)) if (!waiting.has(section)) warnRanges(section);
ready = true;
// What an address brought is kept at once: the address no longer holds it.
if (shared) save();

// Once the page is ready: the other calculators. Nothing is kept here: what
// another tab keeps meanwhile is never overwritten with what this one read.
function settle() {
  setUpAll();
  document.documentElement.dataset.settled = "true";
}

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
  if (shared) {
    // A shared plant is calculated whole; a shared calculation, itself.
    const name = shown();
    for (const other of sharedPlant ? Object.keys(sections).filter((n) => n !== name) : []) run(other, {scroll: false});
    run(name, {scroll: false});
  }
  performance.mark("zk-ready");
  document.documentElement.dataset.ready = "true";
}

// The core, and then the other calculators: after the page is ready.
function arrived(loaded) {
  coreArrived(loaded);
  setTimeout(settle);
}
zkCoreLoaded.then(() => arrived(globalThis.zkCore), (error) => arrived({calculate: null, loadError: error}));
