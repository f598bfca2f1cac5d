#!/bin/sh
# Runs every benchmark program and prints one table: each figure, the floor
# it was measured against in the same run, their ratio and the goal. Programs
# that state no floor show their CPU time alone.
#
#   bench/run.sh [BUILD_DIR] [benchmark options...]
#   e.g. bench/run.sh build --benchmark_filter=Load
#
# The load of the machine is printed with the table: a ratio is fair under
# load (figure and floor share it), a bare figure is not.
set -eu
build=${1:-build}
[ $# -gt 0 ] && shift
bin="$build/bin"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
export QT_QPA_PLATFORM=offscreen

for program in "$bin"/torvalink_*_bench; do
    [ -x "$program" ] || continue
    name=$(basename "$program")
    echo "running $name ..." >&2
    if ! "$program" --benchmark_format=json "$@" >"$out/$name.json" 2>"$out/$name.log"; then
        echo "  $name failed, see its log:" >&2
        tail -n 5 "$out/$name.log" >&2
    fi
done

python3 - "$out" <<'PY'
import glob, json, os, sys

rows = []
for path in sorted(glob.glob(os.path.join(sys.argv[1], "*.json"))):
    program = os.path.basename(path)[len("torvalink_"):-len("_bench.json")]
    try:
        with open(path) as f:
            text = f.read()
        data = json.loads(text[text.index("{"):])
    except (ValueError, OSError):
        rows.append((program, "(no result)", "", "", "", "", "", ""))
        continue
    for b in data.get("benchmarks", []):
        if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "min":
            continue
        name = b["name"]
        if "error_message" in b:
            rows.append((program, name, "error", "", "", "", "", b["error_message"]))
            continue
        unit = b.get("time_unit", "ns")
        if "figure" in b:
            figure, floor, ratio, goal = b["figure"], b["floor"], b["ratio"], b["goal"]
            label = b.get("label", "")
            if goal <= 0:
                met = "?"
            elif "x floor" in label:
                met = "yes" if ratio <= goal else "NO"
            else:
                met = "yes" if figure <= goal else "NO"
            rows.append((program, name, "%.3g" % figure, "%.3g" % floor, "%.2f" % ratio,
                         "%g" % goal if goal > 0 else "-", met, label))
        else:
            manual = "manual_time" in name  # timed by the benchmark itself (elapsed)
            kind = "elapsed time" if manual else "CPU time"
            value = b.get("real_time" if manual else "cpu_time", 0)
            rows.append((program, name, "%.3g %s" % (value, unit), "-", "-", "-", "",
                         kind + "; no floor stated"))

with open("/proc/loadavg") as f:
    load = " ".join(f.read().split()[:3])
print("load average while measured: %s; CPU time unless the goal says otherwise" % load)
head = ("program", "benchmark", "figure", "floor", "ratio", "goal", "met", "what")
widths = [max(len(str(r[i])) for r in rows + [head]) for i in range(7)]
def line(r):
    return "  ".join(str(r[i]).ljust(widths[i]) for i in range(7)) + "  " + str(r[7])
print(line(head))
print("  ".join("-" * w for w in widths) + "  " + "-" * 4)
for r in rows:
    print(line(r))
PY
