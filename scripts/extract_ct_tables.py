#!/usr/bin/python3
"""Extracts the free chlorine CT tables from the US EPA manual

    Disinfection Profiling and Benchmarking: Technical Guidance Manual,
    EPA 815-R-20-003, Office of Water (4606M), June 2020

into the repository, with their provenance:

    core/data/ct_giardia_free_chlorine.csv  Table B-1, 3-log Giardia, every cell
    core/data/ct_virus_free_chlorine.csv    Table B-2, 4-log viruses, every cell
    core/data/ct_giardia_chloramine.csv     Table B-7, 3-log Giardia by chloramines
    core/data/ct_virus_chloramine.csv       Table B-8, 4-log viruses by chloramines
    core/ct_table_data.inc                  all four, as C++ arrays of decimal texts,
                                            generated from the CSV files

Usage:

    extract_ct_tables.py --pdf MANUAL.pdf          write all three files
    extract_ct_tables.py --pdf MANUAL.pdf --check  extract again, fail when a
                                                   committed file differs
    extract_ct_tables.py --write-generated         write the .inc from the CSVs
    extract_ct_tables.py --check-generated         fail when the .inc differs
                                                   from what the CSVs give

The PDF is read with `pdftotext -layout` (poppler-utils, installed when
missing). Every cell is kept exactly as printed; the parser refuses a table
whose shape differs from the one described here (axes, counts, one number per
cell, the edge marks "<=" only on the first entry of each axis).
"""
import argparse
import csv
import hashlib
import io
import os
import re
import shutil
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
GIARDIA_CSV = os.path.join("core", "data", "ct_giardia_free_chlorine.csv")
VIRUS_CSV = os.path.join("core", "data", "ct_virus_free_chlorine.csv")
INC = os.path.join("core", "ct_table_data.inc")

GIARDIA_CHLORAMINE_CSV = os.path.join("core", "data", "ct_giardia_chloramine.csv")
VIRUS_CHLORAMINE_CSV = os.path.join("core", "data", "ct_virus_chloramine.csv")
GIARDIA_CHLORAMINE_TITLE = "Table B-7. CT Values* for 3-Log Inactivation of Giardia Cysts by Chloramines^ pH 6-9"
VIRUS_CHLORAMINE_TITLE = "Table B-8. CT Values* for 4-Log Inactivation of Viruses by Chloramines^"
CHLORAMINE_FOOTNOTE = ("It is assumed that Chlorine is used as primary and Ammonia as secondary disinfectant to form "
                       "Chloramines for disinfection (See Section 8.2.1).")
CHLORAMINE_HEADER = ["temperature_c", "log", "ct"]
# A CT of the chloramine tables, printed with a comma between thousands.
GROUPED = re.compile(r"\d{1,3}(?:,\d{3})*")

GIARDIA_TITLE = "Table B-1. CT Values* for 3-Log Inactivation of Giardia Cysts by Free Chlorine"
VIRUS_TITLE = "Table B-2. CT Values* for 4-Log Inactivation of Viruses by Free Chlorine"
UNITS_FOOTNOTE = "*Although units did not appear in the original tables, units are min-mg/L."
EXCERPT_TITLE = "Table 5-1. Excerpt from Table B-1"

GIARDIA_HEADER = ["temperature_c", "ph", "chlorine_mg_l", "log", "ct"]
VIRUS_HEADER = ["temperature_c", "ph", "log", "ct"]

# Sentences of the manual that the provenance quotes; each must be found in
# the document's text (spaces and line breaks aside) or the extraction fails.
EDGE_QUOTE = ("The first section of the table is for temperatures less than or equal to 0.5 °C. "
              "The first column in that section is for pH values less than or equal to 6.0.")
OUTSIDE_QUOTE = ("PWSs should contact the state if the measured pH value is not included in the "
                 "CT tables in Appendix B.")

DECIMAL = re.compile(r"\d+(?:\.\d+)?")
AXIS_ENTRY = re.compile(r"(<=)?(\d+\.\d)")
TEMPERATURE_HEAD = re.compile(r"Temperature\s*(<=|=)\s*(\d+(?:\.\d+)?)\s*°C")
APPENDIX_FOOTER = re.compile(r"^\s*EPA Guidance Manual\s+([A-Z]-\d+)\s*$")
BODY_FOOTER = re.compile(r"^\s*Disinfection Profiling and Benchmarking\s+(\d+)\s*$")


class ExtractionError(Exception):
    pass


def require(condition, message):
    if not condition:
        raise ExtractionError(message)


# ---------------------------------------------------------------- the PDF


def ensure_pdftotext():
    if shutil.which("pdftotext"):
        return
    sudo = [] if os.geteuid() == 0 else ["sudo"]
    env = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
    subprocess.run(sudo + ["apt-get", "update", "-qq"], check=True, env=env)
    subprocess.run(sudo + ["apt-get", "install", "-y", "-qq", "poppler-utils"], check=True, env=env)


def read_pages(pdf):
    """The document's pages as text, pages[0] being PDF page 1."""
    ensure_pdftotext()
    text = subprocess.run(["pdftotext", "-layout", "-enc", "UTF-8", pdf, "-"],
                          check=True, capture_output=True).stdout.decode("utf-8")
    pages = text.split("\f")
    if pages and not pages[-1].strip():
        pages.pop()
    return pages


def printed_page(page_text):
    """The page number printed in the page's footer: "B-2", "39"."""
    found = []
    for line in page_text.splitlines():
        m = APPENDIX_FOOTER.match(line) or BODY_FOOTER.match(line)
        if m:
            found.append(m.group(1))
    require(len(set(found)) == 1, f"no single printed page number in the footer: {found}")
    return found[0]


def find_page(pages, title):
    hits = [i for i, page in enumerate(pages) if any(line.strip() == title for line in page.splitlines())]
    require(len(hits) == 1, f"{title!r} is on {len(hits)} pages, expected one")
    return hits[0]


def flat(text):
    return " ".join(text.split())


def check_document(pages):
    """Fails unless the PDF is the manual; returns the printed page of each
    quoted sentence."""
    cover = flat("\n".join(pages[0:2]))
    require("Disinfection Profiling and Benchmarking Technical Guidance Manual" in cover
            and "EPA 815-R-20-003 June 2020" in cover,
            "pages 1 and 2 are not the cover of EPA 815-R-20-003, June 2020")
    found = {}
    for quote in (EDGE_QUOTE, OUTSIDE_QUOTE):
        hits = [printed_page(page) for page in pages if quote in flat(page)]
        require(len(hits) == 1, f"the document does not say once on one page: {quote!r}")
        found[quote] = hits[0]
    return found


# ---------------------------------------------------------------- Table B-1


def axis_entry(token, what):
    m = AXIS_ENTRY.fullmatch(token)
    require(m, f"{what} {token!r} is not a decimal")
    return m.group(1) or "", m.group(2)


def parse_giardia(pages):
    index = find_page(pages, GIARDIA_TITLE)
    lines = pages[index].splitlines()
    start = next(i for i, line in enumerate(lines) if line.strip() == GIARDIA_TITLE)
    blocks = []  # each: {"temperatures": [(mark, value)] * 3, "ph": [...], "rows": [(mark, c, [cells])]}
    footnote = None
    for line in lines[start + 1:]:
        text = line.strip()
        if text == UNITS_FOOTNOTE:
            footnote = text
            break
        if not text or text in ("Chlorine Concentration", "pH", "(mg/L)") or text.split() == ["pH"] * 3:
            continue
        heads = TEMPERATURE_HEAD.findall(text)
        if heads:
            require(len(heads) == 3 and TEMPERATURE_HEAD.sub("", text).strip() == "",
                    f"a temperature header line that is not three temperatures: {text!r}")
            blocks.append({"temperatures": [("<=" if mark == "<=" else "", value) for mark, value in heads],
                           "ph": None, "rows": []})
            continue
        require(blocks, f"a line before the first temperature header: {text!r}")
        tokens = text.split()
        block = blocks[-1]
        if all(AXIS_ENTRY.fullmatch(t) for t in tokens) and len(tokens) == 21 and block["ph"] is None:
            ph = [axis_entry(t, "pH") for t in tokens]
            require(ph[0:7] == ph[7:14] == ph[14:21], f"the three pH headers differ: {text!r}")
            block["ph"] = ph[0:7]
            continue
        require(block["ph"] is not None, f"a row before the pH header: {text!r}")
        require(len(tokens) == 22, f"a row with {len(tokens)} fields, expected 22: {text!r}")
        mark, c = axis_entry(tokens[0], "chlorine concentration")
        cells = tokens[1:]
        for cell in cells:
            require(DECIMAL.fullmatch(cell), f"cell {cell!r} is not a number as printed: {text!r}")
        block["rows"].append((mark, c, cells))
    require(footnote == UNITS_FOOTNOTE, "Table B-1 ends without its units footnote")

    require(len(blocks) == 2, f"Table B-1 has {len(blocks)} bands of temperatures, expected 2")
    require(blocks[0]["ph"] == blocks[1]["ph"], "the two bands have different pH columns")
    concentrations = [(mark, c) for mark, c, _ in blocks[0]["rows"]]
    require(concentrations == [(mark, c) for mark, c, _ in blocks[1]["rows"]],
            "the two bands have different concentration rows")
    temperatures = blocks[0]["temperatures"] + blocks[1]["temperatures"]
    ph = blocks[0]["ph"]
    require((len(temperatures), len(ph), len(concentrations)) == (6, 7, 14),
            f"Table B-1 is {len(temperatures)} x {len(ph)} x {len(concentrations)}, expected 6 x 7 x 14")
    for name, axis in (("temperature", temperatures), ("pH", ph), ("concentration", concentrations)):
        marks = [mark for mark, _ in axis]
        require(marks == ["<="] + [""] * (len(axis) - 1),
                f"the {name} axis is not marked '<=' on its first entry only: {axis}")
        values = [float(v) for _, v in axis]
        require(values == sorted(set(values)), f"the {name} axis does not increase: {axis}")

    rows = []
    for t_index, (_, t) in enumerate(temperatures):
        block = blocks[t_index // 3]
        group = t_index % 3
        for p_index, (_, p) in enumerate(ph):
            for _, c, cells in block["rows"]:
                rows.append([t, p, c, "3", cells[group * 7 + p_index]])
    return {
        "pdf_page": index + 1,
        "printed_page": printed_page(pages[index]),
        "temperatures": [v for _, v in temperatures],
        "ph": [v for _, v in ph],
        "concentrations": [v for _, v in concentrations],
        "rows": rows,
    }


# ---------------------------------------------------------------- Table B-2


def parse_virus(pages):
    index = find_page(pages, VIRUS_TITLE)
    lines = pages[index].splitlines()
    start = next(i for i, line in enumerate(lines) if line.strip() == VIRUS_TITLE)
    columns = None
    rows = []
    footnote = None
    for line in lines[start + 1:]:
        text = line.strip()
        if text == UNITS_FOOTNOTE:
            footnote = text
            break
        if not text or text == "pH":
            continue
        m = re.fullmatch(r"Temperature \(°C\)\s+(\S+)\s+(\S+)", text)
        if m:
            require(columns is None, "Table B-2 has two header rows")
            columns = [m.group(1), m.group(2)]
            continue
        require(columns is not None, f"a row before the header of Table B-2: {text!r}")
        tokens = text.split()
        require(len(tokens) == 3, f"a row with {len(tokens)} fields, expected 3: {text!r}")
        for token in tokens:
            require(DECIMAL.fullmatch(token), f"{token!r} is not a number as printed: {text!r}")
        rows.append(tokens)
    require(footnote == UNITS_FOOTNOTE, "Table B-2 ends without its units footnote")
    require(columns == ["6-9", "10"], f"Table B-2 has pH columns {columns}, expected 6-9 and 10")
    require(len(rows) == 6, f"Table B-2 has {len(rows)} temperatures, expected 6")
    temperatures = [r[0] for r in rows]
    values = [float(t) for t in temperatures]
    require(values == sorted(set(values)), f"the temperatures of Table B-2 do not increase: {temperatures}")
    long_rows = []
    for p_index, p in enumerate(columns):
        for t, *cells in rows:
            long_rows.append([t, p, "4", cells[p_index]])
    return {
        "pdf_page": index + 1,
        "printed_page": printed_page(pages[index]),
        "temperatures": temperatures,
        "ph": columns,
        "rows": long_rows,
    }


# ---------------------------------------------------------------- Tables B-7 and B-8


def parse_chloramine(pages, title, log):
    """A one-row table of the chloramines: six temperatures, the first printed
    "<=1", and six CTs printed with thousands grouped by commas ("3,800"),
    written here without them."""
    index = find_page(pages, title)
    lines = [l.strip() for l in pages[index].splitlines()]
    start = lines.index(title)
    body = [l for l in lines[start + 1:start + 12] if l]
    require(body[0] == "Temperature (°C)", f"{title}: no temperature header, {body[0]!r}")
    temperatures = body[1].split()
    require(temperatures == ["<=1", "5", "10", "15", "20", "25"], f"{title}: temperatures {temperatures}")
    cells = body[2].split()
    require(len(cells) == 6 and all(GROUPED.fullmatch(c) for c in cells), f"{title}: cells {cells}")
    require(body[3] == UNITS_FOOTNOTE, f"{title}: no units footnote after the row")
    require(CHLORAMINE_FOOTNOTE in flat(" ".join(body[4:]).replace("^", "")), f"{title}: no footnote on chloramines")
    return {
        "pdf_page": index + 1,
        "printed_page": printed_page(pages[index]),
        "temperatures": ["1"] + temperatures[1:],
        "printed": cells,
        "rows": [[t, log, c.replace(",", "")] for t, c in zip(["1"] + temperatures[1:], cells)],
    }


def chloramine_comments(table, title, what, pdf_sha256):
    return [
        title,
        *source_lines(pdf_sha256),
        f"Printed page {table['printed_page']}, PDF page {table['pdf_page']}.",
        "Extracted by scripts/extract_ct_tables.py with pdftotext -layout; every value as printed,",
        f"  written without the comma that groups thousands ({', '.join(table['printed'])}).",
        f"Units (the table's footnote): {UNITS_FOOTNOTE}",
        f"The table's other footnote: {CHLORAMINE_FOOTNOTE}",
        f"  temperature_c: water temperature, degrees Celsius; log: {what};",
        "  ct: CT, min-mg/L (chloramines as mg/L).",
        "Edges: the table prints its first temperature as '<=1': it applies at and below 1 °C;",
        "  the manual gives no rule above 25 °C. It has no pH axis"
        + (" (the title: pH 6-9)." if "pH 6-9" in title else "."),
        f"Axes: temperature_c {' '.join(table['temperatures'])}.",
    ]


# ---------------------------------------------------------------- excerpts


def parse_excerpts(pages):
    """The parts of Table B-1 that the manual reprints in its examples, as
    (printed page, temperature, pH, concentration, CT) cells."""
    cells = []
    count = 0
    for page in pages:
        lines = page.splitlines()
        for start, line in enumerate(lines):
            if line.strip() not in ("Excerpt from Table B-1", EXCERPT_TITLE):
                continue
            count += 1
            temperature = ph = None
            rows = 0
            for text in (l.strip() for l in lines[start + 1:]):
                tokens = text.split()
                if temperature is None:
                    m = re.search(r"Temperature\s*(?:<=|=)?\s*(\d+(?:\.\d+)?)\s*°C", text)
                    temperature = m.group(1) if m else None
                elif ph is None:
                    if len(tokens) == 7 and all(AXIS_ENTRY.fullmatch(t) for t in tokens):
                        ph = [axis_entry(t, "pH")[1] for t in tokens]
                elif len(tokens) == 8 and AXIS_ENTRY.fullmatch(tokens[0]):
                    c = axis_entry(tokens[0], "chlorine concentration")[1]
                    for p, ct in zip(ph, tokens[1:]):
                        require(DECIMAL.fullmatch(ct), f"excerpt cell {ct!r} is not a number: {text!r}")
                        cells.append((printed_page(page), temperature, p, c, ct))
                    rows += 1
                elif rows:
                    break
            require(rows == 5, f"an excerpt of Table B-1 on page {printed_page(page)} has {rows} rows, expected 5")
    require(count == 8, f"the manual reprints Table B-1 {count} times, expected 8")
    return cells


def excerpt_differences(giardia, excerpts):
    """The excerpt cells that differ from Table B-1, by coordinates: the
    pages and the value the excerpts print there."""
    table = {(r[0], r[1], r[2]): r[4] for r in giardia["rows"]}
    differences = {}
    for page, t, p, c, ct in excerpts:
        require((t, p, c) in table, f"page {page} reprints {t} °C, pH {p}, {c} mg/L, not in Table B-1")
        if table[(t, p, c)] != ct:
            differences.setdefault((t, p, c, table[(t, p, c)], ct), []).append(page)
    return differences


# ---------------------------------------------------------------- CSV files


def source_lines(pdf_sha256):
    return [
        "Source: U.S. Environmental Protection Agency, Office of Water (4606M),",
        "  Disinfection Profiling and Benchmarking: Technical Guidance Manual,",
        "  EPA 815-R-20-003, June 2020, Appendix B (CT Tables).",
        f"  PDF SHA-256 {pdf_sha256}.",
    ]


def giardia_comments(table, pdf_sha256, quoted, notes):
    t, p, c = table["temperatures"], table["ph"], table["concentrations"]
    return [
        GIARDIA_TITLE,
        *source_lines(pdf_sha256),
        f"Printed page {table['printed_page']}, PDF page {table['pdf_page']}.",
        "Extracted by scripts/extract_ct_tables.py with pdftotext -layout; every value as printed.",
        f"Units (the table's footnote): {UNITS_FOOTNOTE}",
        "  temperature_c: water temperature, degrees Celsius; ph: pH;",
        "  chlorine_mg_l: free chlorine residual, mg/L; log: log inactivation (3 = 99.9 %);",
        "  ct: CT, min-mg/L.",
        f"Edges: the table prints '<= {t[0]}°C', '<={p[0]}' and '<={c[0]}': the first temperature,",
        "  pH and concentration apply at and below those values. Page " + quoted[EDGE_QUOTE] + ", Example 5-1:",
        "  \"The first section of the table is for temperatures less than or equal to 0.5 °C.",
        "  The first column in that section is for pH values less than or equal to 6.0.\"",
        f"  The last ones ({t[-1]}°C, pH {p[-1]}, {c[-1]} mg/L) carry no mark, and the manual gives",
        "  no rule beyond them; page " + quoted[OUTSIDE_QUOTE] + ", section 5.3: \"PWSs should contact the state",
        "  if the measured pH value is not included in the CT tables in Appendix B.\"",
        f"Axes: temperature_c {' '.join(t)}; ph {' '.join(p)};",
        f"  chlorine_mg_l {' '.join(c)}.",
        *notes,
        "Rows: by temperature, then pH, then chlorine concentration, in the table's order.",
    ]


def virus_comments(table, pdf_sha256):
    t, p = table["temperatures"], table["ph"]
    return [
        VIRUS_TITLE,
        *source_lines(pdf_sha256),
        f"Printed page {table['printed_page']}, PDF page {table['pdf_page']}.",
        "Extracted by scripts/extract_ct_tables.py with pdftotext -layout; every value as printed.",
        f"Units (the table's footnote): {UNITS_FOOTNOTE}",
        "  temperature_c: water temperature, degrees Celsius; ph: the pH column as printed,",
        "  '6-9' for pH 6 to 9 and '10' for pH 10; log: log inactivation (4 = 99.99 %);",
        "  ct: CT, min-mg/L.",
        f"Edges: this table prints its first temperature as {t[0]} without '<='; it has no",
        "  column between pH 9 and 10 and nothing below pH 6 or above pH 10.",
        f"Axes: temperature_c {' '.join(t)}; ph {' '.join(p)}.",
        "Rows: by pH column, then temperature, in the table's order.",
    ]


def csv_text(comments, header, rows):
    out = io.StringIO()
    for line in comments:
        out.write(f"# {line}".rstrip() + "\n")
    writer = csv.writer(out, lineterminator="\n")
    writer.writerow(header)
    writer.writerows(rows)
    return out.getvalue()


def extract(pdf):
    with open(pdf, "rb") as f:
        pdf_sha256 = hashlib.sha256(f.read()).hexdigest()
    pages = read_pages(pdf)
    quoted = check_document(pages)
    giardia = parse_giardia(pages)
    virus = parse_virus(pages)

    # The examples reprint parts of Table B-1; where a reprint differs, the
    # data keep Table B-1 and say so. The one case is 168 against 169.
    differences = excerpt_differences(giardia, parse_excerpts(pages))
    require(differences == {("0.5", "6.5", "0.6", "168", "169"): ["39", "D-27"]},
            f"the excerpts differ from Table B-1 in {differences}, expected one cell: "
            "168, printed 169 on pages 39 and D-27")
    notes = []
    for (t, p, c, kept, other), where in differences.items():
        notes += [f"Note: the excerpts of this table on pages {', '.join(where)} print {other} for",
                  f"  {t}°C, pH {p}, {c} mg/L; this table prints {kept}, kept here."]

    # One column steps unevenly with concentration; kept as printed.
    cells = {(r[0], r[1], r[2]): r[4] for r in giardia["rows"]}
    column = [cells[("0.5", "7.5", c)] for c in giardia["concentrations"]]
    require(column[0:3] == ["237", "239", "246"] and column[8:11] == ["286", "297", "298"],
            f"0.5 °C, pH 7.5 is {column}")
    notes += ["Note: at 0.5°C, pH 7.5 the table steps unevenly with concentration: 237, 239, 246",
              "  at 0.4, 0.6, 0.8 mg/L and 286, 297, 298 at 2.0, 2.2, 2.4 mg/L, where the column's other",
              "  steps are 6 or 7; kept as printed."]

    giardia_chloramine = parse_chloramine(pages, GIARDIA_CHLORAMINE_TITLE, "3")
    virus_chloramine = parse_chloramine(pages, VIRUS_CHLORAMINE_TITLE, "4")
    return {
        GIARDIA_CSV: csv_text(giardia_comments(giardia, pdf_sha256, quoted, notes), GIARDIA_HEADER, giardia["rows"]),
        VIRUS_CSV: csv_text(virus_comments(virus, pdf_sha256), VIRUS_HEADER, virus["rows"]),
        GIARDIA_CHLORAMINE_CSV: csv_text(
            chloramine_comments(giardia_chloramine, GIARDIA_CHLORAMINE_TITLE, "log inactivation (3 = 99.9 %)",
                                pdf_sha256), CHLORAMINE_HEADER, giardia_chloramine["rows"]),
        VIRUS_CHLORAMINE_CSV: csv_text(
            chloramine_comments(virus_chloramine, VIRUS_CHLORAMINE_TITLE, "log inactivation (4 = 99.99 %)",
                                pdf_sha256), CHLORAMINE_HEADER, virus_chloramine["rows"]),
    }


def read_csv(text, header):
    """Comment lines (without '# ') and rows of a CSV file this script wrote."""
    comments = []
    body = []
    for line in text.splitlines():
        if line.startswith("#"):
            require(not body, "a comment line after the header")
            comments.append(line[2:] if line.startswith("# ") else line[1:])
        else:
            body.append(line)
    reader = csv.reader(body)
    require(next(reader) == header, f"the header is not {','.join(header)}")
    return comments, list(reader)


# ---------------------------------------------------------------- C++ fragment


def cxx_strings(values):
    return "{" + ", ".join(f'"{v}"' for v in values) + "}"


def axis_in_order(rows, column):
    seen = []
    for row in rows:
        if row[column] not in seen:
            seen.append(row[column])
    return seen


def chloramine_row(text, log, what):
    comments, rows = read_csv(text, CHLORAMINE_HEADER)
    require([r[0] for r in rows] == ["1", "5", "10", "15", "20", "25"], f"the {what} CSV's temperatures")
    require(all(r[1] == log for r in rows), f"a {what} row for another log")
    require(all(DECIMAL.fullmatch(r[2]) for r in rows), f"a {what} CT that is not a number")
    return comments, [r[0] for r in rows], [r[2] for r in rows]


def generate_inc(giardia_text, virus_text, giardia_chloramine_text, virus_chloramine_text):
    g_comments, g_rows = read_csv(giardia_text, GIARDIA_HEADER)
    v_comments, v_rows = read_csv(virus_text, VIRUS_HEADER)
    gc_comments, c_temps, gc_cells = chloramine_row(giardia_chloramine_text, "3", "Giardia chloramine")
    vc_comments, vc_temps, vc_cells = chloramine_row(virus_chloramine_text, "4", "virus chloramine")
    require(c_temps == vc_temps, "the chloramine tables' temperatures differ")
    temps, phs, concs = (axis_in_order(g_rows, i) for i in range(3))
    require((len(temps), len(phs), len(concs)) == (6, 7, 14), "the Giardia CSV is not 6 x 7 x 14")
    g = {}
    for t, p, c, log, ct in g_rows:
        require(log == "3", f"a Giardia row for log {log}")
        require((t, p, c) not in g, f"the Giardia CSV repeats {t}, {p}, {c}")
        g[(t, p, c)] = ct
    require(len(g) == 6 * 7 * 14, "the Giardia CSV is not a complete grid")

    v_temps = axis_in_order(v_rows, 0)
    v_phs = axis_in_order(v_rows, 1)
    require(len(v_temps) == 6 and v_phs == ["6-9", "10"], "the virus CSV is not 6 temperatures x pH 6-9, 10")
    v = {}
    for t, p, log, ct in v_rows:
        require(log == "4", f"a virus row for log {log}")
        require((t, p) not in v, f"the virus CSV repeats {t}, {p}")
        v[(t, p)] = ct
    require(len(v) == 12, "the virus CSV is not a complete grid")

    out = []
    w = out.append
    w("// CT tables of free chlorine and chloramines, generated by scripts/extract_ct_tables.py")
    w(f"// from {GIARDIA_CSV.replace(os.sep, '/')}, {VIRUS_CSV.replace(os.sep, '/')},")
    w(f"// {GIARDIA_CHLORAMINE_CSV.replace(os.sep, '/')} and {VIRUS_CHLORAMINE_CSV.replace(os.sep, '/')}; do not edit.")
    w("//")
    w("// Every value is the decimal text printed in the manual, to be read with the")
    w("// same parser as the user's input, so that a typed 0,8 or 6,5 finds its row")
    w("// exactly. Include inside a namespace; the fragment needs no header.")
    w("//")
    w("// kGiardiaCt3Log[t][p][c] is the CT for 3-log Giardia inactivation at")
    w("// kGiardiaTemperatures[t], kGiardiaPh[p] and kGiardiaChlorine[c];")
    w("// kVirusCt4LogPh6To9[t] and kVirusCt4LogPh10[t] the CT for 4-log virus")
    w("// inactivation at kVirusTemperatures[t]. CT in min-mg/L, temperature in °C,")
    w("// free chlorine in mg/L. kChloramineGiardiaCt3Log[t] and kChloramineVirusCt4Log[t]")
    w("// the same for chloramines at kChloramineTemperatures[t].")
    for comments in (g_comments, v_comments, gc_comments, vc_comments):
        w("//")
        for line in comments:
            if not line.startswith("Rows:"):
                w(f"// {line}".rstrip())
    w("")
    w(f"inline constexpr int kGiardiaTemperatureCount = {len(temps)};")
    w(f"inline constexpr int kGiardiaPhCount = {len(phs)};")
    w(f"inline constexpr int kGiardiaChlorineCount = {len(concs)};")
    w(f"inline constexpr const char* kGiardiaTemperatures[kGiardiaTemperatureCount] = {cxx_strings(temps)};")
    w(f"inline constexpr const char* kGiardiaPh[kGiardiaPhCount] = {cxx_strings(phs)};")
    w("inline constexpr const char* kGiardiaChlorine[kGiardiaChlorineCount] = {")
    w(f"    {cxx_strings(concs)[1:]};")
    w("")
    w("inline constexpr const char* kGiardiaCt3Log[kGiardiaTemperatureCount][kGiardiaPhCount]"
      "[kGiardiaChlorineCount] = {")
    for t in temps:
        w(f"    {{  // {t} °C")
        for p in phs:
            w(f"        {cxx_strings(g[(t, p, c)] for c in concs)},  // pH {p}")
        w("    },")
    w("};")
    w("")
    w(f"inline constexpr int kVirusTemperatureCount = {len(v_temps)};")
    w(f"inline constexpr const char* kVirusTemperatures[kVirusTemperatureCount] = {cxx_strings(v_temps)};")
    w("inline constexpr const char* kVirusCt4LogPh6To9[kVirusTemperatureCount] = "
      f"{cxx_strings(v[(t, '6-9')] for t in v_temps)};")
    w("inline constexpr const char* kVirusCt4LogPh10[kVirusTemperatureCount] = "
      f"{cxx_strings(v[(t, '10')] for t in v_temps)};")
    w("")
    w(f"inline constexpr int kChloramineTemperatureCount = {len(c_temps)};")
    w(f"inline constexpr const char* kChloramineTemperatures[kChloramineTemperatureCount] = {cxx_strings(c_temps)};")
    w(f"inline constexpr const char* kChloramineGiardiaCt3Log[kChloramineTemperatureCount] = {cxx_strings(gc_cells)};")
    w(f"inline constexpr const char* kChloramineVirusCt4Log[kChloramineTemperatureCount] = {cxx_strings(vc_cells)};")
    return "\n".join(out) + "\n"


# ---------------------------------------------------------------- main


def read_committed(path):
    with open(os.path.join(ROOT, path), encoding="utf-8") as f:
        return f.read()


def write(path, text):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)
    print(f"wrote {path}")


def compare(expected):
    """Names the committed files that differ from the expected texts."""
    stale = []
    for path, text in expected.items():
        try:
            committed = read_committed(path)
        except FileNotFoundError:
            committed = None
        if committed != text:
            stale.append(path)
    return stale


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0],
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--pdf", help="EPA 815-R-20-003, the PDF to extract from")
    mode = parser.add_mutually_exclusive_group()
    mode.add_argument("--check", action="store_true",
                      help="extract from the PDF and fail when a committed file differs")
    mode.add_argument("--check-generated", action="store_true",
                      help="fail when core/ct_table_data.inc differs from what the CSV files give")
    mode.add_argument("--write-generated", action="store_true",
                      help="write core/ct_table_data.inc from the CSV files")
    args = parser.parse_args()

    try:
        if args.check_generated or args.write_generated:
            expected = {INC: generate_inc(read_committed(GIARDIA_CSV), read_committed(VIRUS_CSV),
                                          read_committed(GIARDIA_CHLORAMINE_CSV), read_committed(VIRUS_CHLORAMINE_CSV))}
        else:
            if not args.pdf:
                parser.error("--pdf is needed to extract the tables")
            expected = extract(args.pdf)
            expected[INC] = generate_inc(expected[GIARDIA_CSV], expected[VIRUS_CSV], expected[GIARDIA_CHLORAMINE_CSV],
                                         expected[VIRUS_CHLORAMINE_CSV])
    except ExtractionError as e:
        print(f"extract_ct_tables: {e}", file=sys.stderr)
        return 1

    if args.check or args.check_generated:
        stale = compare(expected)
        for path in stale:
            print(f"extract_ct_tables: {path} differs from what "
                  f"{'the CSV files give' if args.check_generated else 'the PDF gives'}", file=sys.stderr)
        return 1 if stale else 0
    for path, text in expected.items():
        write(path, text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
