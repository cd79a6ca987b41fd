#!/usr/bin/python3
"""The web section of bench/RESULTS.md from the JSON of bench/web_bench.mjs.

    web_results.py WEB_JSON_FILE
"""
import json
import os
import sys

web = json.load(open(sys.argv[1], encoding="utf-8"))
calls = web["calculateMicroseconds"]
ready = web["ready"]
loads = ready["warm-file"]["loads"]
load = web["loadAverage"]
out = ["## The web page", "",
       "The core in WebAssembly (software extended type), one `calculate()` call in node, medians of 7 runs of "
       "20 000 calls. The page in headless Chromium (%s), ready when \"Izračunaj\" is enabled (the core compiled "
       "and running), from the start of navigation: beside the plain page, the same file with every script removed, "
       "one line enabling the buttons in their place and padded to the same bytes (the spaces after </body>, "
       "read after its buttons are enabled); medians of %d loads of each, "
       "the two loaded in turn, the order swapped every round. From disk: the one file. From the site: "
       "`build-web/site` over http from 127.0.0.1 (its page holds its WebAssembly as the one file does; the plain "
       "page is served from another origin, so that no service worker answers for it). The page is first drawn "
       "once its script has run; the first picture (first contentful paint) of both is given beside. "
       "Warm: one browser, a new tab per load, "
       "the site's service worker installed and its files kept; fresh: a new browser with a new profile per load. "
       "Load average of the machine (%d cores) before and after: %.2f and %.2f.%s" % (
           web["chromium"], loads, os.cpu_count(), load["before"][0], load["after"][0],
           " On a machine this busy (the bench's own browsers among the load) the times of one run differ from "
           "another's by tens of milliseconds, and a ratio by up to 0.3." if max(load["before"][0], load["after"][0]) >= 1
           else ""), "",
       "| measure | value | goal |", "|---|---|---|"]
for name, label in (("generator", "generator, defaults"), ("dosing", "dosing, defaults"),
                    ("dosingSecondPump", "dosing, second pump, 72 l/s, 80 %"),
                    ("dosingFailure", "dosing, failing (no pump)")):
    out.append("| calculate(), %s | %.1f µs | < 20 µs %s |" % (label, calls[name], "met" if calls[name] < 20 else "**not met**"))
kb = web["pageBytes"] / 1024.0
out.append("| the page, one file | %.0f KB (core module %.0f KB) | < 400 KB %s |" % (
    kb, web["coreBytes"] / 1024.0, "met" if kb < 400 else "**not met**"))
site = web["siteBytes"]
out.append("| the site | %.0f KB (page %.0f KB, its WebAssembly inlined) | — |" % (
    sum(site.values()) / 1024.0, site["index.html"] / 1024.0))
out.append("| ready after opening from disk (warm) | %.0f ms | < 150 ms %s |" % (
    web["interactiveMs"], "met" if web["interactiveMs"] < 150 else "**not met**"))
WAYS = (("warm-file", "from disk, warm browser"), ("warm-site", "from the site, warm browser"),
        ("fresh-file", "from disk, fresh browser"), ("fresh-site", "from the site, fresh browser"))
for key, label in WAYS:
    r = ready[key]
    out.append("| ready, %s: %.0f ms against the plain page's %.0f ms | %.2f × | ≤ 1.5 × %s |" % (
        label, r["pageMs"], r["plainMs"], r["ratio"], "met" if r["ratio"] <= 1.5 else "**not met**"))
for key, label in WAYS:
    r = ready[key]
    out.append("| first picture, %s: page, plain page | %.0f ms, %.0f ms | — |" % (
        label, r["pagePaintMs"], r["plainPaintMs"]))
out.append("")
print("\n".join(out))
