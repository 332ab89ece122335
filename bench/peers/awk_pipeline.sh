#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Peer: the conversion as a shell user would write it with grep, iconv and awk.
# usage: awk_pipeline.sh IN OUT [ENCODING]
# Reads ';'-separated text (iconv's name for the encoding, CP1252 unless given), starts at the
# last line containing "Kontonummer", takes columns 1 2 5 6 3 4 7 8 and writes Mac OS Roman
# with LF line ends, as the converter does with the columns compare_runs.py passes it.
in=$1
out=$2
encoding=${3:-CP1252}
header=$(LC_ALL=C grep -n 'Kontonummer' "$in" | tail -1 | cut -d: -f1)
iconv -f "$encoding" -t MACINTOSH "$in" | LC_ALL=C awk -F';' -v OFS='\t' -v header="${header:-1}" '
  { sub(/\r$/, ""); sub(/[ \t]+$/, ""); gsub(/"/, "") }
  NR < header { next }
  { name = ($2 == " ") ? $1 : $1 ", " $2 }
  $6 == "00000000" { next }
  { kept++; if (kept > 1) print "CLIENT", name, $5, $6, $3, $4, $7, $8 }' >"$out"
