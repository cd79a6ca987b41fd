// The module's own interface, appended after the compiled core. The
// WebAssembly is inlined as base64 (ZK_WASM_BASE64, put before the compiled
// core when the module is assembled) and handed over as bytes: no fetch,
// not even of a data: URL. A page that holds the module may start compiling
// the WebAssembly itself, before anything else on it runs, and hand the
// compilation over as globalThis.zkCoreWasm (a promise of a
// WebAssembly.Module); the module then holds no WebAssembly of its own.
// The compiled core is instantiated at once, in the same task where the
// browser allows it: a page that holds the module has it the moment the
// compilation is done.
let core = null;
/**
 * Why the core could not be loaded here (no WebAssembly, or none with
 * exception handling), or null. While it is set, calculate() throws it.
 */
export let loadError = null;
try {
  const compiled = globalThis.zkCoreWasm ?? WebAssembly.compile(decodeBase64(ZK_WASM_BASE64));
  let failed;
  const failure = new Promise((resolve, reject) => (failed = reject));
  core = await Promise.race([failure, Module({
    instantiateWasm(imports, receive) {
      compiled.then((module) => {
        let instance;
        try {
          instance = new WebAssembly.Instance(module, imports);
        } catch (error) {
          // A browser that instantiates no module this large on the page's
          // own thread (Chrome and Edge before 115): the asynchronous way.
          if (!(error instanceof RangeError)) throw error;
          return WebAssembly.instantiate(module, imports).then(receive);
        }
        receive(instance);
      }).catch(failed);
      return {};
    },
  })]);
} catch (error) {
  loadError = error;
}

// Base64 to bytes: the browser's own decoder where there is one.
function decodeBase64(text) {
  if (typeof Uint8Array.fromBase64 === "function") return Uint8Array.fromBase64(text);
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

// Lone UTF-16 surrogates, which no UTF-8 text can hold: zemitron-calc reads
// each of them as "?" (its JSON reader's conversion), and so must the module.
const LONE_SURROGATE = /[\uD800-\uDBFF](?![\uDC00-\uDFFF])|(?<![\uD800-\uDBFF])[\uDC00-\uDFFF]/g;

function wellFormed(text) {
  if (text.isWellFormed ? text.isWellFormed() : !/[\uD800-\uDFFF]/.test(text)) return text;
  return text.replace(LONE_SURROGATE, "?");
}

// The number of UTF-8 bytes of a well-formed text.
function utf8Length(text) {
  let bytes = text.length;
  for (let i = 0; i < text.length; i++) {
    const c = text.charCodeAt(i);
    if (c > 0x7f) bytes += c > 0x7ff && (c < 0xd800 || c > 0xdfff) ? 2 : 1;  // a surrogate pair: 4 bytes for 2 units
  }
  return bytes;
}

/**
 * Runs one calculation, exactly as `zemitron-calc --batch` runs one input line.
 *
 * `request` is the object of one batch line: "mode" ("generator", "dosing",
 * "ct", "operation" or "range") and the options of that calculation, named
 * as zemitron-calc names them without the dashes ("flow", "unit",
 * "residual", "demand", "grade", "pump", "capacity", "efficiency"; for ct
 * "volume", "length", "diameter", "baffling", "temperature", "ph", "method";
 * for operation "peak-day", "hours", "salt", "energy", "storage-days",
 * "salt-days"; for range "min-flow", "min-residual", "min-demand",
 * "turndown"; and "separator"), each a string with the
 * command's meaning and default (requests/request.h lists them with the
 * outputs). `systemSeparator` stands for the regional settings' decimal
 * separator, used when the request names none (default ".").
 *
 * The CT check's "segments" is an array of segment objects (see
 * requests/request.h); every other value is a string.
 *
 * Returns the result object zemitron-calc writes for that line: the outputs
 * in the order produced (texts, and booleans for the yes/no answers of ct
 * and range), then "notes" ([{code, text}], what operation and range say
 * about the result) when there are any, then "error" ({kind, message, field}) if the calculation
 * failed (kind "range" for an input outside a table or a day) or the request
 * was not understood ({kind: "usage", ...}). Anything
 * else that goes wrong (a request too large for memory, a getter that
 * throws) is answered as {error: {kind: "internal", message}}, and the next
 * call works as before. Each member of `request` is read once.
 *   calculate({mode: "generator"}) ->
 *     {chlorinePerMinute: "2.4", solutionPerMinute: "240", chlorinePerHour: "144",
 *      solutionPerHour: "14.4", generator: "250 g/h"}
 *   calculate({mode: "dosing", pump: "none"}) -> {..., error: {kind: "EZeroDivide", ...}}
 * Throws RangeError for a `systemSeparator` that is not one ASCII character,
 * and loadError when the core could not be loaded.
 */
export function calculate(request, systemSeparator = ".") {
  return JSON.parse(calculateLine(request, systemSeparator));
}

/** The same as calculate, as the one line of JSON text that zemitron-calc writes. */
export function calculateLine(request, systemSeparator = ".") {
  if (!core) throw loadError;
  if (typeof systemSeparator !== "string" || systemSeparator.length !== 1 || systemSeparator.charCodeAt(0) > 127) {
    throw new RangeError("the system separator must be one ASCII character");
  }
  try {
    return run(request, systemSeparator.charCodeAt(0));
  } catch (error) {
    return JSON.stringify({error: {kind: "internal", message: String(error?.message ?? error)}});
  }
}

function run(request, separator) {
  if (request === null || typeof request !== "object" || Array.isArray(request)) {
    return JSON.stringify({error: {kind: "usage", message: "a batch line must be a JSON object"}});
  }
  // Members in key order, as zemitron-calc reads a line's object; each value
  // read once, so that what is measured is what is written.
  const members = Object.keys(request).sort().map((key) => {
    const value = request[key];
    if (typeof value === "string") return [wellFormed(key), wellFormed(value), 1];
    // An array or object (the CT check's "segments") as its JSON text, its
    // strings well formed as zemitron-calc reads them.
    if (value !== null && typeof value === "object") {
      return [wellFormed(key), JSON.stringify(value, (k, v) => (typeof v === "string" ? wellFormed(v) : v)), 2];
    }
    return [wellFormed(key), null, 0];
  });
  let size = 4;
  for (const [key, value] of members) size += 9 + utf8Length(key) + (value === null ? 0 : utf8Length(value));
  reserve(size);
  const heap = core.HEAPU8;
  const end = buffer + size;
  let at = buffer;
  const u32 = (n) => {
    if (end - at < 4) throw new RangeError("the request outgrew its buffer");
    heap[at] = n & 255;
    heap[at + 1] = (n >>> 8) & 255;
    heap[at + 2] = (n >>> 16) & 255;
    heap[at + 3] = (n >>> 24) & 255;
    at += 4;
  };
  const text = (s) => {
    const start = at + 4;
    let written;
    if (end - start < s.length) throw new RangeError("the request outgrew its buffer");
    // Plain ASCII is copied as it is (the common case, and much quicker than
    // the encoder for short texts); anything else goes through the encoder,
    // which writes no further than the end of the block.
    let i = 0;
    for (; i < s.length; i++) {
      const c = s.charCodeAt(i);
      if (c > 0x7f) break;
      heap[start + i] = c;
    }
    if (i === s.length) {
      written = i;
    } else {
      const result = encoder.encodeInto(s, heap.subarray(start, end));
      if (result.read !== s.length) throw new RangeError("the request outgrew its buffer");
      written = result.written;
    }
    u32(written);
    at += written;
  };
  u32(members.length);
  for (const [key, value, kind] of members) {
    text(key);
    if (end - at < 1) throw new RangeError("the request outgrew its buffer");
    heap[at++] = kind;
    text(value ?? "");
  }
  const address = core._zk_calculate(buffer, at - buffer, separator);
  return readText(core.HEAPU8, address);  // the memory may have grown: a fresh view
}
