#!/usr/bin/env python3
"""The font window's speed: a 128-block data text opened and painted
(`Veltrin --font FILE` to its first paint) against the main window's start
to first paint, both under one Xvfb, alternated, median of the runs; then
veltrin-fontwindow-bench's figures (a stroke's repaints, the Import Font
preview's delay for a bitmap and an outline font).

Usage: bench/font_window.py [--bin build/bin] [--runs N]
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from compare import cell, measure, ratio  # noqa: E402

TERMINUS = "/usr/share/consolefonts/Lat15-Terminus32x16.psf.gz"
DEJAVU = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bin", default=os.path.join(os.path.dirname(__file__), "..", "build", "bin"))
    parser.add_argument("--runs", type=int, default=21)
    args = parser.parse_args()
    bindir = os.path.abspath(args.bin)
    data = os.path.join(bindir, "veltrin-data")
    gui = os.path.join(bindir, "veltrin-firstpaint")
    tool = os.path.join(bindir, "veltrin-fontwindow-bench")
    folder = tempfile.mkdtemp(prefix="veltrin-fontwindow-bench-")
    text = os.path.join(folder, "font128.txt")
    subprocess.run([data, "font", TERMINUS, "-o", text], check=True, stderr=subprocess.DEVNULL)

    env = dict(os.environ)
    runtime = os.path.join(folder, "runtime")
    os.makedirs(runtime, mode=0o700)
    env.update(HOME=folder, XDG_RUNTIME_DIR=runtime, XDG_CONFIG_HOME=os.path.join(folder, "config"))
    display = ":%d" % (200 + os.getpid() % 500)
    server = subprocess.Popen([shutil.which("Xvfb"), display, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(1.0)
    genv = dict(env, DISPLAY=display, QT_QPA_PLATFORM="xcb")
    try:
        r = measure([("m", ([gui], genv)), ("f", ([gui, "--font", text], genv))], args.runs)
        print("| case | time, peak memory |")
        print("|---|---|")
        print("| main window, start to first paint | %s |" % cell(r["m"], True))
        print("| font window, 128-block data text opened and painted | %s |" % cell(r["f"], True))
        print("| ratio | %s |" % ratio(r["f"], r["m"]))
        outline = DEJAVU if os.path.exists(DEJAVU) else ""
        out = subprocess.run([tool, text, TERMINUS, outline, str(args.runs)], env=genv, capture_output=True, text=True)
        sys.stdout.write(out.stdout)
        if out.returncode != 0:
            sys.stderr.write(out.stderr)
            return 1
    finally:
        server.terminate()
        server.wait()
        shutil.rmtree(folder, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
