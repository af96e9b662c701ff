#!/usr/bin/python3
"""Side-by-side comparison of veltrin-data with a Pillow program
(bench/pillow_data.py) and with ImageMagick (convert, box filter to 16x32!),
beside two floors no program can beat: decode-floor (bench/DecodeFloor.cpp:
the same pictures decoded by libpng or libjpeg-turbo, one thread per
picture, every row, the rows thrown away) and empty-qtgui (a program that
does nothing but is linked to QtGui); and of the window's start to first
paint with a bare Qt dialog's, and with a 64-megapixel picture against that
picture's decode floor.

Before any case is timed, every timed program's text is compared with
veltrin-data's (ImageMagick's pixel listing is turned into the same data
text here, untimed): "same", or how many of the text's bits differ. Two
kinds of pictures: "B/W", pure black and white where every glyph pixel's
footprint is wholly black or wholly white, so no peer's rounding can differ
and the texts must be the same (a difference stops the run); and "usual",
drawn with grey, anti-aliased edges and small specks of ink (and JPEG's
noise), where a peer that rounds a nearly white footprint to white gives
other bits.

Every case runs the programs alternately, whole processes, several times;
the table shows the median wall time, the peak resident memory (the
kernel's maximum resident set size of the process, as GNU time reports it)
and the ratio of veltrin-data's median over each other program's.

    bench/compare.py [--build DIR] [--files DIR] [--runs N] [--quick] [--only WORDS] [--floors] [--callgrind]

The pictures are generated once into --files (default
/tmp/veltrin-bench-files) and reused. --quick leaves out the 64-megapixel
pairs; --only runs the cases whose name contains one of the words;
--floors runs veltrin-data against the floors only (no Pillow, no
ImageMagick), for a quicker look at its own cost.
--callgrind also counts the instructions of each start to first paint
(valgrind --tool=callgrind, one run each: a steady measure on a busy
machine), beside those of the bare dialog, the dialog with one label and a
dialog of plain Qt widgets for the main window's controls (bare-dialog-
firstpaint --controls).
"""
import argparse
import os
import random
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)

# Pair sizes: 1:2 pictures of about 1, 4, 16 and 64 megapixels; the black
# and white ones a multiple of 16 wide, so that glyph pixels are whole blocks.
PAIR_SIDES = {1: 724, 4: 1448, 16: 2896, 64: 5792}
BW_SIDES = {1: 720, 4: 1440, 16: 2896, 64: 5792}
# Black-and-white layouts: 8-bit RGB, 8-bit grey, 4-bit 16-colour palette.
BW_KINDS = {"rgb": "RGB", "grey": "L", "palette": "P"}
SHEET_CELLS = [64, 256, 1024, 4096]


def glyph_picture(w, h, seed):
    """A glyph drawn large: a thick ring and a bar in black, a grey serif,
    anti-aliased edges by drawing at the target size with a soft band."""
    from PIL import Image, ImageDraw
    rnd = random.Random(seed)
    im = Image.new("RGB", (w, h), (255, 255, 255))
    d = ImageDraw.Draw(im)
    t = max(1, w // 10)
    d.ellipse((w // 8, h // 8, w - w // 8, h // 2), outline=(0, 0, 0), width=t)
    d.rectangle((w // 2 - t // 2, h // 3, w // 2 + t // 2, h - h // 8), fill=(20, 20, 20))
    d.rectangle((w // 4, h - h // 8 - t // 2, 3 * w // 4, h - h // 8), fill=(128, 128, 128))
    # A few specks of ink, as a scanned page has.
    for _ in range(200):
        x, y = rnd.randrange(w), rnd.randrange(h)
        r = max(1, w // 400)
        d.ellipse((x, y, x + r, y + r), fill=(rnd.randrange(200), 0, 0))
    return im


def bw_picture(w, h, seed):
    """A pure black-and-white glyph: a 16 x 32 glyph of blocks, each glyph
    pixel drawn as a w/16 x h/32 block (w and h multiples of 16 and 32)."""
    from PIL import Image
    rnd = random.Random(seed)
    small = glyph_picture(64, 128, seed).convert("L").resize((16, 32), Image.BOX)
    small = small.point(lambda v: 255 if v > 200 else 0)
    px = small.load()
    for _ in range(8):
        px[rnd.randrange(16), rnd.randrange(32)] = 0
    return small.resize((w, h), Image.NEAREST)


def sheet_picture(cells, seed):
    from PIL import Image, ImageDraw
    rnd = random.Random(seed)
    columns = 16 if cells <= 256 else 64
    rows = (cells + columns - 1) // columns
    im = Image.new("RGB", (columns * 16, rows * 32), (255, 255, 255))
    d = ImageDraw.Draw(im)
    for k in range(cells):
        x0, y0 = (k % columns) * 16, (k // columns) * 32
        for _ in range(6):
            x, y = x0 + rnd.randrange(2, 12), y0 + rnd.randrange(2, 28)
            d.rectangle((x, y, x + rnd.randrange(1, 4), y + rnd.randrange(1, 6)), fill=(0, 0, 0))
    return im


def make_files(folder):
    from PIL import Image
    os.makedirs(folder, exist_ok=True)
    files = {}

    def need(name, make):
        path = os.path.join(folder, name)
        if not os.path.exists(path):
            tmp = path + ".part" + os.path.splitext(name)[1]
            make(tmp)
            os.replace(tmp, path)
        return path

    files["small"] = [need("small-%s.png" % s, lambda p, i=i: glyph_picture(32, 64, i).save(p))
                      for i, s in enumerate(("left", "right"))]
    for mp, w in PAIR_SIDES.items():
        for ext, opts in (("png", {}), ("jpg", {"quality": 90})):
            pair = []
            for i, s in enumerate(("left", "right")):
                name = "pair%dmp-%s.%s" % (mp, s, ext)
                pair.append(need(name, lambda p, i=i, opts=opts: glyph_picture(w, 2 * w, 10 + i).save(p, **opts)))
            files["%dmp-%s" % (mp, ext)] = pair
    for mp, w in BW_SIDES.items():
        for kind, mode in BW_KINDS.items():
            pair = []
            for i, s in enumerate(("left", "right")):
                name = "bw%dmp-%s-%s.png" % (mp, kind, s)

                def make(p, i=i, mode=mode, w=w):
                    im = bw_picture(w, 2 * w, 20 + i)
                    if mode == "P":
                        # 16 colours, only black and white used: a 4-bit PNG.
                        pal = Image.new("P", (1, 1))
                        pal.putpalette([0, 0, 0, 255, 255, 255] + [128] * 42)
                        im.convert("RGB").quantize(palette=pal, dither=Image.Dither.NONE).save(p, bits=4)
                    else:
                        im.convert(mode).save(p)
                pair.append(need(name, make))
            files["bw%dmp-%s" % (mp, kind)] = pair
    for cells in SHEET_CELLS:
        files["sheet%d" % cells] = [need("sheet%d.png" % cells, lambda p, c=cells: sheet_picture(c, c).save(p))]
    return files


def run_once(argv, env=None):
    """Wall time in seconds and peak resident memory in MB of one whole run.
    GNU time reports the peak: it is a small process, so the figure is the
    program's own (a child forked straight from this Python process would
    inherit its peak)."""
    with tempfile.NamedTemporaryFile("r", prefix="veltrin-bench-time-") as report, \
            open(os.devnull, "wb") as null:
        start = time.perf_counter()
        proc = subprocess.run(["/usr/bin/time", "-f", "%M", "-o", report.name] + argv,
                              stdout=null, stderr=subprocess.PIPE, env=env)
        elapsed = time.perf_counter() - start
        lines = [l for l in report.read().splitlines() if l.strip()]
        peak = int(lines[-1]) / 1024.0 if lines and lines[-1].strip().isdigit() else 0.0
    return elapsed, peak, proc.returncode, proc.stderr.decode(errors="replace")


def instructions(argv, env):
    """The instructions the process argv runs (its own, not those of a
    process it forks), counted by callgrind; 0 without valgrind."""
    valgrind = shutil.which("valgrind")
    if not valgrind:
        return 0
    with tempfile.TemporaryDirectory(prefix="veltrin-bench-callgrind-") as folder:
        out = os.path.join(folder, "callgrind.out.%p")
        proc = subprocess.run([valgrind, "--tool=callgrind", "--callgrind-out-file=" + out] + argv,
                              stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, env=env)
        pid = None
        for line in proc.stderr.decode(errors="replace").splitlines():
            if "Command:" in line and pid is None:
                pid = line.split("==")[1]
            if line.startswith("==%s==" % pid) and "Collected :" in line:
                return int(line.split(":")[-1].strip())
    return 0


def output_of(argv, env):
    proc = subprocess.run(argv, stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=env)
    if proc.returncode != 0:
        return None, proc.stderr.decode(errors="replace").strip()
    return proc.stdout, None


def magick_text(listing):
    """ImageMagick's txt: listing of one or more 16 x 32 pictures as the data
    text: a pixel is 0 when every channel is at the listing's maximum."""
    glyphs = []
    for line in listing.decode().splitlines():
        if line.startswith("#"):
            # "# ImageMagick pixel enumeration: 16,32,65535,srgb"
            top = int(line.split(":")[1].split(",")[2])
            glyphs.append([[0] * 16 for _ in range(32)])
            continue
        where, rest = line.split(":", 1)
        x, y = (int(v) for v in where.split(","))
        values = [int(float(v.strip().rstrip("%"))) for v in rest.split("(")[1].split(")")[0].split(",")[:3]]
        glyphs[-1][y][x] = 0 if all(v == top for v in values) else 1
    if len(glyphs) % 2:
        glyphs.append([[0] * 16 for _ in range(32)])
    sys.path.insert(0, HERE)
    from pillow_data import block_text
    return "".join(block_text(glyphs[k], glyphs[k + 1]) for k in range(0, len(glyphs), 2)).encode()


def bits_differing(a, b):
    """Bits that differ between two data texts (every bit when the line
    counts differ)."""
    la, lb = a.split(b"\r\n"), b.split(b"\r\n")
    if len(la) != len(lb):
        return max(len(la), len(lb)) * 32
    return sum(x != y for p, q in zip(la, lb) for x, y in zip(p, q) if x in b"01" or y in b"01")


def check_texts(programs, bw):
    """Runs each program once and compares its text with veltrin-data's:
    a word per program for the table; exits when a black-and-white case
    differs."""
    reference, err = output_of(*programs["v"][:2])
    if reference is None:
        return {"v": "refused"}
    words = {}
    for name, (argv, env, convert) in programs.items():
        if name == "v":
            continue
        out, err = output_of(argv, env)
        if out is None:
            words[name] = "refused"
            continue
        text = convert(out) if convert else out
        n = bits_differing(reference, text)
        words[name] = "same" if n == 0 else ("1 bit differs" if n == 1 else "%d bits differ" % n)
        if n and bw:
            sys.exit("compare.py: %s gives other text than veltrin-data on black-and-white pictures (%s): %s"
                     % (name, " ".join(argv[-2:]), words[name]))
    return words


def measure(peers, runs):
    """Runs the peers alternately; returns per peer (median s, median MB, failure)."""
    times = {name: [] for name, _ in peers}
    mems = {name: [] for name, _ in peers}
    failed = {}
    for _ in range(runs):
        for name, (argv, env) in peers:
            if name in failed:
                continue
            t, m, rc, err = run_once(argv, env)
            if rc != 0:
                failed[name] = err.strip().splitlines()[-1] if err.strip() else "status %d" % rc
                continue
            times[name].append(t)
            mems[name].append(m)
    result = {}
    for name, _ in peers:
        if name in failed:
            result[name] = (None, None, failed[name])
        else:
            result[name] = (statistics.median(times[name]), statistics.median(mems[name]), None)
    return result


def cell(r, with_mem):
    t, m, fail = r
    if fail:
        return "refused: %s" % fail[:60]
    if with_mem:
        return "%.1f ms, %.0f MB" % (t * 1000, m)
    return "%.1f ms" % (t * 1000)


def ratio(a, b):
    if a[2] or b[2]:
        return "-"
    return "%.2f" % (a[0] / b[0])


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--build", default=os.path.join(ROOT, "build"))
    ap.add_argument("--files", default="/tmp/veltrin-bench-files")
    ap.add_argument("--runs", type=int, default=0, help="runs per peer (default: 11 small, 5 large, 3 for 64 MP)")
    ap.add_argument("--quick", action="store_true")
    ap.add_argument("--only", nargs="*", default=[])
    ap.add_argument("--floors", action="store_true", help="leave out Pillow and ImageMagick")
    ap.add_argument("--callgrind", action="store_true", help="also count the start-up's instructions")
    args = ap.parse_args()

    bindir = os.path.join(args.build, "bin")
    data = os.path.join(bindir, "veltrin-data")
    # Debian's own programs, whatever else comes first on PATH.
    convert = "/usr/bin/convert"
    python = "/usr/bin/python3"
    for tool in (data, convert, python, "/usr/bin/time"):
        if not tool or not os.path.exists(tool):
            sys.exit("compare.py: missing %s (build the project; bash scripts/install-deps.sh bench)" % tool)

    files = make_files(args.files)
    runtime = tempfile.mkdtemp(prefix="veltrin-bench-runtime-")
    env = dict(os.environ, XDG_RUNTIME_DIR=runtime, HOME=runtime, XDG_CONFIG_HOME=runtime)
    pillow = [python, os.path.join(HERE, "pillow_data.py")]
    box = ["-filter", "box", "-resize", "16x32!", "txt:-"]

    floor = os.path.join(bindir, "decode-floor")
    empty = os.path.join(bindir, "empty-qtgui")
    for tool in (floor, empty):
        if not os.path.exists(tool):
            sys.exit("compare.py: missing %s (build the project)" % tool)

    # (label, kind, mode, pictures, runs)
    cases = [("small pair (32 x 64 PNG)", "usual", "pair", files["small"], 11)]
    for cells in SHEET_CELLS:
        cases.append(("%d-cell sheet, 16 x 32 cells" % cells, "B/W", "sheet", files["sheet%d" % cells],
                      11 if cells <= 256 else (7 if cells < 4096 else 5)))
    for mp in PAIR_SIDES:
        if args.quick and mp == 64:
            continue
        runs = 3 if mp == 64 else (5 if mp == 16 else 7)
        for ext in ("png", "jpg"):
            label = "pair of %d-megapixel %ss (%d x %d)" % (mp, "PNG" if ext == "png" else "JPEG",
                                                             PAIR_SIDES[mp], 2 * PAIR_SIDES[mp])
            cases.append((label, "usual", "pair", files["%dmp-%s" % (mp, ext)], runs))
        for kind, words in (("rgb", "RGB PNGs"), ("grey", "grey PNGs"), ("palette", "16-colour PNGs")):
            label = "pair of %d-megapixel %s (%d x %d)" % (mp, words, BW_SIDES[mp], 2 * BW_SIDES[mp])
            cases.append((label, "B/W", "pair", files["bw%dmp-%s" % (mp, kind)], runs))

    if args.only:
        cases = [c for c in cases if any(w in c[0] for w in args.only)]

    print("| case | pictures | text (Pillow, ImageMagick) | veltrin-data | decode floor | ratio "
          "| empty QtGui program | ratio | Pillow script | ratio | ImageMagick | ratio |")
    print("|---|---|---|---|---|---|---|---|---|---|---|---|")
    for label, kind, mode, pics, runs in cases:
        runs = args.runs or runs
        if mode == "pair":
            programs = {"v": ([data, "pair"] + pics, env, None),
                        "p": (pillow + ["pair"] + pics, env, None),
                        "m": ([convert] + pics + box, env, magick_text)}
        else:
            programs = {"v": ([data, "sheet"] + pics, env, None),
                        "p": (pillow + ["sheet"] + pics, env, None),
                        "m": ([convert] + pics + ["-crop", "16x32", "+repage"] + box, env, magick_text)}
        if args.floors:
            programs = {"v": programs["v"]}
        words = check_texts(programs, kind == "B/W")
        peers = [(name, (argv, e)) for name, (argv, e, _) in programs.items()]
        peers += [("d", ([floor] + pics, env)), ("q", ([empty], env))]
        r = measure(peers, runs)
        print("| %s | %s | %s, %s | %s | %s | %s | %s | %s | %s | %s | %s | %s |"
              % (label, kind, words.get("p", "-"), words.get("m", "-"), cell(r["v"], True),
                 cell(r["d"], False), ratio(r["v"], r["d"]), cell(r["q"], False), ratio(r["v"], r["q"]),
                 cell(r["p"], True) if "p" in r else "-", ratio(r["v"], r["p"]) if "p" in r else "-",
                 cell(r["m"], True) if "m" in r else "-", ratio(r["v"], r["m"]) if "m" in r else "-"),
              flush=True)

    if not args.only or any(w in "GUI start" for w in args.only):
        gui = os.path.join(bindir, "veltrin-firstpaint")
        bare = os.path.join(bindir, "bare-dialog-firstpaint")
        xvfb = shutil.which("Xvfb")
        server = None
        genv = dict(env)
        if xvfb:
            display = ":%d" % (200 + os.getpid() % 500)
            server = subprocess.Popen([xvfb, display, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            time.sleep(1.0)
            genv.update(DISPLAY=display, QT_QPA_PLATFORM="xcb")
            platform = "xcb on Xvfb"
        else:
            genv.update(QT_QPA_PLATFORM="offscreen")
            platform = "offscreen"
        try:
            r = measure([("v", ([gui], genv)), ("b", ([bare], genv)), ("l", ([bare, "--label"], genv)),
                         ("c", ([bare, "--controls"], genv))], args.runs or 21)
            counts = None
            if args.callgrind:
                counts = {name: instructions(argv, genv) for name, argv in
                          (("v", [gui]), ("b", [bare]), ("l", [bare, "--label"]), ("c", [bare, "--controls"]))}
            big = {}
            if not args.quick:
                for kind in ("png", "jpg"):
                    picture = files["64mp-" + kind][0]
                    big[kind] = measure([("v", ([gui, picture], genv)), ("d", ([floor, picture], genv))],
                                        args.runs or 3)
        finally:
            if server:
                server.terminate()
                server.wait()
        print("| GUI start to first paint (%s) | %s | bare Qt dialog %s | %s | with one label %s | %s "
              "| with the window's controls %s | %s |"
              % (platform, cell(r["v"], True), cell(r["b"], True), ratio(r["v"], r["b"]),
                 cell(r["l"], True), ratio(r["v"], r["l"]), cell(r["c"], True), ratio(r["v"], r["c"])))
        if counts:
            def mi(name):
                return "%.1f M instructions" % (counts[name] / 1e6) if counts[name] else "-"

            def by(name):
                return "%.2f" % (counts["v"] / counts[name]) if counts["v"] and counts[name] else "-"
            print("| GUI start to first paint (%s), callgrind | %s | bare Qt dialog %s | %s | with one label %s | %s "
                  "| with the window's controls %s | %s |"
                  % (platform, mi("v"), mi("b"), by("b"), mi("l"), by("l"), mi("c"), by("c")))
        for kind, words in (("png", "PNG"), ("jpg", "JPEG")):
            if kind in big:
                b = big[kind]
                print("| GUI start with one 64-megapixel %s to first paint (%s) | %s | the picture's decode floor %s "
                      "| %s |" % (words, platform, cell(b["v"], True), cell(b["d"], False), ratio(b["v"], b["d"])))
    shutil.rmtree(runtime, ignore_errors=True)


if __name__ == "__main__":
    main()
