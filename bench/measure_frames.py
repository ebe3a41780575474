#!/usr/bin/python3
"""What the client costs standing, starting and crossing borders in the placeholder world, each
measured several times and reported as min / median / max, for one build or side by side for two.
Run by hand under a virtual display, after a build:

    xvfb-run -a -s "-screen 0 1280x720x24" /usr/bin/python3 bench/measure_frames.py build [--vs OTHER_BUILD]

Rows:
- start-up: launch to the first login frame drawn (the input script's "wait LoginButton met"),
  with the renderer the client picks.
- at rest, noon / midnight: share of one core over --seconds, standing on the town's plaza in a
  real window against the stand-in server alone (nothing else moves), resident memory at the end,
  and how much of it is anonymous (heap, images, textures) rather than mapped files (libraries)
  or memory shared with the display (the window's pixels).
- border walk (bench/border_walk_window_bench): the worst frame walking across every overworld
  border, first visit and return, and the jumps into the mine and out, interface drawn.
- client frame (bench/client_frame_bench): the night walk's frame over a replay of its own SDL
  calls at p50 / p99, and the share of checked frames whose replay left the frame's very pixels
  (near 1: below it, the replay no longer makes the frame's calls and the ratios mean nothing).
- frame vs baked (bench/render_frame_bench): the canvas frame over the baked-chunk SDL loop at
  p50 / p99, and the scene work alone.
The placeholder world, the stand-in server and the benches' sources come from the first build;
only the client and the bench programs differ between builds. --only picks rows by prefix.
"""
import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from measure_at_rest import cpu_seconds, read, start_stub, status_value, stop, wait_for, world_entry_lines  # noqa: E402,E501

NOON_UNIX = 7200.0 * 250000 + 2700.0
MIDNIGHT_UNIX = 7200.0 * 250000 + 6300.0


def client_env(root):
    env = dict(os.environ)
    env.update({"CLIENT_CONTENT_ROOT": root, "SDL_AUDIODRIVER": "dummy", "XDG_DATA_HOME": os.path.join(root, "data")})
    return env


def write_script(root, name, lines):
    path = os.path.join(root, f"{name}.script")
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")
    return path


def start_up_ms(build, root):
    """Milliseconds from launch to the line saying the login screen's first frame was drawn."""
    env = client_env(root)
    env["CLIENT_INPUT_SCRIPT"] = write_script(root, "start", ["wait LoginButton 30", "frames 2", "quit"])
    began = time.monotonic()
    client = subprocess.Popen([os.path.join(build, "client")], cwd=root, env=env, stdout=subprocess.PIPE,
                              stderr=subprocess.STDOUT, text=True, bufsize=1)
    try:
        for line in client.stdout:
            if "Line 1: wait LoginButton met" in line:
                return 1000.0 * (time.monotonic() - began)
        return None
    finally:
        stop(client)


def anonymous_kib(pid):
    """Resident anonymous memory of a process in KiB (0 when the kernel does not say)."""
    try:
        with open(f"/proc/{pid}/smaps_rollup") as f:
            for line in f:
                if line.startswith("Anonymous:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return 0


def at_rest(build, tools_build, root, world_time, seconds):
    """(share of a core in %, resident MiB, anonymous MiB) standing on the plaza, or None."""
    stub, port = start_stub(tools_build, root, ["--alone", "--world-time", repr(world_time)])
    if not stub:
        return None
    ready = os.path.join(root, "rest.png")
    if os.path.exists(ready):
        os.remove(ready)
    env = client_env(root)
    env["CLIENT_INPUT_SCRIPT"] = write_script(root, "rest", world_entry_lines(port, ready))
    log_path = os.path.join(root, "rest.log")
    try:
        with open(log_path, "w") as log:
            client = subprocess.Popen([os.path.join(build, "client")], cwd=root, env=env, stdout=log,
                                      stderr=subprocess.STDOUT)
        try:
            if not wait_for(lambda: os.path.exists(ready) or client.poll() is not None, 90) or client.poll() is not None:
                print(f"at rest: the client did not get into the world\n{read(log_path)[-2000:]}", file=sys.stderr)
                return None
            time.sleep(3.0)  # settle: zones streamed, decodes, first bakes
            start_cpu, start = cpu_seconds(client.pid), time.monotonic()
            time.sleep(seconds)
            used, spent = cpu_seconds(client.pid) - start_cpu, time.monotonic() - start
            return (100.0 * used / spent, int(status_value(client.pid, "VmRSS")) / 1024.0,
                    anonymous_kib(client.pid) / 1024.0)
        finally:
            stop(client)
    finally:
        stop(stub)


def bench_counters(build, name, bench_filter, timeout):
    """{benchmark name: counters} of one run of a Google Benchmark program, or {} when it failed."""
    path = os.path.join(build, "bench", name)
    if not os.path.exists(path):
        return {}
    env = dict(os.environ)
    env["SDL_AUDIODRIVER"] = "dummy"
    try:
        out = subprocess.run([path, f"--benchmark_filter={bench_filter}", "--benchmark_format=json"], env=env,
                             capture_output=True, text=True, timeout=timeout).stdout
        found = json.loads(out[out.index("{"):])
    except (subprocess.TimeoutExpired, ValueError):
        return {}
    return {b["name"]: b for b in found.get("benchmarks", []) if not b.get("error_occurred")}


def summary(values):
    values = [v for v in values if v is not None]
    if not values:
        return "-"
    return f"{min(values):.2f} / {statistics.median(values):.2f} / {max(values):.2f}"


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("build", help="the build folder (client, tools, tests/stub_game_server, bench)")
    parser.add_argument("--vs", help="a second build to measure side by side")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--seconds", type=float, default=15.0)
    parser.add_argument("--only", action="append", default=[], help="row prefixes: start, rest, walk, client, baked")
    args = parser.parse_args()
    if not os.environ.get("DISPLAY"):
        sys.exit("needs a display: run under xvfb-run -a")
    builds = [os.path.abspath(args.build)] + ([os.path.abspath(args.vs)] if args.vs else [])
    tools = builds[0]
    wanted = lambda row: not args.only or any(row.startswith(p) for p in args.only)  # noqa: E731

    root = tempfile.mkdtemp(prefix="measure_frames_")
    rows = {}  # row name -> build -> values

    def keep(row, build, value):
        rows.setdefault(row, {}).setdefault(build, []).append(value)

    try:
        subprocess.run([os.path.join(tools, "tools", "make_placeholder_world"), root], check=True,
                       stdout=subprocess.DEVNULL)
        subprocess.run([os.path.join(tools, "tools", "make_minimap"), root], check=True, stdout=subprocess.DEVNULL)
        for run in range(args.runs):
            # Builds take turns within each run, so a change in the machine's load falls on both.
            for build in builds:
                if wanted("start"):
                    keep("start-up to first login frame (ms)", build, start_up_ms(build, root))
                for name, t in (("noon", NOON_UNIX), ("midnight", MIDNIGHT_UNIX)):
                    if not wanted("rest"):
                        continue
                    got = at_rest(build, tools, root, t, args.seconds)
                    keep(f"at rest on the plaza, {name} (% of a core)", build, got[0] if got else None)
                    keep(f"at rest on the plaza, {name} (MiB resident)", build, got[1] if got else None)
                    keep(f"at rest on the plaza, {name} (MiB of it anonymous)", build, got[2] if got else None)
                if wanted("walk"):
                    walks = bench_counters(build, "border_walk_window_bench", ".", 900)
                    for key, label in (("midnight:0", "noon"), ("midnight:1", "midnight")):
                        c = next((v for k, v in walks.items() if key in k), {})
                        for counter in ("worst_first", "worst_return", "walk_p99", "mine_in", "mine_out"):
                            keep(f"border walk, {label}: {counter} (ms)", build, c.get(counter))
                if wanted("client"):
                    c = next(iter(bench_counters(build, "client_frame_bench", ".", 900).values()), {})
                    # The ratios hold only where the replay left the very pixels the frame did.
                    for counter in ("ours_over_full_p50", "ours_over_full_p99", "ours_p50", "ours_p99", "scene_p50",
                                    "full_same_pixels"):
                        keep(f"client frame: {counter}", build, c.get(counter))
                if wanted("baked"):
                    found = bench_counters(build, "render_frame_bench", "BM_Frame_Baselines|BM_SceneWork", 900)
                    base = next((v for k, v in found.items() if k.startswith("BM_Frame_Baselines")), {})
                    scene = next((v for k, v in found.items() if k.startswith("BM_SceneWork")), {})
                    keep("frame vs baked: p50 ratio", build, base.get("ours_over_baked"))
                    keep("frame vs baked: p99 ratio", build, base.get("p99_over_baked"))
                    keep("frame vs baked: scene work (us)", build, scene.get("real_time"))
            print(f"run {run + 1} of {args.runs} done; load {os.getloadavg()[0]:.1f}", file=sys.stderr)
    finally:
        shutil.rmtree(root, ignore_errors=True)

    print(f"min / median / max of {args.runs} runs; load average now {os.getloadavg()[0]:.1f} "
          f"on {os.cpu_count()} cores")
    header = ["measure"] + [os.path.relpath(b) for b in builds]
    table = [header] + [[row] + [summary(per.get(b, [])) for b in builds] for row, per in rows.items()]
    widths = [max(len(r[i]) for r in table) for i in range(len(header))]
    for r in table:
        print("  ".join(cell.ljust(widths[i]) for i, cell in enumerate(r)))


if __name__ == "__main__":
    main()
