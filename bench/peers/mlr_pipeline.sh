#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Peer: Miller, a real CSV engine, between two iconv calls.
# usage: mlr_pipeline.sh IN OUT    (Windows-1252, ';', header "Kontonummer", columns 1 2 5 6 3 4 7 8)
in=$1
out=$2
header=$(LC_ALL=C grep -n 'Kontonummer' "$in" | tail -1 | cut -d: -f1)
tail -n +"${header:-1}" "$in" | iconv -f CP1252 -t UTF-8 |
  mlr --icsv --ifs ';' --otsv --headerless-tsv-output --implicit-csv-header --allow-ragged-csv-input \
    filter '$6 != "00000000"' \
    then put '$k = "CLIENT"; $n = $1 . ", " . $2' \
    then cut -o -f k,n,5,6,3,4,7,8 |
  tail -n +2 |
  iconv -f UTF-8 -t MACINTOSH >"$out"
