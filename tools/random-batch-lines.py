#!/usr/bin/env python3
"""Writes random `combcalc-cli --batch` lines to standard output.

Usage: random-batch-lines.py LINES [SEED]

Every routine, every text form of the input rules (spaces, signs, leading
zeros, the hexadecimal prefixes, the 32-bit edges, texts that are no
integer) and some usage problems. The arguments stay where one line costs
microseconds to milliseconds (the partition counts with large n and the
sums of thousands of terms would make a long run of one line), so that a
million lines compare in minutes even under emulation. The same LINES and
SEED give the same lines with every Python 3.
"""
import random
import sys

ROUTINES_OF_N_AND_K = [
    "IntPower", "Arrangements", "Combinations", "CombinationsRep", "Rencontres",
    "DistinctIntoDistinct", "Surjections", "IdenticalIntoDistinct", "IdenticalOntoDistinct",
    "DistinctIntoIdentical", "Stirling2", "PartitionsAtMost", "PartitionsExactly",
]
CHEAP_SUMS = {"Surjections", "Stirling2", "DistinctIntoIdentical"}
PARTITIONS = {"PartitionsAtMost", "PartitionsExactly"}
EDGES = [-2147483648, -2147483647, -1, 0, 1, 2, 2147483646, 2147483647]


def integer(rng, routine, role):
    """An argument in the region where the routine's results change kind."""
    roll = rng.random()
    if roll < 0.55:
        return rng.randint(-8, 70)
    if roll < 0.70:
        return rng.randint(-300, 300)
    if roll < 0.80:
        return rng.choice(EDGES)
    if routine in PARTITIONS:
        # Large n only with few parts, large k only with small n.
        return rng.randint(300, 2000) if role == "n" else rng.randint(0, 3)
    if routine in CHEAP_SUMS and role == "k":
        return rng.randint(1740, 1760) if rng.random() < 0.2 else rng.randint(100, 400)
    return rng.randint(1700, 1800) if rng.random() < 0.5 else rng.randint(-2147483648, 2147483647)


def text_of(rng, value):
    """One of the texts that read as value, or now and then one that does not."""
    roll = rng.random()
    if roll < 0.60:
        return str(value)
    if roll < 0.70:
        sign = "-" if value < 0 else rng.choice(["", "+"])
        return " " * rng.randint(1, 3) + sign + "0" * rng.randint(1, 4) + str(abs(value))
    if roll < 0.82:
        bits = value & 0xFFFFFFFF
        digits = format(bits, rng.choice(["x", "X"]))
        prefix = rng.choice(["$", "x", "X", "0x", "0X"])
        if rng.random() < 0.3 and bits != 0:
            # "-$..." negates modulo 2^32.
            return "-" + prefix + format((-bits) & 0xFFFFFFFF, "x")
        return prefix + "0" * rng.randint(0, 2) + digits
    return rng.choice([
        "", " ", "  ", "-", "+", "$", "0x", "1 ", "\t1", "1.5", "1e3", "--1", "+-1", "00x1",
        "2147483648", "-2147483649", "$100000000", "12a", "\u00a01", "\u0661", "<b>7</b>",
        "99999999999999999999", "x-1", "- 1", str(value) + "'", "0x" + "F" * 9,
    ])


def line(rng):
    roll = rng.random()
    if roll < 0.01:
        return rng.choice([
            "Nothing\t1\t2", "Combinations\t5", "Derangements\t5\t1", "", "combinations\t5\t2",
            "IntPower\t1\t2\t3",
        ])
    if roll < 0.08:
        n = integer(rng, "Derangements", "n")
        return "Derangements\t" + text_of(rng, n)
    routine = rng.choice(ROUTINES_OF_N_AND_K)
    n = integer(rng, routine, "n")
    k = integer(rng, routine, "k")
    if routine in PARTITIONS and n > 300 and k > 3:
        k = rng.randint(0, 3)
    return routine + "\t" + text_of(rng, n) + "\t" + text_of(rng, k)


def main():
    count = int(sys.argv[1])
    rng = random.Random(int(sys.argv[2]) if len(sys.argv) > 2 else 20261223)
    out = sys.stdout
    for _ in range(count):
        out.write(line(rng) + "\n")


if __name__ == "__main__":
    main()
