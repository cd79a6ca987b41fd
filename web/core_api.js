// The module's own interface, appended after the compiled core.
const core = await Module();
const encoder = new TextEncoder();

// The request is written straight into one buffer of the module's memory,
// kept from call to call and grown when a request needs more.
let buffer = 0;
let capacity = 0;

function reserve(size) {
  if (size <= capacity) return;
  if (buffer) core._free(buffer);
  capacity = Math.max(size, 2 * capacity, 256);
  buffer = core._malloc(capacity);
  if (!buffer) {
    capacity = 0;
    throw new RangeError("the request does not fit in memory");
  }
}

/**
 * Runs one calculation, exactly as `zemitron-calc --batch` runs one input line.
 *
 * `request` is the object of one batch line: "mode" ("generator" or "dosing")
 * and the options "flow", "unit", "residual", "demand", "grade", "pump",
 * "capacity", "efficiency", "separator", each a string with the command's
 * meaning and default. `systemSeparator` stands for the regional settings'
 * decimal separator, used when the request names none (default ".").
 *
 * Returns the result object zemitron-calc writes for that line: the outputs
 * in the order produced, then "error" ({kind, message}) if the calculation
 * failed or the request was not understood ({kind: "usage", ...}).
 *   calculate({mode: "generator"}) ->
 *     {chlorinePerMinute: "2.4", solutionPerMinute: "240", chlorinePerHour: "144",
 *      solutionPerHour: "14.4", generator: "250 g/h"}
 *   calculate({mode: "dosing", pump: "none"}) -> {..., error: {kind: "EZeroDivide", ...}}
 */
export function calculate(request, systemSeparator = ".") {
  return JSON.parse(calculateLine(request, systemSeparator));
}

/** The same as calculate, as the one line of JSON text that zemitron-calc writes. */
export function calculateLine(request, systemSeparator = ".") {
  if (request === null || typeof request !== "object" || Array.isArray(request)) {
    return JSON.stringify({error: {kind: "usage", message: "a batch line must be a JSON object"}});
  }
  if (typeof systemSeparator !== "string" || systemSeparator.length !== 1 || systemSeparator.charCodeAt(0) > 127) {
    throw new RangeError("the system separator must be one ASCII character");
  }
  // Members in key order, as zemitron-calc reads a line's object.
  const keys = Object.keys(request).sort();
  // At most three bytes of UTF-8 per UTF-16 unit, plus the lengths and flags.
  let bound = 4;
  for (const key of keys) {
    const value = request[key];
    bound += 9 + 3 * key.length + (typeof value === "string" ? 3 * value.length : 0);
  }
  reserve(bound);
  const heap = core.HEAPU8;
  let at = buffer;
  const u32 = (n) => {
    heap[at] = n & 255;
    heap[at + 1] = (n >>> 8) & 255;
    heap[at + 2] = (n >>> 16) & 255;
    heap[at + 3] = (n >>> 24) & 255;
    at += 4;
  };
  const text = (s) => {
    const {written} = encoder.encodeInto(s, heap.subarray(at + 4, buffer + bound));
    u32(written);
    at += written;
  };
  u32(keys.length);
  for (const key of keys) {
    const value = request[key];
    text(key);
    heap[at++] = typeof value === "string" ? 1 : 0;
    text(typeof value === "string" ? value : "");
  }
  return core.UTF8ToString(core._zk_calculate(buffer, at - buffer, systemSeparator.charCodeAt(0)));
}
