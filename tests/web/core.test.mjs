// The WebAssembly core against the native zemitron-calc --batch: the same
// request gives the same result line, byte for byte.
//   ZK_CALC=build/cli/zemitron-calc ZK_WEB_CORE=build-web/zemitron-core.mjs node --test tests/web/
import {test} from "node:test";
import assert from "node:assert/strict";
import {spawnSync} from "node:child_process";
import {pathToFileURL} from "node:url";
import path from "node:path";

const calc = process.env.ZK_CALC;
const corePath = process.env.ZK_WEB_CORE;
if (!calc || !corePath) throw new Error("set ZK_CALC and ZK_WEB_CORE");
const {calculate, calculateLine} = await import(pathToFileURL(path.resolve(corePath)).href);

// The native program's answers to `requests`, one line each, with `separator`
// as its regional settings' separator.
function native(requests, separator) {
  const run = spawnSync(calc, ["--batch", "--separator", separator], {
    input: requests.map((r) => JSON.stringify(r)).join("\n") + "\n", encoding: "utf8", maxBuffer: 1 << 28,
    env: {...process.env, LC_ALL: "C.UTF-8"},
  });
  assert.equal(run.status, 0, run.stderr);
  const lines = run.stdout.split("\n");
  assert.equal(lines.pop(), "");
  assert.equal(lines.length, requests.length);
  return lines;
}

// A small seeded generator (mulberry32), so that a failure can be replayed.
function generator(seed) {
  let s = seed >>> 0;
  const next = () => {
    s = (s + 0x6d2b79f5) >>> 0;
    let t = s;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
  const pick = (list) => list[Math.floor(next() * list.length)];
  return {next, pick};
}

function randomNumberText({next, pick}) {
  const digits = (n) => Array.from({length: n}, () => pick("0123456789")).join("");
  switch (pick(["int", "int", "dec", "dec", "dec", "exp", "odd", "word", "long"])) {
    case "int": return digits(1 + Math.floor(next() * 4));
    case "dec": return digits(1 + Math.floor(next() * 4)) + pick([",", "."]) + digits(1 + Math.floor(next() * 5));
    case "exp": return digits(1 + Math.floor(next() * 3)) + pick(["e", "E"]) + pick(["", "-", "+"]) + digits(1 + Math.floor(next() * 4));
    case "odd": return pick(["", " ", " 1", "1 ", "-1", "+2", "0", "-0", "1,2,3", "1.2.3", ",5", "5,", "abc", "1e", "e5",
                             "NaN", "INF", "1e4932", "1e-4950", "0,0000001", "Protok vode", "\t3", "12\n"]);
    case "word": return pick(["Protok vode", "protok vode", "ništa", "Š", "'", "\"", "\\", "\u0000"]);
    default: return digits(20 + Math.floor(next() * 30)) + pick(["", ",5", ".25", "e-10"]);
  }
}

// Options of the other calculations, which a request may carry by mistake.
const ENGINEERING_OPTIONS = ["volume", "length", "diameter", "baffling", "temperature", "ph", "method", "peak-day", "hours",
                             "salt", "energy", "storage-days", "salt-days", "min-flow", "min-residual", "min-demand",
                             "turndown"];

// A request of ct, operation or range: plausible numbers written mostly with
// the separator the request names, so that results are common; values past
// the tables' and the day's ends, so that range failures are; and each
// usage error of these calculations (volume with length, a pipe without its
// other dimension, no lowest flow, unknown words, options of another
// calculation).
function randomEngineeringRequest(rand, mode) {
  const {next, pick} = rand;
  const rarely = (usual, odd) => (next() < 0.9 ? pick(usual) : pick(odd));
  const r = {mode};
  const separator = next() < 0.8 ? pick([",", "."]) : null;
  if (separator !== null) r.separator = next() < 0.97 ? separator : pick(["x", "", ",,"]);
  const written = separator ?? pick([",", "."]);
  const number = (low, high, decimals) =>
    next() < 0.9 ? (low + next() * (high - low)).toFixed(decimals).replace(".", written) : randomNumberText(rand);
  const units = ["l/s", "l/min", "m3/h", "m3/dan", "0", "1", "2", "3", "none"];
  if (next() < 0.6) r.flow = number(0, 150, pick([0, 0, 1, 2]));
  if (next() < 0.4) r.unit = rarely(units.slice(0, 8), ["none", "4", "gal"]);
  if (mode === "ct" && next() < 0.35) {
    // A plant of segments, mostly whole, now and then not a plant at all.
    const part = () => {
      const p = next() < 0.6 ? {volume: number(0, 2000, 1)} : {length: number(0, 3000, 0), diameter: number(0, 1000, 0)};
      if (next() < 0.05) delete p[pick(Object.keys(p))];
      if (next() < 0.4) p.baffling = rarely(["poor", "plug", "average", number(0, 1.2, 2)], ["good", ""]);
      if (next() < 0.02) p[pick(["colour", "ph"])] = "1";
      return p;
    };
    const segment = () => {
      const s = {};
      if (next() < 0.4) s.disinfectant = rarely(["chlorine", "chloramine"], ["ozone", ""]);
      if (next() < 0.7) s.residual = number(0, 5, 2);
      if (next() < 0.5) s.temperature = number(-2, 55, 1);
      if (next() < 0.5) s.ph = number(5, 10.6, 1);
      const parts = next() < 0.03 ? 0 : 1 + Math.floor(next() * 3);
      s.parts = Array.from({length: parts}, part);
      if (next() < 0.02) s[pick(["volume", "colour"])] = "1";
      if (next() < 0.02) s.residual = pick([1, null, ["1"]]);
      return s;
    };
    r.segments = next() < 0.03 ? pick(["1", [], {}, [1], [[]]]) : Array.from({length: 1 + Math.floor(next() * 3)}, segment);
    if (next() < 0.5) r.target = rarely(["unfiltered", "conventional", "direct", "slow-sand", "diatomaceous", "groundwater"], ["river", ""]);
    if (next() < 0.2) r["giardia-logs"] = number(0, 11, pick([0, 1, 3]));
    if (next() < 0.2) r["virus-logs"] = number(0, 11, pick([0, 1]));
    if (next() < 0.5) r.method = rarely(["conservative", "interpolation", "regression"], ["best"]);
    if (next() < 0.03) r[pick(["ph", "volume", "residual"])] = "1";
  } else if (mode === "ct") {
    if (next() < 0.3) r.target = rarely(["unfiltered", "conventional", "direct", "slow-sand", "diatomaceous", "groundwater"], ["river"]);
    if (next() < 0.1) r.disinfectant = rarely(["chlorine", "chloramine"], ["ozone"]);
    const shape = next();
    if (shape < 0.45) {
      r.volume = number(0, 3000, 1);
    } else if (shape < 0.8) {
      r.length = number(0, 5000, 0);
      r.diameter = number(0, 1200, 0);
    } else if (shape < 0.85) {
      Object.assign(r, {volume: number(1, 100, 0), length: number(1, 100, 0), diameter: number(50, 500, 0)});
    } else if (shape < 0.89) {
      r.length = number(1, 100, 0);
    } else if (shape < 0.92) {
      r.diameter = number(50, 500, 0);
    }
    if (next() < 0.6) {
      r.baffling = rarely(["unbaffled", "poor", "average", "superior", "plug", number(0, 1.2, 2), number(0, 1, 1)],
                          ["good", "Poor", "", "0", "plug flow"]);
    }
    if (next() < 0.7) r.residual = number(0, 3.4, 2);
    if (next() < 0.6) r.temperature = number(-5, 35, 1);
    if (next() < 0.7) r.ph = number(5, 9.6, 1);
    if (next() < 0.7) r.method = rarely(["conservative", "interpolation", "regression"], ["best", "Regression", ""]);
    if (next() < 0.03) r[pick(["demand", "grade", "pump", "hours", "min-flow"])] = "1";
  } else {
    if (next() < 0.5) r.residual = number(0, 2, 2);
    if (next() < 0.5) r.demand = number(0, 3, 2);
    if (next() < 0.3) r.grade = rarely(["4 gr/l", "10 gr/l", "14 gr/l", "0", "1", "2"], ["3", "x"]);
    if (mode === "operation") {
      if (next() < 0.5) r["peak-day"] = number(0.9, 2, pick([1, 2]));
      if (next() < 0.7) r.hours = number(0, 26, pick([0, 1]));
      if (next() < 0.4) r.salt = number(-0.5, 5, 1);
      if (next() < 0.4) r.energy = number(-0.5, 7, 1);
      if (next() < 0.4) r["storage-days"] = number(-0.2, 3, pick([0, 1]));
      if (next() < 0.4) r["salt-days"] = number(1, 60, 0);
      if (next() < 0.03) r[pick(["pump", "volume", "ph", "min-flow", "turndown", "min-residual"])] = "1";
    } else {
      if (next() < 0.9) r["min-flow"] = number(0, 60, pick([0, 1]));
      if (next() < 0.4) r["min-residual"] = next() < 0.1 ? "" : number(-0.1, 2, 2);
      if (next() < 0.4) r["min-demand"] = next() < 0.1 ? "" : number(-0.1, 3, 2);
      if (next() < 0.7) r.turndown = next() < 0.5 ? number(0, 2, 1) : number(1, 20, 0);
      if (next() < 0.5) r.pump = rarely(["0", "1", "2", "3", "4", "5", "none"], ["6", "-1"]);
      if (next() < 0.3) r.capacity = pick([" 65", "20", "  5", "0", "1-", "7x"]);
      if (next() < 0.4) r.efficiency = number(0, 100, 0);
      if (next() < 0.03) r[pick(["hours", "volume", "method", "peak-day"])] = "1";
    }
  }
  return r;
}

// Mostly well-formed requests, so that results and calculation failures
// are common, with a share of every usage error.
function randomRequest(rand) {
  const {next, pick} = rand;
  const rarely = (usual, odd) => (next() < 0.9 ? pick(usual) : pick(odd));
  const mode = rarely(["generator", "dosing", "ct", "operation", "range"], ["x", null, 7, ""]);
  if (["ct", "operation", "range"].includes(mode)) return randomEngineeringRequest(rand, mode);
  const r = {};
  if (mode !== null) r.mode = mode;
  const options = {
    flow: () => randomNumberText(rand),
    residual: () => randomNumberText(rand),
    demand: () => randomNumberText(rand),
    unit: () => rarely(["l/s", "l/min", "m3/h", "m3/dan", "0", "1", "2", "3", "none"], ["4", "gal", ""]),
    grade: () => rarely(["4 gr/l", "10 gr/l", "14 gr/l", "0", "1", "2"], ["3", "x"]),
    separator: () => rarely([",", "."], ["x", "", ",,"]),
  };
  const dosingOptions = {
    efficiency: () => randomNumberText(rand),
    pump: () => rarely(["0", "1", "2", "3", "4", "5", "none"], ["6", "-1"]),
    capacity: () => Array.from({length: Math.floor(next() * 5)}, () => rarely(["0", "1", "5", "9", " "], ["+", "-", "x"])).join(""),
  };
  for (const [name, make] of Object.entries(options)) if (next() < 0.6) r[name] = make();
  for (const [name, make] of Object.entries(dosingOptions)) if (next() < (mode === "dosing" ? 0.6 : 0.03)) r[name] = make();
  if (next() < 0.02) r[pick(["Flow", "extra", "mode "])] = "1";
  if (next() < 0.02) r[pick(ENGINEERING_OPTIONS)] = "1";
  if (next() < 0.02) r[pick(["flow", "mode", "unit", "pump"])] = pick([1, null, true, [], {}]);
  return r;
}

test("a few thousand seeded random requests answer as the native program does", () => {
  const rand = generator(20261217);
  const requests = Array.from({length: 6000}, () => randomRequest(rand));
  for (const separator of [",", "."]) {
    const expected = native(requests, separator);
    // The mix must hold results, calculation failures and usage errors alike,
    // and for each of ct, operation and range also failures of kind range.
    const kinds = {result: 0, failure: 0, usage: 0};
    const byMode = {ct: {}, operation: {}, range: {}};
    expected.forEach((line, i) => {
      const error = JSON.parse(line).error;
      const kind = !error ? "result" : error.kind === "usage" ? "usage" : "failure";
      kinds[kind] += 1;
      const counts = byMode[requests[i].mode];
      if (counts !== undefined && typeof requests[i].mode === "string") {
        counts[kind] = (counts[kind] ?? 0) + 1;
        if (error?.kind === "range") counts.range = (counts.range ?? 0) + 1;
      }
    });
    for (const [kind, count] of Object.entries(kinds)) assert.ok(count >= 300, `only ${count} of kind ${kind}: ${JSON.stringify(kinds)}`);
    for (const [mode, counts] of Object.entries(byMode)) {
      for (const kind of ["result", "failure", "usage", "range"]) {
        assert.ok((counts[kind] ?? 0) >= 40, `${mode}: only ${counts[kind] ?? 0} of kind ${kind}: ${JSON.stringify(counts)}`);
      }
    }
    requests.forEach((request, i) => {
      assert.equal(calculateLine(request, separator), expected[i], `request ${JSON.stringify(request)}, separator ${separator}`);
    });
  }
});

// The cases where 80-bit rounding decides a digit: doubles throughout would
// give "96 %" for the second pump and "1000 g/h" for 250 m3/h.
test("digits that the 80-bit arithmetic decides", () => {
  const cases = [
    [{mode: "dosing", pump: "1"}, ",",
     {chlorinePerMinute: "2,4", solutionPerMinute: "240", chlorinePerHour: "144", solutionPerHour: "14,4", pumpCount: "3", workingFrequency: "95 %"}],
    [{mode: "dosing", pump: "3"}, ",",
     {chlorinePerMinute: "2,4", solutionPerMinute: "240", chlorinePerHour: "144", solutionPerHour: "14,4", pumpCount: "6", workingFrequency: "95 %"}],
    [{mode: "generator", unit: "m3/h", flow: "250", residual: "0,80", demand: "1,20"}, ",",
     {chlorinePerMinute: "8,33333333333333", solutionPerMinute: "833,333333333333", chlorinePerHour: "500", solutionPerHour: "50", generator: "500 g/h"}],
    [{mode: "generator", grade: "14 gr/l"}, ",",
     {chlorinePerMinute: "2,4", solutionPerMinute: "171,432", chlorinePerHour: "144", solutionPerHour: "10,28592", generator: "250 g/h"}],
    [{mode: "dosing", unit: "2", grade: "0", separator: ".", residual: "1", demand: "1", flow: "72"}, ",",
     {chlorinePerMinute: "2.4", solutionPerMinute: "600", chlorinePerHour: "144", solutionPerHour: "36", pumpCount: "3", workingFrequency: "80 %"}],
    [{mode: "generator"}, ".",
     {chlorinePerMinute: "2.4", solutionPerMinute: "240", chlorinePerHour: "144", solutionPerHour: "14.4", generator: "250 g/h"}],
  ];
  // The check's keys of a plant of one part come first, as they always did;
  // the plant's own (targets, WHO, segments, notes) after them.
  for (const [request, separator, expected] of cases) {
    const result = calculate(request, separator);
    const first = Object.fromEntries(Object.entries(result).slice(0, Object.keys(expected).length));
    assert.deepEqual(first, expected, JSON.stringify(request));
    assert.equal(calculateLine(request, separator), native([request], separator)[0]);
  }
});

// The manual's Appendix H examples (6 °C, pH 6,7, 0,9 mg/l) and a result of
// each other calculation, yes/no answers as booleans, in the web core as in
// zemitron-calc.
test("the engineering calculations, the manual's examples among them", () => {
  const appendixH = {mode: "ct", temperature: "6", ph: "6,7", residual: "0,9"};
  const cases = [
    [{...appendixH, method: "conservative"}, ",",
     {contactMinutes: "12,5", ctAchieved: "11,3", ctRequiredGiardia: "149,0", giardiaLogs: "0,22", ctRequiredVirus: "8,0",
      virusLogs: "5,62", minimumVolume: "1324,5", giardiaMet: false, virusMet: true}],
    [{...appendixH, method: "interpolation"}, ",",
     {contactMinutes: "12,5", ctAchieved: "11,3", ctRequiredGiardia: "126,5", giardiaLogs: "0,26", ctRequiredVirus: "7,6",
      virusLogs: "5,92", minimumVolume: "1124,7", giardiaMet: false, virusMet: true}],
    [{...appendixH, method: "regression"}, ",",
     {contactMinutes: "12,5", ctAchieved: "11,3", ctRequiredGiardia: "134,0", giardiaLogs: "0,25", ctRequiredVirus: "7,6",
      virusLogs: "5,92", minimumVolume: "1191,1", giardiaMet: false, virusMet: true}],
    [{mode: "ct", flow: "50", volume: "447", baffling: "plug", temperature: "5", ph: "7", residual: "1"}, ".",
     {contactMinutes: "149.0", ctAchieved: "149.0", ctRequiredGiardia: "149.0", giardiaLogs: "3.00", ctRequiredVirus: "8.0",
      virusLogs: "74.50", minimumVolume: "447.0", giardiaMet: true, virusMet: true}],
    [{mode: "operation", hours: "8", "storage-days": "0,5"}, ",",
     {chlorinePerDay: "3,456", requiredProduction: "432", generator: "500 g/h", saltPerDay: "12,096",
      energyPerDay: "17,28", solutionPerDay: "345,6", solutionTank: "230,4", saltStore: "362,88", power: "2,16",
      hydrogen: "0,136558937184441", ventAir: "13,5193347812597",
      notes: [{code: "off-hours", text: "Rezervoar rastvora određuju sati kada uređaj ne radi: za 16 h dana najveće " +
                                        "potrošnje dozira se 230,4 l rastvora, više od zalihe rastvora (172,8 l)."},
              {code: "ventilation", text: "Uz hlor uređaj izdvaja i vodonik, najmanje jedan mol na mol hlora (više kad iskorišćenje struje nije 100 %). Vazduh za " +
               "provetravanje drži ga na 1 % zapremine, četvrtini donje granice eksplozivnosti (4 %); ventilaciju " +
               "prostorije projektujte prema podacima proizvođača uređaja i lokalnim propisima."}]}],
    // 3,6 ÷ 3 ÷ 5 × 100 is 24 by hand and just below it in binary: 24,0 % as its fifteen digits show it.
    [{mode: "range", pump: "1", efficiency: "30", "min-flow": "10", "min-residual": "0,5", "min-demand": "0,5",
      turndown: "4,2"}, ",",
     {pumpCount: "10", workingFrequency: "28 %", minimumFrequency: "24,0 %", lowestAllowed: "23,9 %", withinRange: true,
      lowFlowPumps: "3", requiredTurndown: "1:4,2"}],
    [{mode: "range", "min-flow": "0", "min-residual": "0.5", "min-demand": "0.5"}, ".",
     {pumpCount: "1", workingFrequency: "96 %", minimumFrequency: "0.0 %", lowestAllowed: "10.0 %", withinRange: false,
      lowFlowPumps: "1", notes: [{code: "turndown-not-calculated", text: "Potreban opseg regulacije nije izračunat: " +
                                  "pri najmanjem protoku pumpe ne doziraju (0 %)."}]}],
  ];
  // The check's keys of a plant of one part come first, as they always did;
  // the plant's own (targets, WHO, segments, notes) after them.
  for (const [request, separator, expected] of cases) {
    const result = calculate(request, separator);
    const first = Object.fromEntries(Object.entries(result).slice(0, Object.keys(expected).length));
    assert.deepEqual(first, expected, JSON.stringify(request));
    assert.equal(calculateLine(request, separator), native([request], separator)[0]);
  }
});

test("failures and usage errors are the program's own", () => {
  assert.deepEqual(calculate({mode: "dosing", pump: "none"}, ","), {
    chlorinePerMinute: "2,4", solutionPerMinute: "240", chlorinePerHour: "144", solutionPerHour: "14,4",
    error: {kind: "EZeroDivide", message: "Floating point division by zero", field: "pump"},
  });
  assert.deepEqual(calculate({mode: "generator", flow: "abc"}),
                   {error: {kind: "EConvertError", message: "'abc' is not a valid floating point value", field: "flow"}});
  assert.deepEqual(calculate({mode: "generator", pump: "1"}),
                   {error: {kind: "usage", message: "--pump applies to the dosing calculation only", field: "pump"}});
  assert.deepEqual(calculate({mode: "ct", ph: "9,5"}, ","),
                   {error: {kind: "range", message: "pH vode: izvan opsega tabele (najviše 9,0)", field: "ph", segment: 1}});
  assert.deepEqual(calculate({mode: "range"}, ","), {
    error: {kind: "usage", message: "the range calculation needs --min-flow (the lowest hourly flow, in the unit of the flow)", field: "min-flow"},
  });
  assert.deepEqual(calculate({mode: "ct", length: "100"}, ","), {
    error: {kind: "usage", message: "--length needs --diameter (the pipe's inner diameter, mm)", field: "diameter",
            segment: 1, part: 1},
  });
  assert.deepEqual(calculate([]), {error: {kind: "usage", message: "a batch line must be a JSON object"}});
  assert.throws(() => calculate({mode: "generator"}, ",,"), RangeError);
});

// Texts far longer than any field needs, which make the module's memory
// grow during the call, and texts outside ASCII, answer as the program does.
test("long and non-ASCII texts", () => {
  const requests = [
    {mode: "generator", flow: "4".repeat(1 << 21)},
    {mode: "dosing", efficiency: "9".repeat(3 << 20) + "x"},
    {mode: "generator", flow: "čćžšđ €𝄞"},
    {mode: "generator", ["ključ"]: "1"},
  ];
  const expected = native(requests, ",");
  requests.forEach((request, i) => assert.equal(calculateLine(request, ","), expected[i]));
});

// Callers that no module should trust: a value that changes between reads
// (once written past the request's block, and every later call failed), a
// text that exhausts the module's memory (once the end of the module), lone
// surrogates (answered as "?", as zemitron-calc reads them). After each, a
// plain request is answered as before.
test("odd callers leave the module working", () => {
  let reads = 0;
  const growing = {mode: "generator", get flow() { return reads++ === 0 ? "1" : "1".repeat(1 << 16); }};
  let gets = 0;
  const shifting = new Proxy({mode: "dosing", efficiency: "80"}, {
    get: (target, key) => (key === "efficiency" ? "9".repeat(1 << (10 + 6 * gets++)) : target[key]),
  });
  const surrogates = {mode: "generator", flow: "1\uD800", residual: "\uDC00x", ["\uD83D"]: "1"};
  const plain = {mode: "dosing", pump: "1"};
  const expected = native([{mode: "generator", flow: "1"}, {mode: "dosing", efficiency: "9".repeat(1 << 10)}, surrogates,
                           plain], ",");
  assert.equal(expected[2], native([{mode: "generator", flow: "1?", residual: "?x", ["?"]: "1"}], ",")[0]);
  const answers = [];
  for (const request of [growing, shifting, surrogates]) answers.push(calculateLine(request, ","), calculateLine(plain, ","));
  assert.deepEqual(answers, [expected[0], expected[3], expected[1], expected[3], expected[2], expected[3]]);

  const huge = calculate({mode: "generator", flow: "x".repeat(500_000_000)}, ",");
  assert.equal(huge.error?.kind, "internal", JSON.stringify(huge).slice(0, 200));
  assert.equal(calculateLine(plain, ","), expected[3]);
  const throwing = calculate({mode: "generator", get flow() { throw new Error("no flow"); }});
  assert.deepEqual(throwing, {error: {kind: "internal", message: "no flow"}});
  assert.equal(calculateLine(plain, ","), expected[3]);
});

// The calculations' descriptions, from which the page builds its forms and
// warns about values out of their range: the same text as the native
// program's, every calculation with its inputs, outputs and message rule.
test("the describe request answers the calculations' descriptions", () => {
  const requests = [{mode: "describe"}, {mode: "describe", separator: ","}, {mode: "describe", flow: "1"}];
  const lines = native(requests, ".");
  requests.forEach((r, i) => assert.equal(calculateLine(r, "."), lines[i], JSON.stringify(r)));
  const comma = calculate({mode: "describe"}, ",");
  assert.deepEqual(comma.calculations.map((c) => c.mode), ["generator", "dosing", "ct", "operation", "range"]);
  assert.equal(comma.messages.closingFullStopAbove, 0x2e);
  const dosing = comma.calculations[1];
  const residual = dosing.inputs.find((input) => input.option === "residual");
  assert.equal(residual.default, "0,50");
  assert.equal(residual.label, "Zahtevani rezidual hlora (mg/l)");
  assert.equal(dosing.inputs.find((input) => input.option === "pump").choices.length, 6);
  assert.deepEqual(dosing.outputs.map((o) => o.key),
                   ["chlorinePerMinute", "solutionPerMinute", "chlorinePerHour", "solutionPerHour", "pumpCount",
                    "workingFrequency"]);
  // Every option a description names is one the calculation takes: its
  // default answers, and the option itself is no usage error.
  for (const c of comma.calculations) {
    for (const input of c.inputs) {
      if (input.default === null) continue;
      const answer = calculate({mode: c.mode, [input.option]: input.default, ...(c.mode === "range" ? {"min-flow": "10"} : {})}, ",");
      assert.notEqual(answer.error?.kind, "usage", `${c.mode} ${input.option}: ${JSON.stringify(answer.error)}`);
    }
  }
  assert.equal(calculate({mode: "describe", flow: "1"}).error.kind, "usage");
});
