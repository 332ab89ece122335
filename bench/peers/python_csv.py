#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Peer: the conversion with nothing but Python's standard library.

usage: python_csv.py IN OUT    (Windows-1252, ';', header "Kontonummer", columns 1 2 5 6 3 4 7 8)
"""
import sys


def main():
    source, target = sys.argv[1], sys.argv[2]
    with open(source, encoding="cp1252", newline="") as f:
        lines = [l.rstrip("\r\n").rstrip(" \t").replace('"', "") for l in f]
    header = max((i for i, l in enumerate(lines) if "Kontonummer" in l), default=0)
    records = []
    for line in lines[header:]:
        fields = line.split(";")

        def column(number):
            return fields[number - 1] if 0 < number <= len(fields) else ""

        if column(6) == "00000000":
            continue
        records.append("\t".join(["CLIENT", column(1) + ", " + column(2), column(5), column(6),
                                  column(3), column(4), column(7), column(8)]))
    with open(target, "w", encoding="mac_roman", errors="replace", newline="\n") as f:
        for record in records[1:]:  # the first is the header line itself
            f.write(record + "\n")


if __name__ == "__main__":
    main()
