#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Runs our converter and the peers alternately on the same workloads and prints the table.

usage: compare_runs.py [--clean] OURS REPETITIONS ENCODING PEERS LINES=FILE...
ENCODING is the workload's, as the converter names it (WindowsANSI or UTF-8); PEERS is a
comma-separated list of scripts in bench/peers (may be empty). --clean adds a run with the
recipient list cleaned, for a workload whose records are all sound and different. Each run writes a fresh output
file (the previous one is removed untimed, so nobody pays for replacing a large file); every
output must equal that of the first converter variant byte for byte.
"""
import filecmp, os, platform, statistics, sys, tempfile, time

PEER_FOLDER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "peers")
# The converter's runs: a name for the table and the options added to the common ones. The
# first is the reference every other output is compared with.
CONVERTER_VARIANTS = [
    ("rezizeza-convert", []),
    ("rezizeza-convert --csv", ["--csv"]),
]
COLUMNS = ["--startpos", "Kontonummer", "--name", "1", "--vorname", "2",
           "--kontonummer", "5", "--blz", "6", "--strasse", "3", "--ort", "4",
           "--kommentar", "7", "--verwendungszweck", "8"]
# The same encoding as iconv spells it, for the shell pipeline.
ICONV_NAMES = {"WindowsANSI": "CP1252", "UTF-8": "UTF-8"}


def timed_run(argv, log):
    """Wall seconds and peak resident memory in bytes of the largest process of the run.

    GNU time measures the memory: a child started straight from Python would inherit
    Python's own peak. Its start-up (about a millisecond) is in every tool's time alike.
    """
    usage = log + ".rusage"
    actions = [(os.POSIX_SPAWN_OPEN, 1, os.devnull, os.O_WRONLY, 0),
               (os.POSIX_SPAWN_OPEN, 2, log, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644)]
    command = ["/usr/bin/time", "-f", "%M", "-o", usage] + argv
    start = time.perf_counter()
    pid = os.posix_spawn(command[0], command, os.environ, file_actions=actions)
    _, status = os.waitpid(pid, 0)
    seconds = time.perf_counter() - start
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit("Fehlgeschlagen: %s\n%s" % (" ".join(argv), open(log, errors="replace").read()))
    return seconds, int(open(usage).read().split()[-1]) * 1024


def machine():
    mem = next(l.split()[1] for l in open("/proc/meminfo") if l.startswith("MemTotal"))
    model = next((l.split(":", 1)[1].strip() for l in open("/proc/cpuinfo")
                  if l.startswith("model name")), platform.machine())
    return "%d Kerne (%s), %.1f GiB Arbeitsspeicher, Linux %s" % (
        os.cpu_count(), model, int(mem) / 2**20, platform.release())


CLEAN_VARIANT = ("rezizeza-convert --clean", ["--clean"])


def tools_for(ours, settings, encoding, peers, variants):
    tools = {}
    for name, options in variants:
        tools[name] = lambda i, o, extra=options: (
            [ours, "--settings", settings, "--encoding", encoding] + COLUMNS + extra + [i, o])
    for peer in peers:
        script = os.path.join(PEER_FOLDER, peer)
        if peer == "awk_pipeline.sh":
            tools[peer] = lambda i, o, s=script: [s, i, o, ICONV_NAMES[encoding]]
        else:
            tools[peer] = lambda i, o, s=script: [s, i, o]
    return tools


def main(scratch):
    arguments = sys.argv[1:]
    variants = list(CONVERTER_VARIANTS)
    if arguments[0] == "--clean":
        variants.append(CLEAN_VARIANT)
        arguments = arguments[1:]
    ours, repetitions, encoding = arguments[0], int(arguments[1]), arguments[2]
    peers = [p for p in arguments[3].split(",") if p]
    settings = os.path.join(scratch, "leer.plist")  # keeps the user's own settings out
    open(settings, "w").close()
    workloads = [(int(a.split("=", 1)[0]), a.split("=", 1)[1]) for a in arguments[4:]]
    tools = tools_for(ours, settings, encoding, peers, variants)
    reference = CONVERTER_VARIANTS[0][0]

    print("Rechner:", machine())
    print("Last beim Start (1/5/15 min):", " ".join("%.2f" % x for x in os.getloadavg()))
    print("Eingabe: %s; Wiederholungen je Programm und Größe: %d, abwechselnd\n" % (
        encoding, repetitions))
    print("| Zeilen | MB | Programm | Median s | Faktor zu uns | Spitzenspeicher MB | Speicher/Datei |")
    print("|---:|---:|---|---:|---:|---:|---:|")
    medians, fastest = {}, {}
    for lines, workload in workloads:
        size = os.path.getsize(workload)
        times = {t: [] for t in tools}
        peaks = {t: 0 for t in tools}
        for _ in range(repetitions):
            for name, argv_of in tools.items():
                out = os.path.join(scratch, name + ".tab")
                if os.path.exists(out):
                    os.remove(out)
                seconds, peak = timed_run(argv_of(workload, out), os.path.join(scratch, "log"))
                times[name].append(seconds)
                peaks[name] = max(peaks[name], peak)
                if name != reference and not filecmp.cmp(
                        out, os.path.join(scratch, reference + ".tab"), shallow=False):
                    sys.exit("Ausgabe von %s weicht von unserer ab (%d Zeilen)" % (name, lines))
        mine = statistics.median(times[reference])
        medians[lines] = mine
        if peers:
            fastest[lines] = min((statistics.median(times[p]), p) for p in peers)
        for name in tools:
            median = statistics.median(times[name])
            print("| %d | %.1f | %s | %.3f | %s | %.1f | %.2f |" % (
                lines, size / 1e6, name, median,
                "—" if name == reference else "%.1f×" % (median / mine),
                peaks[name] / 1e6, peaks[name] / size))
    print("\nAlle Ausgaben sind Byte für Byte gleich denen von %s." % reference)
    for lines, (seconds, peer) in fastest.items():
        print("%d Zeilen: schnellstes Vergleichsprogramm %s braucht das %.1f-fache." % (
            lines, peer, seconds / medians[lines]))
    if len(medians) > 1:
        small, large = min(medians), max(medians)
        print("%d Zeilen kosten das %.0f-fache von %d Zeilen." % (
            large, medians[large] / medians[small], small))


if __name__ == "__main__":
    with tempfile.TemporaryDirectory(prefix="rezizeza-compare.") as folder:
        main(folder)
