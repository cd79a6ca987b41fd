// Writes the calculations' descriptions as the web core gives them (the
// answer to {"mode":"describe"}, numbers written with the comma, as the
// page's fields start), for web/assemble.py to make the page's forms from.
//   node web/describe.mjs build-web/zemitron-core.mjs > build-web/description.json
import {pathToFileURL} from "node:url";
import path from "node:path";

const [corePath] = process.argv.slice(2);
if (!corePath) throw new Error("usage: describe.mjs CORE_MJS");
const {calculateLine} = await import(pathToFileURL(path.resolve(corePath)).href);
const line = calculateLine({mode: "describe"}, ",");
if (JSON.parse(line).error) throw new Error("the core could not describe its calculations: " + line);
process.stdout.write(line + "\n");
