#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Stress test of the converter against a file that changes under it and against stop signals,
# at random moments: cuts the address file (by a byte, by 100 bytes, to a random length, or cut
# and grown back to its size) while it is converted, then sends random stop signals. Every
# output must be the old file or the complete new one (so no NUL byte ever reaches it), no
# temporary file may stay, the exit status must say which, and every run must end within a few
# seconds of its cause. Takes minutes, so CI does not run it.
#
#   tools/stress-reliability.sh [CONVERTER]
#   STRESS_MB=300 STRESS_RUNS=50 STRESS_LIMIT_S=5 tools/stress-reliability.sh
set -euo pipefail

converter=$(realpath "${1:-build/cli/rezizeza-convert}")
megabytes=${STRESS_MB:-300}
runs=${STRESS_RUNS:-50}
limit=${STRESS_LIMIT_S:-5}  # seconds from the cause to the end of a run
work=$(mktemp -d "${TMPDIR:-/tmp}/rezizeza-stress-XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"

echo "Erzeuge $megabytes MB Adressen in $work ..."
python3 - "$megabytes" <<'EOF'
import random, sys
random.seed(7)
target = int(sys.argv[1]) << 20
names = ["Meier", "Schulz-Lüdenscheid", "Öztürk", "Weiß", "Becker", "Nguyen"]
with open("original.csv", "w", encoding="utf-8", newline="") as out:
    out.write("Name;Vorname;Konto;BLZ;Zweck\n")
    written = 0
    chunk = []
    while written < target:
        line = "%s;%s;%010d;%08d;Rechnung %d\n" % (
            random.choice(names), random.choice(names), random.randrange(10**10),
            random.randrange(10000000, 99999999), random.randrange(10**6))
        chunk.append(line)
        written += len(line.encode())
        if len(chunk) == 10000:
            out.write("".join(chunk))
            chunk = []
    out.write("".join(chunk))
EOF
size=$(stat -c %s original.csv)
columns=(--encoding UTF-8 --name 1 --vorname 2 --kontonummer 3 --blz 4 --verwendungszweck 5)
start=$(date +%s.%N)
"$converter" "${columns[@]}" original.csv complete.tab 2>/dev/null
undisturbed=$(awk "BEGIN { print $(date +%s.%N) - $start }")
if tr -d '\000' <complete.tab | cmp -s - complete.tab; then :; else
    echo "FEHLER: schon die ungestörte Ausgabe enthält NUL" >&2
    exit 1
fi
printf 'CLIENT\tAlt\t1\t2\t\t\t\t\n' >old.tab
echo "Ungestört: $undisturbed s, Ausgabe $(stat -c %s complete.tab) Bytes"

failures=0
longest=0
declare -A outcomes

# One run: $1 the kind of disturbance, $2 its command (run after a random delay).
disturbed() {
    local kind=$1 action=$2
    cp original.csv input.csv
    cp old.tab out.tab
    local delay
    delay=$(python3 -c "import random; print(round(random.uniform(0, $undisturbed), 3))")
    # Started directly, not through a shell function, so that $! is the converter itself; with
    # the stop signals as a terminal would leave them (a script starts a background command
    # with SIGINT and SIGQUIT ignored, nohup adds SIGHUP, and the converter keeps them so).
    env --default-signal=HUP,INT,QUIT "$converter" "${columns[@]}" input.csv out.tab 2>err.txt &
    local pid=$!
    # The disturbance comes once the file is open: a file cut before that is simply shorter.
    while [ -d "/proc/$pid" ] && ! ls -l "/proc/$pid/fd" 2>/dev/null | grep input.csv >/dev/null; do
        sleep 0.001
    done
    sleep "$delay"
    local cause
    cause=$(date +%s.%N)
    eval "$action" 2>/dev/null || true  # the run may have ended already
    local status=0
    wait "$pid" 2>/dev/null || status=$?  # no job report from the shell
    local took
    took=$(awk "BEGIN { print $(date +%s.%N) - $cause }")
    local result
    if cmp -s out.tab old.tab; then
        result=old
    elif cmp -s out.tab complete.tab; then
        result=new
    else
        result=BROKEN
    fi
    local leftovers
    leftovers=$(find . -maxdepth 1 -name '.rezizeza-*' | wc -l)
    local verdict=ok
    case "$kind:$result:$status" in
        cut:new:0 | cut:old:1 | signal:new:0 | signal:old:129 | signal:old:130 | signal:old:131 | \
            signal:old:143) ;;
        *) verdict=FEHLER ;;
    esac
    [ "$leftovers" -eq 0 ] || verdict=FEHLER
    awk "BEGIN { exit !($took > $limit) }" && verdict=FEHLER
    if [ "$verdict" != ok ]; then
        failures=$((failures + 1))
        echo "FEHLER: $kind ($action) nach ${delay}s: Ausgabe $result, Status $status," \
            "Ende ${took}s nach der Ursache, $leftovers Reste: $(head -c 300 err.txt)"
    fi
    outcomes["$kind $result $status"]=$((${outcomes["$kind $result $status"]:-0} + 1))
    if awk "BEGIN { exit !($took > $longest) }"; then longest=$took; fi
}

echo "$runs Läufe mit gekürzter oder gekürzt und wieder verlängerter Datei ..."
for ((i = 0; i < runs; ++i)); do
    case $((RANDOM % 4)) in
        0) disturbed cut "truncate -s -1 input.csv" ;;
        1) disturbed cut "truncate -s -100 input.csv" ;;
        2) disturbed cut "truncate -s $((RANDOM * size / 32768)) input.csv" ;;
        3) disturbed cut "truncate -s $((RANDOM * size / 32768)) input.csv; truncate -s $size input.csv" ;;
    esac
done

echo "$runs Läufe mit einem Stoppsignal ..."
signals=(INT TERM HUP QUIT)
for ((i = 0; i < runs; ++i)); do
    disturbed signal "kill -${signals[RANDOM % 4]} \$pid"
done

echo "Ergebnisse (Art, Ausgabe, Rückgabewert: Anzahl):"
for outcome in "${!outcomes[@]}"; do echo "  $outcome: ${outcomes[$outcome]}"; done | sort
echo "Längste Zeit von der Ursache bis zum Ende: ${longest}s (Grenze ${limit}s)"
if [ "$failures" -gt 0 ]; then
    echo "$failures Fehler" >&2
    exit 1
fi
echo "Keine Fehler."
