#!/usr/bin/env python3
"""A schedule solved in Python as `brelko42 solve --input FILE` solves it: the csv module reads
the rows (id, E, Fy, K, L, and r or shape with axis), the formula of bench/batch_table.py
computes each in the same single-precision steps, shapes come from the same published
database, and each row is written back with its results. Only rows that solve are handled (the
benchmark's schedules hold no others). The comparison program of bench/schedule_bench.sh.
With --repr the numbers are written as Python's repr of the double (3.700000047683716), which
is not brelko42's text but takes Python less time: the comparison most kind to Python."""

import csv
import sys
from pathlib import Path

from batch_table import TWICE_PI_SQUARED, single, stresses

DATABASE = Path(__file__).resolve().parent.parent / "data" / "aisc-shapes-database-v16.0.csv"


def shortest(value):
    """The shortest decimal that reads back to the float, plain or with an exponent, as
    brelko42 writes it."""
    if value == 0:
        return "0"
    for digits in range(1, 10):
        text = f"{value:.{digits - 1}e}"
        if single(float(text)) == value:
            break
    mantissa, exponent = text.split("e")
    exponent = int(exponent)
    negative = mantissa.startswith("-")
    figures = mantissa.lstrip("-").replace(".", "").rstrip("0") or "0"
    count = len(figures)
    if exponent >= count - 1:
        plain = figures + "0" * (exponent - count + 1)
    elif exponent < 0:
        plain = "0." + "0" * (-exponent - 1) + figures
    else:
        plain = figures[: exponent + 1] + "." + figures[exponent + 1 :]
    scientific = figures[0] + ("." + figures[1:] if count > 1 else "") + f"e{'-' if exponent < 0 else '+'}{abs(exponent):02d}"
    return ("-" if negative else "") + (scientific if len(scientific) < len(plain) else plain)


def load_shapes():
    """Label key -> (rx, ry, rz), for the US and the SI labels; 0 where none is given."""
    with open(DATABASE, encoding="utf-8-sig", newline="") as file:
        rows = csv.reader(file)
        header = next(rows)
        at = {}
        for i, name in enumerate(header):
            at.setdefault(name, []).append(i)
        shapes = {}
        for row in rows:
            if not row[0]:
                continue
            for half in (0, 1):
                figures = []
                for name in ("rx", "ry", "rz"):
                    text = row[at[name][half]]
                    figures.append(0.0 if text == "\u2013" else single(float(text)))
                shapes[row[at["AISC_Manual_Label"][half]].upper()] = figures
        return shapes


def shape_radius(shapes, name, axis):
    radii = shapes[name.upper().replace(" ", "")]
    if axis:
        index = "xyz".index(axis.lower())
    else:
        index = min((i for i in range(3) if radii[i] != 0), key=lambda i: (radii[i], i))
    return "xyz"[index], radii[index]


def main():
    global shortest
    if "--repr" in sys.argv:
        sys.argv.remove("--repr")
        shortest = repr
    shapes = load_shapes()
    materials = {}
    with open(sys.argv[1], encoding="utf-8-sig", newline="") as file:
        rows = csv.reader(file)
        header = next(rows)
        place = {name.strip().lower(): i for i, name in enumerate(header)}
        has_r, has_shape, has_axis = "r" in place, "shape" in place, "axis" in place
        out = csv.writer(sys.stdout, lineterminator="\n")
        added = (["axis"] if has_shape and not has_axis else []) + ([] if has_r else ["r"])
        out.writerow(header + added + ["KLr", "Scr", "FS", "Fa", "Type", "error"])
        for row in rows:
            E, Fy = single(float(row[place["e"]])), single(float(row[place["fy"]]))
            K, L = single(float(row[place["k"]])), single(float(row[place["l"]]))
            extra = []
            if has_shape and row[place["shape"]]:
                axis, r = shape_radius(shapes, row[place["shape"]], row[place["axis"]] if has_axis else "")
                if has_axis and not row[place["axis"]]:
                    row[place["axis"]] = axis
                elif not has_axis:
                    extra.append(axis)
                if has_r:
                    row[place["r"]] = shortest(r)
                else:
                    extra.append(shortest(r))
            else:
                r = single(float(row[place["r"]]))
                if has_shape and not has_axis:
                    extra.append("")
            Cc = materials.get((E, Fy))
            if Cc is None:
                Cc = materials[(E, Fy)] = single((TWICE_PI_SQUARED * E / Fy) ** 0.5)
            KLr = single(K * L / r)
            Scr, FS, Fa, label = stresses(KLr, Cc, E, Fy)
            out.writerow(row + extra + [shortest(KLr), shortest(Scr), shortest(FS), shortest(Fa), label, ""])


if __name__ == "__main__":
    main()
