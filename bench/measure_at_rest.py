#!/usr/bin/python3
"""What the client costs while nobody touches it, in a real window: the login screen with a
panorama, and the world after entry against the stand-in server. Reports the share of one core
the client process used over the measuring window, its resident memory and thread count, and
the renderer it chose. Run by hand under a virtual display, after a build:

    xvfb-run -a -s "-screen 0 1280x720x24" /usr/bin/python3 bench/measure_at_rest.py build

Options: --seconds N (default 20), --scene login|world|both (default both), --panorama WxH
(default 1280x720), --env KEY=VALUE (repeatable, e.g. CLIENT_RENDERER=accelerated).
"""
import argparse
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import zlib


def write_png(path, width, height):
    """A smooth gradient panorama with some texture, so scaling it is real work."""
    rows = []
    for y in range(height):
        row = bytearray([0])
        for x in range(width):
            row += bytes(((x * 255) // max(1, width - 1), (y * 255) // max(1, height - 1), (x ^ y) & 0xFF))
        rows.append(bytes(row))
    raw = b"".join(rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 6))
                + chunk(b"IEND", b""))


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    # utime and stime are fields 14 and 15 of the whole line; 12 and 13 after the name.
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def status_value(pid, key):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith(key + ":"):
                return line.split()[1]
    return "?"


def wait_for(predicate, seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if predicate():
            return True
        time.sleep(0.05)
    return False


def read(path):
    try:
        with open(path, errors="replace") as f:
            return f.read()
    except OSError:
        return ""


def measure(args, name, root, script_lines, ready_file):
    env = dict(os.environ)
    env.update({"CLIENT_CONTENT_ROOT": root, "SDL_AUDIODRIVER": "dummy",
                "XDG_DATA_HOME": os.path.join(root, "data")})
    for item in args.env:
        key, _, value = item.partition("=")
        env[key] = value
    script = os.path.join(root, f"{name}.script")
    with open(script, "w") as f:
        f.write("\n".join(script_lines) + "\n")
    env["CLIENT_INPUT_SCRIPT"] = script
    log_path = os.path.join(root, f"{name}.log")
    with open(log_path, "w") as log:
        client = subprocess.Popen([os.path.join(args.build, "client")], cwd=root, env=env, stdout=log,
                                  stderr=subprocess.STDOUT)
    try:
        if not wait_for(lambda: os.path.exists(ready_file) or client.poll() is not None, 60):
            print(f"{name}: the client never got ready\n{read(log_path)}")
            return
        if client.poll() is not None:
            print(f"{name}: the client ended early ({client.returncode})\n{read(log_path)}")
            return
        time.sleep(2.0)  # settle: decodes, first bakes, layout
        start_cpu, start = cpu_seconds(client.pid), time.monotonic()
        time.sleep(args.seconds)
        used, spent = cpu_seconds(client.pid) - start_cpu, time.monotonic() - start
        rss_kib = int(status_value(client.pid, "VmRSS"))
        threads = status_value(client.pid, "Threads")
        found = re.findall(r"\[RenderWindow\] (Renderer[^\n]*)", read(log_path))
        renderer = found[-1] if found else "renderer not logged"
        print(f"{name}: {100.0 * used / spent:.1f} % of a core over {spent:.1f} s, "
              f"{rss_kib / 1024.0:.1f} MiB resident, {threads} threads; {renderer}")
    finally:
        stop(client)


def stop(process):
    """Ends a process this script started, killing it if it does not go within 10 s."""
    process.terminate()
    try:
        process.wait(10)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


def start_stub(build, root, extra=()):
    """The stand-in server of `build` on a free port, logging to root/stub.log: (process, port),
    or (None, None) when it did not start."""
    log_path = os.path.join(root, "stub.log")
    with open(log_path, "w") as log:
        stub = subprocess.Popen([os.path.join(build, "tests", "stub_game_server"), "--port", "0", *extra], cwd=root,
                                stdout=log, stderr=subprocess.STDOUT)
    port = []

    def have_port():
        m = re.search(r"ws://127\.0\.0\.1:(\d+)", read(log_path))
        if m:
            port.append(m.group(1))
        return bool(m)

    if not wait_for(have_port, 10):
        stop(stub)
        return None, None
    return stub, port[0]


def world_entry_lines(port, shot):
    """An input script that logs in to the stand-in server on `port`, enters the world and saves
    a screenshot to `shot` once the world has drawn for half a second."""
    lines = ["wait LoginButton", "frames 5", "click ServerAddress"]
    lines += ["key BACKSPACE"] * 32
    lines += [f"type 127.0.0.1:{port}", "click UsernameField", "type resting",
              "click PasswordField", "type resting-pass", "key ENTER", "wait PlayButton 15",
              "click PlayButton", "gone CharacterSelect 15", "frames 30", f"shot {shot}"]
    return lines


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("build", help="the build folder (holds client and tests/stub_game_server)")
    parser.add_argument("--seconds", type=float, default=20.0)
    parser.add_argument("--scene", choices=["login", "world", "both"], default="both")
    parser.add_argument("--panorama", default="1280x720")
    parser.add_argument("--env", action="append", default=[])
    args = parser.parse_args()
    if not os.environ.get("DISPLAY"):
        sys.exit("needs a display: run under xvfb-run -a")
    args.build = os.path.abspath(args.build)

    root = tempfile.mkdtemp(prefix="at_rest_")
    try:
        os.makedirs(os.path.join(root, "assets", "ui"))
        pw, ph = (int(v) for v in args.panorama.split("x"))
        write_png(os.path.join(root, "assets", "ui", "login_panorama.png"), pw, ph)

        if args.scene in ("login", "both"):
            ready = os.path.join(root, "login.png")
            measure(args, "login screen", root, ["wait LoginButton", "frames 30", f"shot {ready}"], ready)

        if args.scene in ("world", "both"):
            stub, port = start_stub(args.build, root)
            if not stub:
                print(f"world: the stand-in server did not start\n{read(os.path.join(root, 'stub.log'))}")
                return
            try:
                ready = os.path.join(root, "world.png")
                measure(args, "world at rest", root, world_entry_lines(port, ready), ready)
            finally:
                stop(stub)
    finally:
        shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    main()
