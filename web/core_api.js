// The module's own interface, appended after the compiled core. The
// WebAssembly is inlined as base64 (ZK_WASM_BASE64, put before the compiled
// core when the module is assembled) and handed over as bytes: no fetch,
// not even of a data: URL.
const core = await Module({wasmBinary: decodeBase64(ZK_WASM_BASE64)});

function decodeBase64(text) {
  const chars = atob(text);
  const bytes = new Uint8Array(chars.length);
  for (let i = 0; i < chars.length; i++) bytes[i] = chars.charCodeAt(i);
  return bytes;
}
const encoder = new TextEncoder();

// The request is written straight into one buffer of the module's memory,
// kept from call to call and grown when a request needs more.
let buffer = 0;
let capacity = 0;

const decoder = new TextDecoder();

// The zero-terminated UTF-8 text at `address`: plain ASCII read directly,
// anything else through the decoder.
function readText(heap, address) {
  let end = address;
  let ascii = true;
  while (heap[end] !== 0) {
    if (heap[end] > 0x7f) ascii = false;
    end++;
  }
  if (!ascii) return decoder.decode(heap.subarray(address, end));
  let out = "";
  for (let i = address; i < end; i += 4096) out += String.fromCharCode.apply(null, heap.subarray(i, Math.min(end, i + 4096)));
  return out;
}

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
    // Plain ASCII is copied as it is (the common case, and much quicker than
    // the encoder for short texts); anything else goes through the encoder.
    const start = at + 4;
    let i = 0;
    for (; i < s.length; i++) {
      const c = s.charCodeAt(i);
      if (c > 0x7f) break;
      heap[start + i] = c;
    }
    const written = i === s.length ? i : encoder.encodeInto(s, heap.subarray(start, buffer + bound)).written;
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
  const address = core._zk_calculate(buffer, at - buffer, systemSeparator.charCodeAt(0));
  return readText(core.HEAPU8, address);  // the memory may have grown: a fresh view
}
