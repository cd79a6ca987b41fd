// Writes web/decimal_separators.json: the decimal separator of each language
// and of the language tags whose own differs, by the window's rule (its one
// ASCII character, else the full stop), from the CLDR number symbols of this
// node's ICU. The page finds the browser language's separator there instead
// of asking the browser for its number formats, which takes 15 to 30 ms the
// first time in a tab.
//   node web/decimal_separators.mjs > web/decimal_separators.json
const decimal = (tag) => {
  const part = new Intl.NumberFormat(tag).formatToParts(1.5).find((p) => p.type === "decimal")?.value ?? ".";
  return part.length === 1 && part.charCodeAt(0) < 128 ? part : ".";
};
// The tag as ICU has number symbols for it (an older code as its own), or undefined.
const lookup = (tag) => Intl.NumberFormat.supportedLocalesOf([tag], {localeMatcher: "lookup"})[0];
const letters = [..."abcdefghijklmnopqrstuvwxyz"];
// Every language ICU has number symbols of, under any of its codes (sh, the
// Serbo-Croatian of older browsers, is Serbian in Latin script).
const languages = letters.flatMap((a) => letters.flatMap((b) => [a + b, ...letters.map((c) => a + b + c)])).filter((code) => lookup(code) !== undefined);
const named = new Intl.DisplayNames(["en"], {type: "region"});
const regions = [...letters.flatMap((a) => letters.map((b) => (a + b).toUpperCase())),
                 ...Array.from({length: 999}, (_, i) => String(i + 1).padStart(3, "0"))]
  .filter((r) => named.of(r) !== r);
const scriptNames = new Intl.DisplayNames(["en"], {type: "script"});
const scripts = letters.flatMap((a) => letters.flatMap((b) => letters.flatMap((c) => letters.map((d) => a.toUpperCase() + b + c + d))))
  .filter((s) => scriptNames.of(s) !== s);

// The page reads a tag as its language, script and region, and takes the
// first of these that the table names: language-script, language-region,
// language (see "rule" below). A tag is named where its separator is not
// its language's.
const comma = [];
const tags = {};
for (const language of languages) {
  const own = decimal(language);
  if (own === ",") comma.push(language);
  for (const region of regions) if (decimal(`${language}-${region}`) !== own) tags[`${language}-${region}`] = decimal(`${language}-${region}`);
  for (const script of scripts) {
    const withScript = `${language}-${script}`;
    if (lookup(withScript) !== withScript) continue;
    if (decimal(withScript) !== own) tags[withScript] = decimal(withScript);
  }
}
process.stdout.write(JSON.stringify({
  source: `CLDR ${process.versions.cldr} number symbols through ICU ${process.versions.icu} (web/decimal_separators.mjs)`,
  rule: "the separator of the tag's language-script, else of its language-region, else of its language; " +
        "a language not listed: the full stop",
  comma,
  tags,
}, null, 1) + "\n");
