#!/usr/bin/env bash
# Runs the benchmarks side by side and writes bench/RESULTS.md: number text
# against the C and C++ libraries, the page calculations, and start-up against
# a bare Qt window. Run it on a quiet machine.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${ZK_BUILD_DIR:-$root/build}"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" -DZK_BUILD_BENCH=ON
# The same benchmark once more with the software extended type, built apart.
soft="${ZK_SOFT_BUILD_DIR:-$root/build-soft-bench}"
cmake -S "$root" -B "$soft" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZK_SOFT_EXTENDED=ON -DZK_BUILD_UI=OFF \
  -DZK_BUILD_BENCH=ON >/dev/null
cmake --build "$soft" -j"$(nproc)" --target number_text_bench
json=$(mktemp)
softjson=$(mktemp)
"$build/bench/number_text_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
  --benchmark_format=json >"$json"
"$soft/bench/number_text_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
  --benchmark_format=json >"$softjson"
# The web page: its core in node and the page in headless Chromium.
"$root/scripts/build-web.sh" >/dev/null
(cd "$root/tests/web" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
web=$(mktemp)
(cd "$root" && node bench/web_bench.mjs "$root/build-web") >"$web"
startup=$(/usr/bin/python3 "$root/bench/startup.py" "$build/bench/startup_probe_program" "$build/bench/startup_probe_bare" \
  "$build/bench/startup_probe_text" 21)
/usr/bin/python3 - "$json" "$startup" "$softjson" >"$root/bench/RESULTS.md" <<'PY'
import json, platform, subprocess, sys
bench = json.load(open(sys.argv[1]))
startup = json.loads(sys.argv[2])
def medians(report):
    return {b["run_name"]: b["cpu_time"] for b in report["benchmarks"] if b.get("aggregate_name") == "median"}
med = medians(bench)
soft = medians(json.load(open(sys.argv[3])))
def cpu():
    for line in open("/proc/cpuinfo"):
        if line.startswith("model name"):
            return line.split(":", 1)[1].strip()
    return platform.processor()
rows = [
    ("ParseQuantity / strtold (valid texts)", med["BM_ParseQuantity"], med["BM_strtold"], 0.5, "ns for 10 texts"),
    ("ParseQuantity / std::from_chars (valid texts)", med["BM_ParseQuantity"], med["BM_from_chars"], 0.5, "ns for 10 texts"),
    ("ParseQuantity / strtold (invalid texts)", med["BM_ParseQuantityInvalid"], med["BM_strtoldInvalid"], 0.5, "ns for 4 texts"),
    ("FormatQuantity / snprintf %.15Lg", med["BM_FormatQuantity"], med["BM_snprintf"], 0.5, "ns for 10 values"),
    ("FormatQuantity / std::to_chars general 15", med["BM_FormatQuantity"], med["BM_to_chars"], 0.5, "ns for 10 values"),
]
out = ["# Benchmark results", "",
       "Written by `scripts/bench.sh` from one run (medians of 5 repetitions; start-up: medians of %d alternating runs)." % startup["runs"], "",
       "Machine: %s, %s cores, %s, Linux %s." % (cpu(), subprocess.check_output(["nproc"]).decode().strip(),
                                               platform.machine(), platform.release()), "",
       "| comparison | ours | reference | ratio | goal |", "|---|---|---|---|---|"]
for name, ours, ref, goal, unit in rows:
    ratio = ours / ref
    out.append("| %s | %.0f | %.0f %s | %.2f | ≤ %.2f %s |" % (name, ours, ref, unit, ratio, goal, "met" if ratio <= goal else "**not met**"))
for name in ("BM_GeneratorPage", "BM_DosingPage"):
    t = med[name]
    out.append("| %s, texts to texts | %.0f ns | — | — | < 2000 ns %s |" % (name[3:], t, "met" if t < 2000 else "**not met**"))
p, b = startup["program"], startup["bare"]
r = p["startup_ms"] / b["startup_ms"]
m = p["peak_rss_mib"] / b["peak_rss_mib"]
banner = 568 * 310 * 4 / 1048576.0
mb = (p["peak_rss_mib"] - banner) / b["peak_rss_mib"]
out.append("| start-up to first paint (offscreen) | %.1f ms | %.1f ms bare Qt window | %.2f | ≤ 1.25 %s |" % (p["startup_ms"], b["startup_ms"], r, "met" if r <= 1.25 else "**not met**"))
out.append("| peak resident memory | %.1f MiB | %.1f MiB bare Qt window | %.2f (%.2f without the decoded banner) | ≤ 1.20 plus the banner %s |" % (p["peak_rss_mib"], b["peak_rss_mib"], m, mb, "met" if mb <= 1.2 else "**not met**"))
t = startup["text"]
out += ["", "For scale: the bare window with one line of text (a QLabel) starts in %.1f ms with %.1f MiB; "
        "the program against it: %.2f in time, %.2f in memory." % (t["startup_ms"], t["peak_rss_mib"],
        p["startup_ms"] / t["startup_ms"], p["peak_rss_mib"] / t["peak_rss_mib"]), ""]
# Hardware x87 against the software extended type, same run, same machine.
# The C library's strtold and snprintf are the same in both builds.
out += ["## Hardware and software extended arithmetic", "",
        "The number text and the page calculations built twice: with the x87 hardware and with the software "
        "extended type (`ZK_SOFT_EXTENDED=ON`, as on arm64 and in WebAssembly). Medians in ns.", "",
        "| benchmark | hardware | software | software / hardware | goal (software) |", "|---|---|---|---|---|"]
for name, ref, what in (("BM_ParseQuantity", "BM_strtold", "10 valid texts"),
                        ("BM_FormatQuantity", "BM_snprintf", "10 values")):
    goal = soft[name] <= soft[ref]
    out.append("| %s (%s) | %.0f | %.0f | %.2f | ≤ %s %.0f ns: %s |" % (
        name[3:], what, med[name], soft[name], soft[name] / med[name], ref[3:], soft[ref],
        "met" if goal else "**not met**"))
for name in ("BM_GeneratorPage", "BM_DosingPage"):
    out.append("| %s, texts to texts | %.0f | %.0f | %.2f | < 2000 ns: %s |" % (
        name[3:], med[name], soft[name], soft[name] / med[name], "met" if soft[name] < 2000 else "**not met**"))
out.append("")
print("\n".join(out))
PY
# The web page, beside the plain page.
/usr/bin/python3 "$root/bench/web_results.py" "$web" >>"$root/bench/RESULTS.md"
rm -f "$json" "$softjson" "$web"
cat "$root/bench/RESULTS.md"
