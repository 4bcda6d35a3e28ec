#!/usr/bin/env python3
"""Turns the JSON that bench/run collects into bench/RESULTS.md (tables) and
the data file for the plot. Standard library only.

usage: report.py RAW_DIR RESULTS_MD PLOT_DAT
"""
import json
import os
import platform
import subprocess
import sys
import time

raw, results_md, plot_dat = sys.argv[1:4]


def load(name):
    with open(os.path.join(raw, name)) as f:
        return json.load(f)


def medians(doc):
    """run name -> the median aggregate (times in milliseconds)."""
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}
    out = {}
    for b in doc["benchmarks"]:
        if b.get("aggregate_name") != "median":
            continue
        if b.get("error_occurred"):
            sys.exit("benchmark failed: %s: %s" % (b["name"], b.get("error_message")))
        name = b["run_name"].replace("/real_time", "")
        b["ms"] = b["real_time"] * scale[b["time_unit"]]
        out[name] = b
    return out


def ms(t):
    if t >= 100:
        return "%.0f ms" % t
    if t >= 10:
        return "%.1f ms" % t
    if t >= 1:
        return "%.2f ms" % t
    return "%.0f µs" % (t * 1000) if t >= 0.01 else "%.1f µs" % (t * 1000)


def ratio(x):
    return "%.2f×" % x if x >= 0.1 else "%.3f×" % x


store = medians(load("store.json"))
app = medians(load("app.json"))
sizes = [100, 1000, 10000, 100000]
ops = [
    ("WriteReplace", "WriteEntry, replace", "SedReplace"),
    ("WriteAppend", "WriteEntry, append", "SedAppend"),
    ("DeleteEntry", "DeleteEntry", "SedDelete"),
    ("InsertEntry", "InsertEntry", "SedInsert"),
]

lines = []
w = lines.append
ctx = load("store.json")["context"]
cpu = ""
try:
    with open("/proc/cpuinfo") as f:
        cpu = next(l.split(":", 1)[1].strip() for l in f if l.startswith("model name"))
except (OSError, StopIteration):
    pass
fs_type = subprocess.run(["findmnt", "-n", "-o", "FSTYPE", "-T", os.environ.get("QARN_BENCH_DIR") or "/tmp"],
                         capture_output=True, text=True).stdout.strip() or "an unknown file system"
w("# Benchmark results")
w("")
w("Written by `bench/run` on %s: %s, %d cores, Linux %s, files on %s. "
  "Each time is the median of %d repetitions (each the mean of many rounds); "
  "every ratio compares two medians of the same run."
  % (time.strftime("%Y-%m-%d"), cpu or "unknown processor", ctx.get("num_cpus", 0), platform.release(),
     fs_type, int(os.environ.get("QARN_BENCH_REPETITIONS", "5"))))
w("")
w("## The store: one statement in a file of 100 to 100,000 lines")
w("")
w("The floor is one atomic rewrite of the same file (read it, write a new file, flush it to disk, "
  "rename it over the old one); the durable floor also flushes the folder after the rename, as the store "
  "does, so that the change survives a power cut. `sed -i` makes the same one-statement change (it "
  "flushes nothing). Every rewrite measured changes the file.")
w("")
w("| lines | bytes | floor | durable floor | `sed -i` | WriteEntry, replace | WriteEntry, append | DeleteEntry "
  "| InsertEntry | WriteEntry, no change | ReadEntry | `sed -n` (read) |")
w("|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|")
for n in sizes:
    row = ["{:,}".format(n), "{:,}".format(int(store["Floor/%d" % n]["bytes"])),
           ms(store["Floor/%d" % n]["ms"]), ms(store["FloorDurable/%d" % n]["ms"]),
           ms(store["SedReplace/%d" % n]["ms"])]
    row += [ms(store["%s/%d" % (op, n)]["ms"]) for op, _, _ in ops]
    row += [ms(store["WriteUnchanged/%d" % n]["ms"]), ms(store["ReadEntry/%d" % n]["ms"]),
            ms(store["SedRead/%d" % n]["ms"])]
    w("| " + " | ".join(row) + " |")
w("")
w("Ratios: each rewrite ÷ the floor · ÷ the durable floor · ÷ `sed -i` making the same change "
  "(target: at most 2× the floor).")
w("")
w("| lines | " + " | ".join(label for _, label, _ in ops) + " | ReadEntry ÷ `sed -n` |")
w("|---:|" + "---:|" * (len(ops) + 1))
worst = (0, None, None)
for n in sizes:
    floor = store["Floor/%d" % n]["ms"]
    row = ["{:,}".format(n)]
    for op, label, sed in ops:
        t = store["%s/%d" % (op, n)]["ms"]
        r = t / floor
        if r > worst[0]:
            worst = (r, label, n)
        row.append("%s · %s · %s" % (ratio(r), ratio(t / store["FloorDurable/%d" % n]["ms"]),
                                     ratio(t / store["%s/%d" % (sed, n)]["ms"])))
    row.append(ratio(store["ReadEntry/%d" % n]["ms"] / store["SedRead/%d" % n]["ms"]))
    w("| " + " | ".join(row) + " |")
w("")
w("Highest rewrite ÷ floor: %s (%s, %s lines): the target of 2× is %s."
  % (ratio(worst[0]), worst[1], "{:,}".format(worst[2]), "met" if worst[0] <= 2 else "missed"))
g = store["WriteReplace/100000"]["ms"] / store["WriteReplace/10000"]["ms"]
gf = store["Floor/100000"]["ms"] / store["Floor/10000"]["ms"]
w("From 10,000 to 100,000 lines (10× the bytes) a replace costs %s as much, the floor %s: "
  "the cost grows linearly with the file." % (ratio(g), ratio(gf)))
w("")
w("The lock a rewrite holds from its read to its replace: opening and reading the file locked "
  "(`flock`, the name checked again after it) against opening and reading it as a read does.")
w("")
w("| lines | read, unlocked | read, locked | locked ÷ unlocked | the lock ÷ the floor |")
w("|---:|---:|---:|---:|---:|")
for n in sizes:
    u, l = store["OpenUnlocked/%d" % n]["ms"], store["OpenLocked/%d" % n]["ms"]
    w("| %s | %s | %s | %s | %s |" % ("{:,}".format(n), ms(u), ms(l), ratio(l / u),
                                      ratio(max(l - u, 0) / store["Floor/%d" % n]["ms"])))
w("")

w("## The program: start-up and the main Save")
w("")
w("In one process without a display (Qt's offscreen platform), on the sample files and on a "
  "CONFIG.SYS of 10,000 lines (with the sample AUTOEXEC.BAT). The changed Save has every statement "
  "of the pages changed on disk beneath them. A Save works on each file's lines in memory and "
  "writes each file that changed once: the new texts are flushed, put in place, and their folder is "
  "flushed once; while the disk works, the pages show the new texts. The target is at most 1.5× the "
  "floor times the files it changes, with as many flushes as files changed, plus their folders.")
w("")
w("| | sample CONFIG.SYS (%s bytes) | 10,000 lines (%s bytes) |"
  % ("{:,}".format(int(app["StartUp/sample"]["bytes"])), "{:,}".format(int(app["StartUp/10000"]["bytes"]))))
w("|---|---:|---:|")
cols = ["sample", "10000"]


def app_row(label, fn):
    w("| %s | %s |" % (label, " | ".join(fn(c) for c in cols)))


app_row("start-up to the main window, all pages filled", lambda c: ms(app["StartUp/" + c]["ms"]))
app_row("every page reads its statements again", lambda c: ms(app["Refresh/" + c]["ms"]))
app_row("Save, untouched: time", lambda c: ms(app["SaveUntouched/" + c]["ms"]))
app_row("Save, untouched: files replaced", lambda c: "%.0f" % app["SaveUntouched/" + c]["rewrites"])
app_row("Save, untouched ÷ the pages' reads", lambda c: ratio(app["SaveUntouched/" + c]["ms"] / app["Refresh/" + c]["ms"]))
app_row("Save, every statement changed: time", lambda c: ms(app["SaveChanged/" + c]["ms"]))
app_row("Save, changed: CONFIG.SYS + AUTOEXEC.BAT replaced",
        lambda c: "%.0f + %.0f" % (app["SaveChanged/" + c]["rewrites_config"], app["SaveChanged/" + c]["rewrites_autoexec"]))
app_row("Save, changed: flushes (each file, then their one folder; a file's first change also flushes its backup)", lambda c: "%.0f" % app["SaveChanged/" + c]["flushes"])
app_row("floor of one rewrite, CONFIG.SYS · AUTOEXEC.BAT",
        lambda c: "%s · %s" % (ms(app["FloorConfig/" + c]["ms"]), ms(app["FloorAutoexec/" + c]["ms"])))
app_row("durable floor, CONFIG.SYS · AUTOEXEC.BAT",
        lambda c: "%s · %s" % (ms(app["FloorDurableConfig/" + c]["ms"]), ms(app["FloorDurableAutoexec/" + c]["ms"])))


def save_ratio(c, kind):
    s = app["SaveChanged/" + c]
    budget = (s["rewrites_config"] * app["Floor%sConfig/%s" % (kind, c)]["ms"]
              + s["rewrites_autoexec"] * app["Floor%sAutoexec/%s" % (kind, c)]["ms"])
    return s["ms"] / budget


save_ratios = {c: save_ratio(c, "") for c in cols}
app_row("Save, changed ÷ (floor × replaces)", lambda c: ratio(save_ratios[c]))
app_row("Save, changed ÷ (durable floor × replaces)", lambda c: ratio(save_ratio(c, "Durable")))
w("")
w("The changed Save's target of 1.5× is %s." % ("met" if max(save_ratios.values()) <= 1.5 else "missed"))
w("")

if os.path.exists(os.path.join(raw, "check.json")):
    check = medians(load("check.json"))
    w("## The boot check")
    w("")
    w("Reading a generated CONFIG.SYS and the sample AUTOEXEC.BAT and checking them (`qarnctl check`'s "
      "work in one process), beside reading the same files alone. Drive C: holds what the sample names; "
      "the generated driver and program lines name files that are not there, so each is looked up and "
      "reported. The target: well under a second for 10,000 lines.")
    w("")
    w("| lines | bytes | read | read and check | findings | ÷ read |")
    w("|---:|---:|---:|---:|---:|---:|")
    for n in (100, 1000, 10000):
        r, c = check["ReadFiles/%d" % n], check["ReadAndCheck/%d" % n]
        w("| %s | %s | %s | %s | %s | %s |" % ("{:,}".format(n), "{:,}".format(int(r["bytes"])), ms(r["ms"]),
                                               ms(c["ms"]), "{:,}".format(int(c["findings"])),
                                               ratio(c["ms"] / r["ms"])))
    w("")
    w("10,000 lines take %s: the target is %s." % (ms(check["ReadAndCheck/10000"]["ms"]),
                                                   "met" if check["ReadAndCheck/10000"]["ms"] < 250 else "missed"))
    w("")

ctl = [f for f in sorted(os.listdir(raw)) if f.startswith("ctl-")]
if ctl:
    w("## `qarnctl set` and `sed -i` as whole processes")
    w("")
    w("Measured by hyperfine (no shell between), the file restored before each run; both make the "
      "same change, byte for byte.")
    w("")
    w("| lines | `qarnctl set` | `qarnctl --dry-run set` | `sed -i` | `qarnctl set` ÷ `sed -i` |")
    w("|---:|---:|---:|---:|---:|")
    worst_ctl = 0
    for f in sorted(ctl, key=lambda f: int(f[4:-5])):
        res = {r["command"]: r for r in load(f)["results"]}
        q, d, s = (res[k]["median"] * 1000 for k in ("qarnctl", "qarnctl-dry-run", "sed"))
        worst_ctl = max(worst_ctl, q / s)
        w("| %s | %s | %s | %s | %s |" % ("{:,}".format(int(f[4:-5])), ms(q), ms(d), ms(s), ratio(q / s)))
    w("")
    w("The target (no slower than `sed -i`) is %s." % ("met" if worst_ctl <= 1 else "missed"))
    w("")

apply = [f for f in sorted(os.listdir(raw)) if f.startswith("apply-")]
if apply:
    w("## Ten changes at once: `qarnctl apply` and `sed -i`")
    w("")
    w("One `qarnctl apply` of a script of ten `set` lines, beside ten `sed -i` runs (one a change) and one "
      "`sed -i` with the ten expressions; hyperfine, through the shell, whose start it subtracts; the file "
      "restored before each run; all three leave the same bytes.")
    w("")
    w("| lines | `qarnctl apply` | 10 × `sed -i` | `sed -i`, 10 expressions | apply ÷ 10 × `sed -i` "
      "| apply ÷ one `sed -i` |")
    w("|---:|---:|---:|---:|---:|---:|")
    for f in sorted(apply, key=lambda f: int(f[6:-5])):
        res = {r["command"]: r for r in load(f)["results"]}
        a, t, o = (res[k]["median"] * 1000 for k in ("qarnctl-apply", "sed-ten-runs", "sed-ten-expressions"))
        w("| %s | %s | %s | %s | %s | %s |" % ("{:,}".format(int(f[6:-5])), ms(a), ms(t), ms(o), ratio(a / t),
                                                ratio(a / o)))
    w("")

with open(results_md, "w") as f:
    f.write("\n".join(lines))

with open(plot_dat, "w") as f:
    f.write("# lines floor sed read replace append delete insert durable-floor\n")
    for n in sizes:
        vals = [store[k % n]["ms"] for k in ("Floor/%d", "SedReplace/%d", "ReadEntry/%d", "WriteReplace/%d",
                                              "WriteAppend/%d", "DeleteEntry/%d", "InsertEntry/%d",
                                              "FloorDurable/%d")]
        f.write("%d %s\n" % (n, " ".join("%.6f" % v for v in vals)))
