#!/usr/bin/python3
"""Peak memory of veltrin-data and of the main window for a picture of every
type at 256 megapixels, beside the goals.

For each picture (a black-and-white glyph drawn in blocks, made with Pillow
in a temporary folder, or in --files DIR and kept there) it runs, whole
processes under GNU time (/usr/bin/time -f %M, the peak resident size):

- veltrin-data pair F F: the pair of the same picture, decoded side by side
  on two threads, as the robustness tables measure it; printed beside the
  goal for that type;
- veltrin-data pair F R, with R a 16 x 32 picture (res/glyph_right.bmp): one
  picture of the size;
- the window (build/bin/veltrin-window-load, bench/WindowLoad.cpp: Veltrin
  started on the offscreen platform, F loaded by Load Left Image and R by
  Load Right Image, then Generate): printed beside 1.2 times veltrin-data's
  one picture, also less what the window takes more than veltrin-data to
  start (Qt's widgets and fonts, measured with two 16 x 32 pictures), and
  its text compared with veltrin-data's.

Standard input is run as veltrin-data pair - R with the 8-bit BMP on its
standard input, and with /dev/zero, which is refused at the file limit; the
window has no standard input.

    bench/memory.py [--build DIR] [--files DIR] [--runs N] [--only WORDS]

--runs N takes the median of N runs of each program (default 1: the peaks
differ by well under a megabyte from run to run); --only runs the cases
whose name holds one of the words.
"""
import argparse
import math
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
MB = 1024 * 1024
SIDE = 16000  # 256 megapixels
MAX_FILE_BYTES = 256 * MB  # PictureLimits::kMaxFileBytes
# The types that read rows as they come: what a pair of them took before
# this round's other types were bounded, and what the others should keep to.
ROWS_MB = 79
# What any picture's pair may take at the most.
BOUND_MB = 400


def glyph_blocks(w, h, seed):
    """The black-and-white glyph of bench/compare.py, each of its pixels a
    w/16 x h/32 block, in mode L."""
    sys.path.insert(0, HERE)
    from compare import bw_picture
    return bw_picture(w, h, seed)


def make_pictures(folder, lossy_webp):
    """The pictures, made once: name -> (path, megapixels, goal words, goal
    MB for the pair or None, whether it must be read)."""
    from PIL import Image
    Image.MAX_IMAGE_PIXELS = None
    os.makedirs(folder, exist_ok=True)
    made = {}
    square = None

    def picture():
        nonlocal square
        if square is None:
            square = glyph_blocks(SIDE, SIDE, 20)
        return square

    def need(name, save):
        path = os.path.join(folder, name)
        if not os.path.exists(path):
            tmp = path + ".part" + os.path.splitext(name)[1]
            save(tmp)
            os.replace(tmp, path)
        return path

    keep = ("keep (18-79 MB before)", ROWS_MB)
    rows = ("rows read as decoded (<= %d MB)" % ROWS_MB, ROWS_MB)
    made["PNG, RGB"] = (need("rgb.png", lambda p: picture().convert("RGB").save(p, compress_level=1)), 256) + keep
    made["JPEG, baseline"] = (need("baseline.jpg", lambda p: picture().convert("RGB").save(p, quality=90)),
                              256) + keep
    # A progressive JPEG's coefficients: 2 bytes a sample, 4:2:0 (1.5
    # samples a pixel), for each of the pair's two decodes, plus 10 %.
    side = 5792
    coefficients = 2 * 1.5 * side * side * 1.1 / MB
    made["JPEG, progressive"] = (
        need("progressive.jpg",
             lambda p: glyph_blocks(side, side, 20).convert("RGB").save(p, quality=90, progressive=True)),
        side * side / 1e6, "coefficients + 10 %% (2 x %.0f MB)" % coefficients, 2 * coefficients)
    made["BMP, 1-bit"] = (need("mono.bmp", lambda p: picture().convert("1").save(p)), 256) + keep
    made["BMP, 8-bit"] = (need("grey.bmp", lambda p: picture().save(p)), 256) + rows
    made["PBM"] = (need("mono.pbm", lambda p: picture().convert("1").save(p)), 256) + keep
    made["PGM"] = (need("grey.pgm", lambda p: picture().save(p)), 256) + rows
    # A raw PPM of 3 bytes a pixel, as large as the file limit allows.
    ppm = math.isqrt((MAX_FILE_BYTES - 64) // 3)
    made["PPM"] = (need("colour.ppm", lambda p: glyph_blocks(ppm, ppm, 20).convert("RGB").save(p)),
                   ppm * ppm / 1e6) + rows
    made["TIFF, RGB LZW"] = (need("rgb.tif", lambda p: picture().convert("RGB").save(p, compression="tiff_lzw")),
                             256) + keep
    made["TIFF, Group 4, 64M x 1"] = (
        need("row.tif", lambda p: glyph_blocks(64 * MB, 1, 3).convert("1").save(p, compression="group4")),
        64 * MB / 1e6, "read (<= %d MB)" % BOUND_MB, BOUND_MB)
    made["GIF"] = (need("plain.gif", lambda p: picture().save(p, interlace=False)), 256) + keep
    made["GIF, interlaced"] = (need("interlaced.gif", lambda p: picture().save(p, interlace=True)),
                               256, "passes resampled as they come (<= %d MB)" % ROWS_MB, ROWS_MB)
    png = made["PNG, RGB"][0]
    if lossy_webp:
        made["WebP, lossy"] = (need("lossy.webp", lambda p: subprocess.run([lossy_webp, png, p], check=True)),
                               256, "<= 400 MB", 400)
    # libwebp's own need for a lossless picture, 4 bytes a pixel, plus 10 %,
    # for each decode.
    lossless = 4 * SIDE * SIDE * 1.1 / MB
    made["WebP, lossless"] = (
        need("lossless.webp", lambda p: picture().convert("RGB").save(p, lossless=True, quality=0, method=0)),
        256, "4 B/px + 10 %% (2 x %.0f MB), or refused" % lossless, 2 * lossless)
    return made


def peak(argv, env, stdin_path=None, runs=1):
    """The median peak resident size in MB of runs of argv, its status and
    its standard output and error of the last run."""
    peaks = []
    for _ in range(runs):
        with tempfile.NamedTemporaryFile("r", prefix="veltrin-memory-") as report:
            stdin = open(stdin_path, "rb") if stdin_path else subprocess.DEVNULL
            try:
                proc = subprocess.run(["/usr/bin/time", "-f", "%M", "-o", report.name] + argv, stdin=stdin,
                                      stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=env)
            finally:
                if stdin_path:
                    stdin.close()
            lines = [l for l in report.read().splitlines() if l.strip().isdigit()]
        peaks.append(int(lines[-1]) / 1024.0 if lines else float("nan"))
    err = proc.stderr.decode(errors="replace").strip().splitlines()
    return statistics.median(peaks), proc.returncode, proc.stdout, err[-1] if err else ""


def cell(result):
    mb, status, _, err = result
    if status != 0:
        return "refused (%.0f MB): %s" % (mb, err.split(": ")[-1][:50])
    return "%.0f MB" % mb


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--build", default=os.path.join(ROOT, "build"))
    ap.add_argument("--files", default="", help="keep the pictures in this folder (default: a temporary one)")
    ap.add_argument("--runs", type=int, default=1)
    ap.add_argument("--only", nargs="*", default=[])
    args = ap.parse_args()

    bindir = os.path.join(args.build, "bin")
    data = os.path.join(bindir, "veltrin-data")
    window = os.path.join(bindir, "veltrin-window-load")
    lossy_webp = os.path.join(bindir, "lossy-webp")
    for tool in (data, window, "/usr/bin/time"):
        if not os.path.exists(tool):
            sys.exit("memory.py: missing %s (build the project; bash scripts/install-deps.sh bench)" % tool)
    if not os.path.exists(lossy_webp):
        print("memory.py: no %s (libwebp's headers): the lossy WebP is left out" % lossy_webp, file=sys.stderr)
        lossy_webp = None

    folder = args.files or tempfile.mkdtemp(prefix="veltrin-memory-")
    runtime = tempfile.mkdtemp(prefix="veltrin-memory-runtime-")
    env = dict(os.environ, XDG_RUNTIME_DIR=runtime, HOME=runtime, XDG_CONFIG_HOME=runtime,
               QT_QPA_PLATFORM="offscreen")
    right = os.path.join(ROOT, "res", "glyph_right.bmp")
    try:
        print("making the pictures in %s ..." % folder, file=sys.stderr, flush=True)
        pictures = make_pictures(folder, lossy_webp)
        base_data = peak([data, "pair", right, right], env, runs=args.runs)
        base_window = peak([window, right, right], env, runs=args.runs)
        print("Peak resident size (GNU time's %%M), %d run(s) each; the window on the offscreen platform." % args.runs)
        print("With two 16 x 32 pictures: veltrin-data %s, the window %s." % (cell(base_data), cell(base_window)))
        print()
        # What the window takes more than veltrin-data to start (Qt's
        # widgets, the fonts), which no load can take back.
        start = base_window[0] - base_data[0]
        print("| picture | megapixels | veltrin-data pair F F | goal | met | veltrin-data pair F R | window, F and R "
              "| 1.2 x veltrin-data | met | window less its start (%.0f MB) | met | window's text |" % start)
        print("|---|---|---|---|---|---|---|---|---|---|---|---|")
        for name, (path, mp, goal_words, goal_mb) in pictures.items():
            if args.only and not any(w in name for w in args.only):
                continue
            pair = peak([data, "pair", path, path], env, runs=args.runs)
            one = peak([data, "pair", path, right], env, runs=args.runs)
            win = peak([window, path, right], env, runs=args.runs)
            # A lossless WebP may be refused instead, with its reason.
            refusable = "refused" in goal_words
            met = "yes" if (pair[1] == 0 or refusable) and pair[0] <= goal_mb else "no"
            if win[1] != 0 or one[1] != 0:
                bound, wmet, less, lmet, text = "-", "-", "-", "-", "-"
            else:
                bound = "%.0f MB" % (1.2 * one[0])
                wmet = "yes" if win[0] <= 1.2 * one[0] else "no"
                less = "%.0f MB" % (win[0] - start)
                lmet = "yes" if win[0] - start <= 1.2 * one[0] else "no"
                text = "same" if win[2] == one[2] else "differs"
            print("| %s | %.0f | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s |"
                  % (name, mp, cell(pair), goal_words, met, cell(one), cell(win), bound, wmet, less, lmet, text),
                  flush=True)
        if not args.only or any(w in "standard input" for w in args.only):
            bmp = pictures["BMP, 8-bit"][0]
            piped = peak([data, "pair", "-", right], env, stdin_path=bmp, runs=args.runs)
            zero = peak([data, "pair", "-", right], env, stdin_path="/dev/zero", runs=args.runs)
            for label, r, refused in (("standard input, the 8-bit BMP", piped, False),
                                      ("standard input, /dev/zero", zero, True)):
                ok = (r[1] != 0) == refused and r[0] <= ROWS_MB
                print("| %s | %s | %s | %s | %s | - | - | - | - | - | - | - |"
                      % (label, "256" if not refused else "-", cell(r),
                         "read as decoded (<= %d MB)" % ROWS_MB if not refused
                         else "refused without holding it (<= %d MB)" % ROWS_MB, "yes" if ok else "no"))
    finally:
        shutil.rmtree(runtime, ignore_errors=True)
        if not args.files:
            shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
