#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes a generated German address list for the benchmarks.

usage: gen_addresses.py N OUT [ENCODING] [SEPARATOR] [BLZ]
Three preamble lines, a header line containing "Kontonummer", then N data lines of ten quoted
fields with umlauts, CRLF line ends; every 97th line carries the BLZ "00000000", which the
conversion leaves out. Windows-1252 and ";" unless named otherwise. A BLZ given stands in every
other line instead of a random one (10000000, whose method accepts every account, lets a cleaned
list keep every record). The random generator is seeded, so the same arguments always give the
same bytes: timings stay comparable across runs and machines.
"""
import random
import sys

SURNAMES = ["Müller", "Schäfer", "Groß", "Weiß", "Köhler", "Bäcker", "Schmidt", "Özdemir",
            "Jäger", "Krüger"]
FIRST_NAMES = ["Jürgen", "Björn", "Änne", "Hans", "Grete", "Sören", "Maria", "Lukas", "Zoë",
               "Frank"]
STREETS = ["Hauptstraße", "Bahnhofstraße", "Gartenweg", "Am Mühlbach", "Schloßallee",
           "Lindenstraße"]
TOWNS = ["Berlin", "München", "Köln", "Düsseldorf", "Nürnberg", "Lübeck", "Görlitz"]
HEADER = ["Name", "Vorname", "Straße", "Ort", "Kontonummer", "BLZ", "Kommentar", "Zweck",
          "Telefon", "E-Mail"]


def data_fields(index, rnd, fixed_blz):
    # The order of the draws fixes the bytes: keep it when changing anything here.
    if index % 97 == 0:
        blz = "00000000"
    else:
        blz = "%08d" % rnd.randrange(10000000, 99999999)
        if fixed_blz:
            blz = fixed_blz
    surname = rnd.choice(SURNAMES)
    first_name = rnd.choice(FIRST_NAMES)
    street = "%s %d" % (rnd.choice(STREETS), rnd.randrange(1, 200))
    town = "%05d %s" % (rnd.randrange(1000, 99999), rnd.choice(TOWNS))
    account = "%010d" % rnd.randrange(10**9, 10**10)
    purpose = "Rechnung %d" % rnd.randrange(100000)
    phone = "0%d" % rnd.randrange(10**8, 10**9)
    return [surname, first_name, street, town, account, blz, "Kunde %d" % index, purpose,
            phone, "kunde%d@example.de" % index]


def main():
    if len(sys.argv) not in (3, 4, 5, 6):
        sys.exit(__doc__.strip().splitlines()[2])
    lines, out = int(sys.argv[1]), sys.argv[2]
    encoding = sys.argv[3] if len(sys.argv) > 3 else "cp1252"
    separator = sys.argv[4] if len(sys.argv) > 4 else ";"
    fixed_blz = sys.argv[5] if len(sys.argv) > 5 else None
    rnd = random.Random(42)

    def line(fields):
        return separator.join('"%s"' % f for f in fields) + "\r\n"

    with open(out, "w", encoding=encoding, newline="") as f:
        f.write("Adressliste Export\r\nStand: 01.01.2026\r\n\r\n")
        f.write(line(HEADER))
        for index in range(lines):
            f.write(line(data_fields(index, rnd, fixed_blz)))


if __name__ == "__main__":
    main()
