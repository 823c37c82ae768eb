#!/usr/bin/env bash
# Instructions per measured frame of one benchmark case, counted by callgrind (they do not move
# with the machine's load). The case's measured stretches are marked by sh_bench_measure_begin
# and sh_bench_measure_end (bench/support/FrameMeter.h); one match a case unless SH_BENCH_MATCHES
# says more.
#   bench/callgrind.sh build/bin/bench-frame 'BM_BusyLevelFrame/characters:10/room_m:16/'
# prints: CASE  frames  instructions  instructions_per_frame   (and keeps the profiles in a
# temporary folder, named on the last line, for callgrind_annotate).
set -euo pipefail
bench=${1:?usage: callgrind.sh BENCH FILTER [benchmark options]}
filter=${2:?usage: callgrind.sh BENCH FILTER [benchmark options]}
shift 2
out=$(mktemp -d)
SH_BENCH_MATCHES=${SH_BENCH_MATCHES:-1} valgrind --tool=callgrind --callgrind-out-file="$out/cg.out" \
    --zero-before=sh_bench_measure_begin --dump-before=sh_bench_measure_end \
    "$bench" --benchmark_filter="$filter" --benchmark_format=json "$@" > "$out/bench.json" 2> "$out/valgrind.txt"
python3 - "$out" <<'PY'
import glob, json, sys
out = sys.argv[1]
cases = [b for b in json.load(open(out + "/bench.json"))["benchmarks"] if b.get("run_type") != "aggregate"]
if len(cases) != 1:
    sys.exit("callgrind.sh: the filter must pick one case, it picked %d" % len(cases))
total = 0
for f in glob.glob(out + "/cg.out.*"):
    head = open(f, errors="replace").read(4096)
    if "sh_bench_measure_end" not in head:
        continue  # the part after the last stretch, dumped at exit
    for line in open(f, errors="replace"):
        if line.startswith("summary:") or line.startswith("totals:"):
            total += int(line.split()[1])
            break
frames = cases[0].get("frames", 0)
print("%s  %d frames  %d instructions  %.0f per frame" % (cases[0]["name"], frames, total, total / frames if frames else 0))
PY
echo "profiles: $out"
