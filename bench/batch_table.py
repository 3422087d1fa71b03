#!/usr/bin/env python3
"""The 200 rows of `brelko42 table -E E --Fy FY --format csv`, computed in Python: each
operation in double precision from single-precision operands, each kept value rounded to
single precision, and each number printed with the fewest digits that read back to it (the
values of this table never need exponent notation, where the two programs might differ).
The comparison program of bench/batch_bench.sh, which checks that both print the same."""

import struct
import sys


def single(value):
    return struct.unpack("f", struct.pack("f", value))[0]


def from_bits(bits):
    return struct.unpack("f", struct.pack("I", bits))[0]


TWICE_PI_SQUARED = from_bits(0x419DE9D6)
PI_SQUARED = from_bits(0x411DE9D6)
FIVE_THIRDS = from_bits(0x3FD55555)
SLENDER_SAFETY = from_bits(0x3FF55555)


def shortest(value):
    for digits in range(1, 10):
        text = f"{value:.{digits}g}"
        if single(float(text)) == value:
            return text
    return repr(value)


def stresses(KLr, Cc, E, Fy):
    if KLr <= Cc:
        Scr = single((1 - KLr / (Cc * Cc * 2) * KLr) * Fy)
        FS = single((KLr / (Cc * 8)) * 3 - (KLr / (Cc**3.0 * 8)) * KLr * KLr + FIVE_THIRDS)
        return Scr, FS, single(Scr / FS), "Short"
    Scr = single(E / (KLr * KLr) * PI_SQUARED)
    FS = SLENDER_SAFETY
    return Scr, FS, single(Scr / FS), "Slender"


def main():
    E, Fy = single(float(sys.argv[1])), single(float(sys.argv[2]))
    Cc = single((TWICE_PI_SQUARED * E / Fy) ** 0.5)
    lines = ["KLr,Scr,FS,Fa,Type"]
    for KLr in range(1, 201):
        Scr, FS, Fa, label = stresses(float(KLr), Cc, E, Fy)
        lines.append(f"{KLr},{shortest(Scr)},{shortest(FS)},{shortest(Fa)},{label}")
    sys.stdout.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
