#!/usr/bin/python3
"""An exact model of the number text, with rationals: every extended step
rounded to a 64-bit significand (ties to even), the powers of ten rounded the
same way, the decimal exponent found exactly. It checks the cases that
number_text_cases prints, digit for digit and bit for bit.

    number_text_reference.py PATH/TO/number_text_cases 20000

It runs the case generator itself and fails when the generator fails, when
it prints fewer or more than two lines per case (one to format, one to
parse), or when any case differs from the model.
"""
import subprocess
import sys
from fractions import Fraction


def pow2(e):
    return Fraction(2) ** e if e >= 0 else Fraction(1, 2 ** -e)


def parse_hex(s):
    negative = s.startswith("-")
    mantissa, exponent = s.lstrip("-")[2:].split("p")
    whole, _, fraction = mantissa.partition(".")
    v = Fraction(int(whole + fraction, 16)) * pow2(int(exponent) - 4 * len(fraction))
    return -v if negative else v


def round_half_even(v):
    q, r = divmod(v.numerator, v.denominator)
    if 2 * r > v.denominator or (2 * r == v.denominator and q % 2 == 1):
        q += 1
    return q


def extended(v):
    """The nearest value with a 64-bit significand (the normal range only)."""
    if v == 0:
        return v
    a = abs(v)
    e = a.numerator.bit_length() - a.denominator.bit_length()
    if pow2(e) > a:
        e -= 1
    r = Fraction(round_half_even(a * pow2(63 - e))) * pow2(e - 63)
    return r if v > 0 else -r


POWERS = {}


def power_of_ten(m):
    if m not in POWERS:
        POWERS[m] = extended(Fraction(10) ** m)
    return POWERS[m]


def scale(v, k):
    if k == 0:
        return v
    m = abs(k)
    steps = [m % 32] + ([32 * ((m // 32) % 16)] if (m // 32) % 16 else []) + ([512 * (m // 512)] if m // 512 else [])
    for p in steps:
        v = extended(v * power_of_ten(p) if k > 0 else v / power_of_ten(p))
    return v


def format_quantity(x):
    if x == 0:
        return "0"
    a = abs(x)
    n = 0
    while Fraction(10) ** n <= a:
        n += 1
    while n > -5000 and Fraction(10) ** (n - 1) > a:
        n -= 1
    w = round_half_even(scale(a, 18 - n))
    if w >= 10 ** 18:
        w = round_half_even(extended(Fraction(w, 10)))
        n += 1
    d = w // 1000 + (1 if (w // 100) % 10 >= 5 else 0)
    if d == 10 ** 15:
        d, n = 10 ** 14, n + 1
    digits = str(d).rstrip("0")
    count = len(digits)
    sign = "-" if x < 0 else ""
    if n > 15 or n < -3:
        return sign + digits[0] + ("." + digits[1:] if count > 1 else "") + "E" + str(n - 1)
    if n >= 1:
        return sign + (digits + "0" * (n - count) if count <= n else digits[:n] + "." + digits[n:])
    return sign + "0." + "0" * -n + digits


def parse_quantity(text):
    mantissa, _, exponent = text.partition("E")
    whole, _, fraction = mantissa.partition(",")
    w = Fraction(0)
    for c in whole + fraction:
        w = extended(extended(w * 10) + int(c))
    e = int(exponent) if exponent not in ("", "-") else 0
    return scale(w, e - len(fraction)) if w else Fraction(0)


def main(argv):
    if len(argv) != 3:
        print("usage: number_text_reference.py CASE_PROGRAM COUNT", file=sys.stderr)
        return 2
    program, count = argv[1], int(argv[2])
    run = subprocess.run([program, str(count)], stdout=subprocess.PIPE, text=True)
    if run.returncode != 0:
        print("FAIL: the case generator exited with %d" % run.returncode)
        return 1
    lines = run.stdout.splitlines()
    if count <= 0 or len(lines) != 2 * count:
        print("FAIL: %d cases asked for, %d lines received" % (count, len(lines)))
        return 1
    checked = failed = 0
    for line in lines:
        kind, given, got = line.split()
        if kind == "F":
            want = format_quantity(parse_hex(given))
            ok = want == got
        else:
            want = parse_quantity(given)
            ok = parse_hex(got) == want
        checked += 1
        if not ok:
            failed += 1
            if failed <= 10:
                print("FAIL: %s %s gave %s, the model %s" % (kind, given, got, want))
    print("%d passed, %d failed" % (checked - failed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
