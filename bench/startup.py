#!/usr/bin/python3
"""Start-up of the program against a bare Qt window: time from process start to
the first paint of the window, and peak resident memory. Runs alternate so
that a noisy machine affects both alike; prints JSON with the medians.

    startup.py PROGRAM_PROBE BARE_PROBE TEXT_PROBE [runs]
"""
import json
import os
import statistics
import subprocess
import sys
import time


def one_run(probe):
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", LC_ALL="C.UTF-8")
    start = time.perf_counter()
    proc = subprocess.Popen([probe], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=env)
    line = proc.stdout.readline()
    painted = time.perf_counter() - start
    proc.stdout.read()
    _, status, usage = os.wait4(proc.pid, 0)
    if line.strip() != b"painted" or status != 0:
        raise SystemExit("%s did not paint and exit cleanly" % probe)
    return painted * 1000.0, usage.ru_maxrss / 1024.0  # ms, MiB


def main():
    probes = {"program": sys.argv[1], "bare": sys.argv[2], "text": sys.argv[3]}
    runs = int(sys.argv[4]) if len(sys.argv) > 4 else 15
    for probe in probes.values():
        one_run(probe)  # warm the caches alike
    results = {name: [] for name in probes}
    for _ in range(runs):
        for name, probe in probes.items():
            results[name].append(one_run(probe))
    out = {}
    for name, samples in results.items():
        out[name] = {"startup_ms": statistics.median(s[0] for s in samples),
                     "peak_rss_mib": statistics.median(s[1] for s in samples)}
    out["runs"] = runs
    print(json.dumps(out))


if __name__ == "__main__":
    main()
