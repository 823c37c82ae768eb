#!/usr/bin/python3
"""The browser build's budgets, measured and reported (never asserted): the wasm's size, plain and
compressed, the packed content's, page load to the level's first drawn frame, the frame time in
play (median and p99) and the page's memory, in headless Chromium on SwiftShader at a phone's
viewport (390 x 844 at ratio 3); and, in the same run, the desktop build's bench-render.

Usage: web_bench.py WEB_BIN_DIR [DESKTOP_BIN_DIR]
"""
import gzip
import json
import os
import statistics
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "web"))
import browser_test as bt  # noqa: E402  (its server, browser and event helpers)

BIN = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build-web/game/bin")
DESKTOP = os.path.abspath(sys.argv[2] if len(sys.argv) > 2 else "build/bin")
MB = 2 ** 20


def sizes():
    wasm = open(os.path.join(BIN, "index.wasm"), "rb").read()
    data = os.path.getsize(os.path.join(BIN, "index.data"))
    js = os.path.getsize(os.path.join(BIN, "index.js"))
    print(f"web: wasm {len(wasm) / MB:.2f} MB ({len(gzip.compress(wasm, 9)) / MB:.2f} MB compressed; budget 6 MB, 2 MB)")
    print(f"web: content {data / MB:.2f} MB (budget 5 MB); loader script {js / 1024:.0f} KB")


def play(ratio, loads=3, frames=600):
    bt.BIN = BIN
    bt.OUT = tempfile.mkdtemp(prefix="snakehide-web-bench-")  # the browsers' logs
    firsts = []
    for i in range(loads):
        s = bt.Session(f"bench-{i}", ratio=ratio)
        try:
            b = s.load("--events - --verbose --seed 3")
            firsts.append(bt.first_frame_seconds(b))
            if i < loads - 1:
                continue
            bt.wait_event(b, "the start screen", "panel", op="push", name="GamePanel")
            b.pump(1.0)
            b.tap(*bt.PLAY)
            bt.wait_event(b, "the match", "match", op="start")
            # A finger on the stick all along: the player walks, the camera and the crowd work.
            b.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=[b._point(0.5, 0.75)])
            b.call("Input.dispatchTouchEvent", type="touchMove", touchPoints=[b._point(0.45, 0.68)])
            # The page's script time (the game's frame, its GL calls included; not SwiftShader's
            # drawing, which the GPU process does) over the same frames.
            b.call("Performance.enable")
            def script_seconds():
                m = {x["name"]: x["value"] for x in b.call("Performance.getMetrics")["metrics"]}
                return m.get("ScriptDuration", 0.0)
            script0 = script_seconds()
            times = b.evaluate(f"""new Promise(done => {{
                const t = []; let last = performance.now();
                const f = now => {{ t.push(now - last); last = now;
                    if (t.length <= {frames}) requestAnimationFrame(f); else done(t.slice(1)); }};
                requestAnimationFrame(f); }})""")
            script = (script_seconds() - script0) * 1000.0 / len(times)
            b.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])
            times.sort()
            wasm = b.evaluate("HEAP8.length")
            js = b.call("Runtime.getHeapUsage")["usedSize"]
            metrics = {m["name"]: m["value"] for m in b.call("Performance.getMetrics").get("metrics", [])}
            print(f"web: at 390 x 844, ratio {ratio} ({390 * ratio} x {844 * ratio} pixels):")
            print(f"web: page load to the level's first frame: median {statistics.median(firsts):.3f} s "
                  f"over {loads} loads ({', '.join(f'{x:.3f}' for x in firsts)})")
            print(f"web: frame time in play over {len(times)} frames: median {statistics.median(times):.2f} ms, "
                  f"p99 {times[int(len(times) * 0.99)]:.2f} ms (the browser paces frames at 60 Hz); "
                  f"the page's script {script:.2f} ms a frame")
            print(f"web: memory: wasm heap {wasm / MB:.1f} MB, JS heap {js / MB:.1f} MB"
                  + (f", JS heap total {metrics['JSHeapTotalSize'] / MB:.1f} MB" if "JSHeapTotalSize" in metrics else ""))
        finally:
            s.close()


def desktop():
    bench = os.path.join(DESKTOP, "bench-render")
    if not os.path.exists(bench):
        print(f"desktop: no {bench}")
        return
    env = dict(os.environ, SDL_VIDEODRIVER=os.environ.get("SDL_VIDEODRIVER", "offscreen"),
               SDL_AUDIODRIVER="dummy")
    r = subprocess.run([bench, "--benchmark_format=json"], capture_output=True, text=True, env=env, timeout=900)
    try:
        for b in json.loads(r.stdout)["benchmarks"]:
            extra = {k: v for k, v in b.items() if k not in (
                "name", "family_index", "per_family_instance_index", "run_name", "run_type", "repetitions",
                "repetition_index", "threads", "iterations", "real_time", "cpu_time", "time_unit")}
            print(f"desktop: bench-render {b['name']}: {b['real_time']:.3f} {b['time_unit']} a frame (real)"
                  + "".join(f", {k} {v:.4g}" if isinstance(v, float) else f", {k} {v}" for k, v in extra.items()))
    except (ValueError, KeyError):
        print("desktop: bench-render failed:\n" + r.stdout[-2000:] + r.stderr[-2000:])


if __name__ == "__main__":
    sizes()
    play(3)
    play(1, loads=1)
    desktop()
