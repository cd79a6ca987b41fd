#!/usr/bin/python3
"""The free chlorine CT tables in core/data against the manual they come from,

    US EPA, Disinfection Profiling and Benchmarking: Technical Guidance Manual,
    EPA 815-R-20-003, June 2020 (Table B-1 on page B-2, Table B-2 on B-3),

without the manual: every cell that the manual reprints or quotes elsewhere
must be found at the same place in the data; the grids must be complete and
behave as the printed tables do (each property below holds for every cell of
the printed table); and core/ct_table_data.inc must be what the CSV files
give.
"""
import csv
import math
import os
import subprocess
import sys
import unittest
from fractions import Fraction

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
GIARDIA_CSV = os.path.join(ROOT, "core", "data", "ct_giardia_free_chlorine.csv")
VIRUS_CSV = os.path.join(ROOT, "core", "data", "ct_virus_free_chlorine.csv")
GIARDIA_CHLORAMINE_CSV = os.path.join(ROOT, "core", "data", "ct_giardia_chloramine.csv")
VIRUS_CHLORAMINE_CSV = os.path.join(ROOT, "core", "data", "ct_virus_chloramine.csv")
EXTRACT = os.path.join(ROOT, "scripts", "extract_ct_tables.py")

TEMPERATURES = ["0.5", "5", "10", "15", "20", "25"]
PH = ["6.0", "6.5", "7.0", "7.5", "8.0", "8.5", "9.0"]
CHLORINE = ["0.4", "0.6", "0.8", "1.0", "1.2", "1.4", "1.6", "1.8", "2.0", "2.2", "2.4", "2.6", "2.8", "3.0"]

# The parts of Table B-1 that the manual reprints, as printed: the page, the
# temperature, and rows of chlorine concentration followed by the CT at pH
# <=6.0, 6.5, 7.0, 7.5, 8.0, 8.5 and 9.0 (every reprint has these seven).
EXCERPTS = [
    # Table 5-1, "Excerpt from Table B-1", page 39 (PDF page 49), Example 5-1.
    ("39", "0.5", """
        0.4  137 163 195 237 277 329 390
        0.6  141 169 200 239 286 342 407
        0.8  145 172 205 246 295 354 422
        1.0  148 176 210 253 304 365 437
        1.2  152 180 215 259 313 376 451"""),
    # Appendix D, Example D-1, page D-4 (PDF page 106).
    ("D-4", "10", """
        0.4  73  88  104 125 149 177 209
        0.6  75  90  107 128 153 183 218
        0.8  78  92  110 131 158 189 226
        1.0  79  94  112 134 162 195 234
        1.2  80  95  114 137 166 200 240"""),
    # Appendix D, page D-11 (PDF page 113).
    ("D-11", "10", """
        0.6  75  90  107 128 153 183 218
        0.8  78  92  110 131 158 189 226
        1.0  79  94  112 134 162 195 234
        1.2  80  95  114 137 166 200 240
        1.4  82  98  116 140 170 206 247"""),
    # Appendix D, page D-14 (PDF page 116).
    ("D-14", "10", """
        0.8  78  92  110 131 158 189 226
        1.0  79  94  112 134 162 195 234
        1.2  80  95  114 137 166 200 240
        1.4  82  98  116 140 170 206 247
        1.6  83  99  119 144 174 211 253"""),
    # Appendix D, page D-27 (PDF page 129).
    ("D-27", "0.5", """
        0.4  137 163 195 237 277 329 390
        0.6  141 169 200 239 286 342 407
        0.8  145 172 205 246 295 354 422
        1.0  148 176 210 253 304 365 437
        1.2  152 180 215 259 313 376 451"""),
    # Appendix H, Example H-1 (conservative estimate), page H-2 (PDF page 154).
    ("H-2", "5", """
        0.4  97  117 139 166 198 236 279
        0.6  100 120 143 171 204 244 291
        0.8  103 122 146 175 210 252 301
        1.0  105 125 149 179 216 260 312
        1.2  107 127 152 183 221 267 320"""),
    # Appendix H, Example H-2 (interpolation) step 1, page H-4 (PDF page 156).
    ("H-4", "5", """
        0.4  97  117 139 166 198 236 279
        0.6  100 120 143 171 204 244 291
        0.8  103 122 146 175 210 252 301
        1.0  105 125 149 179 216 260 312
        1.2  107 127 152 183 221 267 320"""),
    # Appendix H, Example H-2 step 2, page H-5 (PDF page 157).
    ("H-5", "10", """
        0.4  73  88  104 125 149 177 209
        0.6  75  90  107 128 153 183 218
        0.8  78  92  110 131 158 189 226
        1.0  79  94  112 134 162 195 234
        1.2  80  95  114 137 166 200 240"""),
]

# Cells that the manual's examples name in their text: page, temperature, pH,
# chlorine, CT.
QUOTED = [
    ("39", "0.5", "6.0", "0.8", "145"),   # Example 5-1, step 4
    ("D-4", "10", "6.0", "1.0", "79"),
    ("D-11", "10", "7.5", "1.0", "134"),
    ("D-14", "10", "7.5", "1.2", "137"),
    ("D-27", "0.5", "7.0", "0.8", "205"),
    ("H-2", "5", "7.0", "1.0", "149"),    # Example H-1, step 4
    ("H-4", "5", "7.0", "0.8", "146"),    # Example H-2, step 1
    ("H-4", "5", "6.5", "0.8", "122"),
    ("H-5", "10", "7.0", "0.8", "110"),   # Example H-2, step 2
    ("H-5", "10", "6.5", "0.8", "92"),
]

# The one cell where the reprints disagree with Table B-1 (0.5 °C, pH 6.5,
# 0.6 mg/L): Table B-1 prints 168, Table 5-1 and page D-27 print 169. The data
# keep Table B-1.
DISAGREEMENT = (("0.5", "6.5", "0.6"), "168", "169", {"39", "D-27"})

# The one column where CT does not grow smoothly with concentration in the
# printed table: 0.5 °C, pH 7.5 steps by 2 from 237 to 239 at 0.6 mg/L, where
# its other steps are 6 or 7, and by 11 then 1 through 286, 297, 298 at 2.0,
# 2.2 and 2.4 mg/L. The uneven steps end at these concentrations.
UNEVEN_COLUMN = ("0.5", "7.5")
UNEVEN_STEPS = ["0.6", "2.0", "2.2", "2.4"]
UNEVEN_CELLS = {"0.6": "239", "2.2": "297"}


def read_csv(path):
    with open(path, encoding="utf-8") as f:
        lines = [line for line in f if not line.startswith("#")]
    rows = list(csv.reader(lines))
    return rows[0], rows[1:]


def giardia():
    header, rows = read_csv(GIARDIA_CSV)
    assert header == ["temperature_c", "ph", "chlorine_mg_l", "log", "ct"], header
    return rows


def giardia_grid():
    return {(t, p, c): ct for t, p, c, _, ct in giardia()}


def virus_grid():
    header, rows = read_csv(VIRUS_CSV)
    assert header == ["temperature_c", "ph", "log", "ct"], header
    return {(t, p): ct for t, p, _, ct in rows}


def excerpt_cells():
    """(page, temperature, pH, chlorine, CT) of every reprinted cell."""
    for page, t, text in EXCERPTS:
        for line in text.strip().splitlines():
            c, *cells = line.split()
            assert len(cells) == len(PH), (page, line)
            for p, ct in zip(PH, cells):
                yield page, t, p, c, ct


def smith(t, p, c):
    """Smith et al. (1995), the regression of Appendix H, for 3-log."""
    t, p, c = float(t), float(p), float(c)
    if t < 12.5:
        return (0.353 * 3) * (12.006 + math.exp(2.46 - 0.073 * t + 0.125 * c + 0.389 * p))
    return (0.361 * 3) * (-2.261 + math.exp(2.69 - 0.065 * t + 0.111 * c + 0.361 * p))


class Reprints(unittest.TestCase):
    def test_every_reprinted_cell_is_in_the_data(self):
        grid = giardia_grid()
        key, _, reprinted, pages = DISAGREEMENT
        count = 0
        for page, t, p, c, ct in excerpt_cells():
            if (t, p, c) == key and page in pages:
                self.assertEqual(ct, reprinted, f"page {page}")
                continue
            with self.subTest(page=page, temperature=t, ph=p, chlorine=c):
                self.assertEqual(grid.get((t, p, c)), ct)
            count += 1
        self.assertEqual(count, 8 * 35 - 2)

    def test_the_reprints_disagree_with_table_b1_in_one_cell(self):
        key, kept, reprinted, pages = DISAGREEMENT
        self.assertEqual(giardia_grid()[key], kept)
        self.assertEqual({page: ct for page, t, p, c, ct in excerpt_cells() if (t, p, c) == key},
                         {page: reprinted for page in pages})

    def test_cells_named_in_the_examples(self):
        grid = giardia_grid()
        for page, t, p, c, ct in QUOTED:
            with self.subTest(page=page, temperature=t, ph=p, chlorine=c):
                self.assertEqual(grid.get((t, p, c)), ct)

    def test_example_h1_conservative_estimate(self):
        # Page H-1 and H-2: 6 °C, pH 6.7 and 0.9 mg/L are looked up at the next
        # lower temperature, the next higher pH and the next higher residual.
        self.assertEqual(giardia_grid()[("5", "7.0", "1.0")], "149")

    def test_example_h2_interpolation(self):
        # Pages H-3 to H-8: 6 °C, pH 6.7, 0.9 mg/L; pH first, then temperature,
        # then concentration, each result printed to 0.1 and used as printed.
        grid = giardia_grid()

        def ct(t, p, c):
            return Fraction(grid[(t, p, c)])

        def between(x0, y0, x1, y1, x):
            return y0 + (y1 - y0) * (x - x0) / (x1 - x0)

        def printed(v):
            return round(v, 1)

        f = Fraction
        steps = {}
        for c in ("0.8", "1.0"):
            at5 = printed(between(f("6.5"), ct("5", "6.5", c), f("7.0"), ct("5", "7.0", c), f("6.7")))
            at10 = printed(between(f("6.5"), ct("10", "6.5", c), f("7.0"), ct("10", "7.0", c), f("6.7")))
            steps[c] = (at5, at10, printed(between(f(5), f(at5), f(10), f(at10), f(6))))
        self.assertEqual(steps["0.8"], (f("131.6"), f("99.2"), f("125.1")))   # steps 1 to 3
        self.assertEqual(steps["1.0"], (f("134.6"), f("101.2"), f("127.9")))  # step 4
        answer = printed(between(f("0.8"), f(steps["0.8"][2]), f("1.0"), f(steps["1.0"][2]), f("0.9")))
        self.assertEqual(answer, f("126.5"))                                 # step 5


class GiardiaTable(unittest.TestCase):
    def test_complete_grid_in_order(self):
        rows = giardia()
        expected = [(t, p, c) for t in TEMPERATURES for p in PH for c in CHLORINE]
        self.assertEqual([(t, p, c) for t, p, c, _, _ in rows], expected)
        self.assertEqual({log for _, _, _, log, _ in rows}, {"3"})

    def test_every_value_a_positive_whole_number_as_printed(self):
        for t, p, c, _, ct in giardia():
            with self.subTest(temperature=t, ph=p, chlorine=c):
                self.assertTrue(ct.isdigit() and not ct.startswith("0"), ct)

    def test_ct_grows_with_ph(self):
        # Strictly, in the printed table.
        grid = giardia_grid()
        for t in TEMPERATURES:
            for c in CHLORINE:
                column = [int(grid[(t, p, c)]) for p in PH]
                with self.subTest(temperature=t, chlorine=c):
                    self.assertTrue(all(a < b for a, b in zip(column, column[1:])), column)

    def test_ct_falls_with_temperature(self):
        # Strictly, and each 5 °C step divides CT by 1.31 to 1.52 in the
        # printed table.
        grid = giardia_grid()
        for p in PH:
            for c in CHLORINE:
                column = [int(grid[(t, p, c)]) for t in TEMPERATURES]
                with self.subTest(ph=p, chlorine=c):
                    self.assertTrue(all(1.30 < a / b < 1.53 for a, b in zip(column, column[1:])), column)

    def test_ct_grows_smoothly_with_concentration(self):
        # Never decreasing (equal neighbours occur at 20 and 25 °C), and each
        # step to the next concentration differs from the step before it by at
        # most 3, except in the one uneven column of the printed table.
        grid = giardia_grid()
        for t in TEMPERATURES:
            for p in PH:
                column = [int(grid[(t, p, c)]) for c in CHLORINE]
                steps = [b - a for a, b in zip(column, column[1:])]
                with self.subTest(temperature=t, ph=p):
                    self.assertTrue(all(s >= 0 for s in steps), column)
                    uneven = [CHLORINE[i + 1] for i in range(len(steps) - 1) if abs(steps[i + 1] - steps[i]) > 3]
                    if (t, p) == UNEVEN_COLUMN:
                        self.assertEqual(uneven, UNEVEN_STEPS, column)
                        self.assertEqual({c: grid[(t, p, c)] for c in UNEVEN_CELLS}, UNEVEN_CELLS)
                    else:
                        self.assertEqual(uneven, [], column)

    def test_regression_is_not_below_the_table(self):
        # Appendix H (page H-9): Smith et al.'s model "directly predicts CT
        # values that are equal to or greater than the original CT values".
        # In the printed table it lies between the table and 18 % above it.
        grid = giardia_grid()
        for (t, p, c), ct in grid.items():
            with self.subTest(temperature=t, ph=p, chlorine=c):
                self.assertTrue(1.0 <= smith(t, p, c) / int(ct) < 1.18, (ct, smith(t, p, c)))

    def test_example_h3_regression(self):
        # Page H-9: 6 °C, 0.9 mg/L, pH 6.7 give 134 min-mg/L.
        self.assertEqual(round(smith("6", "6.7", "0.9")), 134)


class VirusTable(unittest.TestCase):
    def test_complete_grid(self):
        grid = virus_grid()
        self.assertEqual(sorted(grid), sorted((t, p) for t in TEMPERATURES for p in ("6-9", "10")))
        for key, ct in grid.items():
            with self.subTest(key=key):
                self.assertTrue(ct.isdigit() and not ct.startswith("0"), ct)

    def test_ct_falls_with_temperature(self):
        grid = virus_grid()
        for p in ("6-9", "10"):
            column = [int(grid[(t, p)]) for t in TEMPERATURES]
            with self.subTest(ph=p):
                self.assertTrue(all(a > b for a, b in zip(column, column[1:])), column)

    def test_ph_10_is_seven_and_a_half_times_ph_6_to_9(self):
        # Within the rounding to whole numbers (20 °C: 3 and 22) in the printed
        # table.
        grid = virus_grid()
        for t in TEMPERATURES:
            with self.subTest(temperature=t):
                self.assertLessEqual(abs(int(grid[(t, "10")]) - Fraction(15, 2) * int(grid[(t, "6-9")])),
                                     Fraction(1, 2))

    def test_values_as_printed_on_page_b3(self):
        grid = virus_grid()
        self.assertEqual([grid[(t, "6-9")] for t in TEMPERATURES], ["12", "8", "6", "4", "3", "2"])
        self.assertEqual([grid[(t, "10")] for t in TEMPERATURES], ["90", "60", "45", "30", "22", "15"])


class ChloramineTables(unittest.TestCase):
    # Tables B-7 and B-8, page B-4: one row each, thousands grouped by commas
    # in print. Example 5-3 (page 45) and Example F (Table B-7 quoted) use
    # 1,850 min-mg/L at 10 °C.
    def test_values_as_printed_on_page_b4(self):
        for path, printed in ((GIARDIA_CHLORAMINE_CSV, ["3800", "2200", "1850", "1500", "1100", "750"]),
                              (VIRUS_CHLORAMINE_CSV, ["2883", "1988", "1491", "994", "746", "497"])):
            header, rows = read_csv(path)
            with self.subTest(table=path):
                self.assertEqual(header, ["temperature_c", "log", "ct"])
                self.assertEqual([r[0] for r in rows], ["1", "5", "10", "15", "20", "25"])
                self.assertEqual([r[2] for r in rows], printed)

    def test_example_5_3_segment_3(self):
        _, rows = read_csv(GIARDIA_CHLORAMINE_CSV)
        self.assertEqual(dict((r[0], r[2]) for r in rows)["10"], "1850")


class Generated(unittest.TestCase):
    def test_the_cxx_fragment_is_what_the_csv_files_give(self):
        result = subprocess.run([sys.executable, EXTRACT, "--check-generated"], capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stderr)


if __name__ == "__main__":
    unittest.main()
