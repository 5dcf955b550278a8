"""Turns Google Benchmark JSON into "NAME VALUE UNIT" lines and docs/PERFORMANCE.md.

A benchmark function BM_<figure> reports in the unit of its figure: the unit
is the figure name's suffix (BM_paint_tile in microseconds -> paint_tile_us).
Figures with "_cpu" in the name report CPU time, the others wall time.
A figure in another unit (BM_rss_board_mb) gives its value in the counter
"value" and its unit as the name's suffix.
"""
import json
import platform
import subprocess
import sys
from datetime import date

UNITS = {"ns": "ns", "us": "us", "ms": "ms", "s": "s"}


def machine():
    cpu = platform.processor() or "unknown cpu"
    try:
        with open("/proc/cpuinfo") as f:
            for line in f:
                if line.startswith("model name"):
                    cpu = line.split(":", 1)[1].strip()
                    break
    except OSError:
        pass
    try:
        cores = subprocess.run(["nproc"], capture_output=True, text=True).stdout.strip()
    except OSError:
        cores = "?"
    return f"{cpu}, {cores} cores, {platform.system()} {platform.release()}"


def main(src, dst, extra=None):
    data = json.load(open(src))
    rows = []
    benchmarks = data.get("benchmarks", [])
    # A figure run several times (the per-tile ones swing with the machine)
    # reports its median; the others their single run.
    repeated = {b["run_name"] for b in benchmarks
                if b.get("run_type") == "aggregate" and b.get("aggregate_name") == "median"}
    for b in benchmarks:
        if b.get("run_type") == "aggregate":
            if b.get("aggregate_name") != "median":
                continue
        elif b.get("run_name") in repeated:
            continue
        name = b["name"].split("/")[0]
        if name.startswith("BM_"):
            name = name[3:]
        unit = UNITS.get(b.get("time_unit", "ns"), "ns")
        value = b["cpu_time"] if "_cpu" in name else b["real_time"]
        if "value" in b:
            unit = name.rsplit("_", 1)[-1]
            value = b["value"]
        if not name.endswith("_" + unit):
            name = f"{name}_{unit}"
        rows.append((name, value, unit))
    lines = [f"{n} {v:.4g} {u}" for n, v, u in rows]
    # Figures measured elsewhere (bench/web), already as "NAME VALUE UNIT".
    if extra:
        lines += [l.strip() for l in open(extra) if len(l.split()) == 3]
    print("\n".join(lines))
    if dst == "/dev/null":
        return
    with open(dst, "w") as f:
        f.write("# Performance\n\n")
        f.write("Written by `bench/run` (Release build, Google Benchmark). ")
        f.write("Goals are in the table of each figure's issue; see the notes below.\n\n")
        f.write(f"Machine: {machine()}  \nDate: {date.today().isoformat()}\n\n")
        f.write("```\n" + "\n".join(lines) + "\n```\n")
        try:
            notes = open(dst.replace("PERFORMANCE.md", "PERFORMANCE-notes.md")).read()
            f.write("\n" + notes)
        except OSError:
            pass


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2], sys.argv[3] if len(sys.argv) > 3 else None)
