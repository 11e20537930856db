"""The places of the twelve background themes, as layers of flat shapes: the silhouettes of
each theme's two backdrop depths (far and near) and the surface of its floor.

A silhouette is drawn in a strip WIDTH wide, in art units with x from -WIDTH / 2 to WIDTH / 2
and y up from the strip's foot. Strips lie side by side, so what runs across the whole strip
(a ridge, the sea) meets itself at both ends, and what stands on it (a tree, a house) keeps
clear of the ends. A floor fill is a tile FILL_SIZE big that hangs from the floor's line: its
top rows are the theme's surface (grass, snow, asphalt and a kerb, sand, leaves, dust).
"""
import math
import random

from art_basics import color, darker, hex_color, rnd, vertical

WIDTH = 16.0
# Each strip's height and how far its art stands above the strip's foot (below it, for the
# far strip, whose foot would be hidden behind the near strip's ridge anyway). The near strip
# reaches well under the floor's line, so a valley of the course shows no sky under it.
FAR_HEIGHT, FAR_LIFT = 3.0, -0.4
NEAR_HEIGHT, NEAR_LIFT = 4.0, 1.05
FAR_FOOT, NEAR_FOOT = 0.0, -1.4  # world y of the strips' feet
FILL_SIZE = (4.0, 12.0)
MAX_LAYERS = 64     # the most layers one sprite may have


# ---- shapes in art units ------------------------------------------------------------------
def poly(points, col, **extra):
    return dict(shape="polygon", color=col, points=[[x, y] for x, y in points], offset=[0, 0], **extra)


def oval(x, y, w, h, col, **extra):
    return dict(shape="circle", size=[w, h], color=col, offset=[x, y], **extra)


def box(x, y, w, h, col, **extra):
    return dict(shape="box", size=[w, h], color=col, offset=[x, y], **extra)


def rounded(x, y, w, h, col, radius, **extra):
    return dict(shape="roundedBox", size=[w, h], color=col, offset=[x, y], radius=radius, **extra)


def tidied(p):
    """A part with its points, offset and size rounded for the scene file."""
    q = dict(p)
    for key in ("points", "offset", "size"):
        if key in q:
            q[key] = [[rnd(x), rnd(y)] for x, y in q[key]] if key == "points" else [rnd(v) for v in q[key]]
    return q


def placed(parts, height, lift=0.0):
    """The parts with art y (`lift` under it is the strip's foot) turned into the sprite's
    own y (from its middle), rounded for the scene file."""
    out = []
    lift -= height / 2
    for p in parts:
        q = dict(p)
        if q["shape"] == "polygon":
            q["points"] = [[rnd(x), rnd(y + lift)] for x, y in p["points"]]
        else:
            q["offset"] = [rnd(p["offset"][0]), rnd(p["offset"][1] + lift)]
            q["size"] = [rnd(v) for v in p["size"]]
        out.append(q)
    assert len(out) <= MAX_LAYERS, "a sprite may have at most %d layers" % MAX_LAYERS
    tops = [max(y for _, y in q["points"]) if q["shape"] == "polygon" else q["offset"][1] + q["size"][1] / 2
            for q in out]
    assert max(tops) <= height / 2 + 1e-6, "art reaching %.2f over the strip's top" % (max(tops) - height / 2)
    return out


def ridge(low, high, n, seed, col, smooth=False):
    """Hills across the whole strip, their heights between low and high, meeting at the ends.
    Smooth ones (dunes, rolling hills) are waves of whole periods."""
    rng = random.Random(seed)
    if smooth:
        waves = [(k, rng.uniform(0, 2 * math.pi), rng.uniform(0.4, 1.0)) for k in (1, 2, 3)]
        total = sum(a for _, _, a in waves)
        pts = []
        for s in range(n + 1):
            x = -WIDTH / 2 + WIDTH * s / n
            v = sum(a * math.sin(2 * math.pi * k * s / n + p) for k, p, a in waves) / total
            pts.append((x, low + (high - low) * (v + 1) / 2))
    else:
        heights = [rng.uniform(low, high) for _ in range(n)]
        heights.append(heights[0])
        pts = [(-WIDTH / 2 + WIDTH * k / n, heights[k]) for k in range(n + 1)]
    return poly([(-WIDTH / 2, -0.2)] + pts + [(WIDTH / 2, -0.2)], col), pts


def peaks_caps(pts, col, share=0.3):
    """Snow caps on the peaks of a ridge's points: the top share of each peak's slopes."""
    caps = []
    for k in range(1, len(pts) - 1):
        (x0, y0), (x, y), (x1, y1) = pts[k - 1], pts[k], pts[k + 1]
        if y > y0 and y > y1 and y - max(y0, y1) > 0.3:
            a = (x + (x0 - x) * share, y + (y0 - y) * share)
            b = (x + (x1 - x) * share, y + (y1 - y) * share)
            mid = ((a[0] + b[0]) / 2, (a[1] + b[1]) / 2 + 0.04)
            caps.append(poly([a, (a[0] + (mid[0] - a[0]) / 2, mid[1] - 0.1), mid,
                              (b[0] + (mid[0] - b[0]) / 2, mid[1] - 0.08), b, (x, y)], col))
    return caps


def pine(x, foot, h, col, tiers=3):
    """A fir: a trunk and tiers of branches, one outline."""
    w = h * 0.42
    trunk = h * 0.12
    pts = [(x - 0.05, foot), (x + 0.05, foot), (x + 0.05, foot + trunk)]
    right, left = [], []
    for t in range(tiers):
        y0 = foot + trunk + (h - trunk) * t / tiers * 0.8
        half = w / 2 * (1 - t / (tiers + 0.6))
        right += [(x + half, y0), (x + half * 0.35, y0 + (h - trunk) * 0.3)]
        left = [(x - half * 0.35, y0 + (h - trunk) * 0.3), (x - half, y0)] + left
    pts += right + [(x, foot + h)] + left + [(x - 0.05, foot + trunk)]
    return poly(pts, col)


def round_tree(x, foot, h, crown, trunk_col, radius=None):
    r = radius or h * 0.3
    return [box(x, foot + (h - r) / 2, r * 0.22, h - r, trunk_col),
            oval(x, foot + h - r, r * 2, r * 2, crown)]


def branch(x0, y0, x1, y1, w0, w1):
    """A tapering bar from (x0, y0) to (x1, y1)."""
    dx, dy = x1 - x0, y1 - y0
    d = math.hypot(dx, dy) or 1
    nx, ny = -dy / d, dx / d
    return [(x0 + nx * w0 / 2, y0 + ny * w0 / 2), (x1 + nx * w1 / 2, y1 + ny * w1 / 2),
            (x1 - nx * w1 / 2, y1 - ny * w1 / 2), (x0 - nx * w0 / 2, y0 - ny * w0 / 2)]


def bare_tree(x, foot, h, col):
    """A leafless tree: a trunk and crooked branches."""
    parts = [poly(branch(x, foot, x + 0.05, foot + h * 0.62, 0.22, 0.1), col)]
    for (ax, ay), (bx, by), w in (((0.05, 0.55), (-0.55, 0.95), 0.09), ((0.05, 0.6), (0.5, 1.0), 0.08),
                                  ((0.03, 0.4), (0.42, 0.62), 0.07), ((-0.3, 0.8), (-0.5, 1.08), 0.05),
                                  ((0.3, 0.86), (0.22, 1.12), 0.045), ((0.0, 0.6), (-0.08, 1.05), 0.06)):
        parts.append(poly(branch(x + ax * h, foot + ay * h, x + bx * h, foot + by * h, w, 0.02), col))
    return parts


def cactus(x, foot, h, col):
    w = h * 0.16
    edge = darker(col, 0.75)
    return [rounded(x, foot + h / 2, w, h, col, w / 2, outline=edge, outlineWidth=0.025),
            rounded(x - w * 1.3, foot + h * 0.5, w * 0.8, h * 0.36, col, w * 0.4, outline=edge, outlineWidth=0.025),
            box(x - w * 0.8, foot + h * 0.36, w * 1.1, w * 0.6, col),
            rounded(x + w * 1.3, foot + h * 0.62, w * 0.8, h * 0.3, col, w * 0.4, outline=edge, outlineWidth=0.025),
            box(x + w * 0.8, foot + h * 0.5, w * 1.1, w * 0.6, col)]


def palm(x, foot, h, lean, trunk_col, leaf_col):
    """A palm: a leaning trunk of rings, a crown of fronds and coconuts."""
    parts = []
    top = (x + lean, foot + h)
    pts_r, pts_l = [], []
    for s in range(7):
        t = s / 6
        px = x + lean * t * t
        py = foot + h * t
        w = 0.16 - 0.07 * t
        pts_r.append((px + w / 2, py))
        pts_l.append((px - w / 2, py))
    parts.append(poly(pts_r + pts_l[::-1], trunk_col))
    for ang, length in ((160, 1.0), (120, 0.85), (60, 0.85), (20, 1.0), (-25, 0.8), (200, 0.8)):
        a = math.radians(ang)
        tip = (top[0] + math.cos(a) * length, top[1] + math.sin(a) * length * 0.55 - 0.25 * length)
        mid = ((top[0] + tip[0]) / 2, (top[1] + tip[1]) / 2 + 0.18)
        n = (-(tip[1] - top[1]), tip[0] - top[0])
        d = math.hypot(*n) or 1
        n = (n[0] / d * 0.12, n[1] / d * 0.12)
        parts.append(poly([top, (mid[0] + n[0], mid[1] + n[1]), tip, (mid[0] - n[0], mid[1] - n[1])], leaf_col))
    parts += [oval(top[0] - 0.06, top[1] - 0.08, 0.13, 0.13, hex_color("#6b4a2a")),
              oval(top[0] + 0.07, top[1] - 0.1, 0.13, 0.13, hex_color("#5a3c20"))]
    return parts


def building(x, w, h, col, window_col, rows, cols, roof=None):
    """A block with a grid of windows (one layer a column of windows, drawn as one tall
    window with bars of the wall across it)."""
    parts = [box(x, h / 2, w, h, col)]
    if roof:
        parts.append(poly(roof, col))
    gap = w / (cols + 1)
    win_w = min(0.16, gap * 0.55)
    for c in range(cols):
        wx = x - w / 2 + gap * (c + 1)
        parts.append(box(wx, h * 0.55, win_w, h * 0.7, window_col))
    floor_h = h * 0.7 / rows
    for r in range(1, rows):
        parts.append(box(x, h * 0.2 + floor_h * r, w * 0.98, floor_h * 0.35, col))
    return parts


def pumpkin(x, foot, s, face=True):
    orange, rib = hex_color("#ff8a1c"), hex_color("#d8650e")
    parts = [oval(x, foot + s * 0.38, s * 1.2, s * 0.78, orange, outline=hex_color("#8a3a08"), outlineWidth=0.03),
             oval(x, foot + s * 0.38, s * 0.42, s * 0.76, rib),
             box(x + 0.02, foot + s * 0.82, s * 0.12, s * 0.2, hex_color("#3f6a22"))]
    if face:
        glow = hex_color("#ffe066")
        parts += [poly([(x - s * 0.34, foot + s * 0.48), (x - s * 0.12, foot + s * 0.48), (x - s * 0.23, foot + s * 0.62)], glow),
                  poly([(x + s * 0.12, foot + s * 0.48), (x + s * 0.34, foot + s * 0.48), (x + s * 0.23, foot + s * 0.62)], glow),
                  poly([(x - s * 0.32, foot + s * 0.3), (x + s * 0.32, foot + s * 0.3), (x + s * 0.2, foot + s * 0.18),
                        (x, foot + s * 0.24), (x - s * 0.2, foot + s * 0.18)], glow)]
    return parts


def crater(x, y, w, rim, hollow):
    return [oval(x, y, w, w * 0.32, rim), oval(x, y - w * 0.03, w * 0.8, w * 0.2, hollow)]


# ---- the twelve places: (far parts, near parts) --------------------------------------------
def meadow(t):
    far, _ = ridge(1.2, 2.3, 48, 3, hex_color(t["far"]), smooth=True)
    near, _ = ridge(0.9, 1.5, 48, 4, hex_color(t["near"]), smooth=True)
    trees = []
    for x, h in ((-6.2, 1.7), (-2.4, 2.0), (1.8, 1.6), (5.4, 1.9)):
        trees += round_tree(x, 0.9, h, hex_color("#3f9a3a"), hex_color("#6b4a2b"))
    bushes = [oval(x, 1.05, 0.9, 0.5, hex_color("#4aa03f")) for x in (-4.5, 0.1, 3.6, 7.0)]
    far_trees = [oval(x, y, 0.5, 0.42, hex_color("#74b862")) for x, y in ((-5, 2.0), (-4.6, 1.9), (3, 1.8), (6.5, 1.7))]
    return [far] + far_trees, [near] + trees + bushes


def dusk(t):
    far, pts = ridge(1.2, 3.1, 9, 11, hex_color(t["far"]))
    near, _ = ridge(0.8, 1.3, 48, 12, hex_color(t["near"]), smooth=True)
    barn, lit = hex_color("#5a2f45"), hex_color("#ffcf6a")
    parts = [poly([(-3.6, 1.0), (-3.6, 1.9), (-2.9, 2.4), (-2.2, 1.9), (-2.2, 1.0)], barn),
             box(-2.9, 1.35, 0.36, 0.5, darker(barn, 0.7)), box(-2.9, 2.0, 0.22, 0.16, lit),
             rounded(-1.7, 1.75, 0.5, 1.6, barn, 0.1), oval(-1.7, 2.55, 0.5, 0.4, barn),
             poly(branch(4.0, 1.0, 4.0, 2.3, 0.3, 0.1), barn)]
    for ang in (20, 110, 200, 290):
        a = math.radians(ang)
        parts.append(poly(branch(4.0, 2.3, 4.0 + math.cos(a) * 0.65, 2.3 + math.sin(a) * 0.65, 0.05, 0.14), barn))
    parts.append(oval(4.0, 2.3, 0.16, 0.16, darker(barn, 0.7)))
    hedges = [oval(x, 1.05, 1.1, 0.45, darker(hex_color(t["near"]), 0.8)) for x in (-6.5, 1.0, 6.6)]
    return [far], [near] + parts + hedges


def night(t):
    far, _ = ridge(1.3, 3.2, 10, 21, hex_color(t["far"]))
    near, _ = ridge(0.5, 0.9, 48, 22, hex_color(t["near"]), smooth=True)
    pines = [pine(x, 0.6, h, hex_color("#0f1c33")) for x, h in
             ((-7.3, 1.3), (-6.7, 1.6), (-6.0, 1.2), (-3.9, 1.5), (-3.3, 1.9), (-2.6, 1.4),
              (0.4, 1.3), (1.0, 1.7), (3.9, 1.6), (4.6, 2.0), (5.3, 1.4), (7.2, 1.5))]
    window = [box(1.9, 1.0, 0.7, 0.5, hex_color("#142440")), poly([(1.45, 1.25), (2.35, 1.25), (1.9, 1.6)], hex_color("#142440")),
              box(1.75, 1.02, 0.16, 0.14, hex_color("#ffd86a"))]
    return [far], [near] + pines + window


def snow(t):
    rock, cap = hex_color("#9fb4cc"), hex_color("#ffffff")
    far, pts = ridge(1.0, 3.3, 8, 31, rock)
    near, _ = ridge(0.7, 1.1, 48, 32, hex_color("#eef4fa"), smooth=True)
    pines, white = [], hex_color("#f7fbff")
    for x, h in ((-6.8, 1.5), (-6.1, 1.9), (-2.9, 1.6), (-2.2, 2.1), (1.7, 1.5), (4.3, 1.8), (5.0, 1.4), (7.1, 1.6)):
        pines.append(pine(x, 0.8, h, hex_color("#2f5d55")))
        pines.append(poly([(x - h * 0.1, 0.8 + h * 0.82), (x, 0.8 + h), (x + h * 0.1, 0.8 + h * 0.82)], white))
    return [far] + peaks_caps(pts, cap, 0.35), [near] + pines


def desert(t):
    far, _ = ridge(0.8, 2.0, 48, 41, hex_color(t["far"]), smooth=True)
    near, _ = ridge(0.6, 1.2, 48, 42, hex_color(t["near"]), smooth=True)
    green = hex_color("#4f8a3a")
    parts = []
    for x, h in ((-5.6, 1.5), (-0.8, 1.1), (3.9, 1.7)):
        parts += cactus(x, 0.7, h, green)
    rocks = [oval(x, 0.85, w, w * 0.45, hex_color("#a86f35")) for x, w in ((-3.2, 0.5), (1.6, 0.35), (6.6, 0.6))]
    pyramid = poly([(2.0, 1.2), (3.2, 2.5), (4.4, 1.2)], darker(hex_color(t["far"]), 0.88))
    return [far, pyramid], [near] + parts + rocks


def forest(t):
    far_col = hex_color(t["far"])
    rng = random.Random(51)
    pts = [(-WIDTH / 2, -0.2)]
    n = 40
    for s in range(n + 1):  # a skyline of treetops
        x = -WIDTH / 2 + WIDTH * s / n
        pts.append((x, 2.0 + (0.35 if s % 2 else 0) + (rng.uniform(-0.2, 0.3) if 0 < s < n else 0)))
    pts.append((WIDTH / 2, -0.2))
    near, _ = ridge(0.5, 0.9, 48, 52, hex_color(t["near"]), smooth=True)
    trees = []
    for x, h in ((-7.0, 2.0), (-5.2, 2.3), (-1.8, 2.1), (0.3, 2.3), (3.2, 1.9), (6.0, 2.2)):
        trees.append(pine(x, 0.6, h, hex_color("#1f5434"), tiers=4))
    for x, h in ((-3.6, 1.8), (1.8, 1.6), (4.7, 1.9)):
        trees += round_tree(x, 0.6, h, hex_color("#2f7a40"), hex_color("#4a3420"))
    return [poly(pts, far_col)], [near] + trees


def city(t):
    far_col = hex_color(t["far"])
    rng = random.Random(61)
    pts, x = [(-WIDTH / 2, -0.2)], -WIDTH / 2
    h = rng.uniform(1.2, 2.6)
    first = h
    while x < WIDTH / 2 - 0.01:
        w = min(rng.uniform(0.6, 1.3), WIDTH / 2 - x)
        pts += [(x, h), (x + w, h)]
        if rng.random() < 0.2:  # an antenna
            pts[-1:-1] = [(x + w / 2 - 0.04, h), (x + w / 2, h + 0.5), (x + w / 2 + 0.04, h)]
        x += w
        h = rng.uniform(1.2, 2.8) if x < WIDTH / 2 - 1.4 else first
    pts += [(WIDTH / 2, first), (WIDTH / 2, -0.2)]
    wall, window = hex_color(t["near"]), hex_color("#d8e6f5")
    parts = []
    for bx, bw, bh, rows, cols in ((-6.4, 1.3, 2.0, 4, 3), (-4.3, 1.0, 1.4, 3, 2), (-1.6, 1.4, 2.2, 5, 3),
                                   (1.2, 1.1, 1.6, 3, 2), (3.5, 1.2, 2.1, 4, 3), (6.2, 1.0, 1.3, 3, 2)):
        parts += building(bx, bw, bh, wall, window, rows, cols)
    lamps = []
    for lx in (-5.3, -0.1, 4.9):
        lamps += [box(lx, 0.75, 0.06, 1.5, hex_color("#3a4556")), box(lx + 0.12, 1.48, 0.28, 0.05, hex_color("#3a4556")),
                  oval(lx + 0.24, 1.43, 0.12, 0.08, hex_color("#fff3b0"))]
    return [poly(pts, far_col)], parts + lamps


def beach(t):
    sea_top, sea_deep = hex_color("#5fd0e6"), hex_color(t["far"])
    sea = box(0, 0.6, WIDTH, 1.4, sea_top, gradient=vertical(sea_deep, sea_top))
    waves = [oval(x, 1.12, 0.9, 0.05, color(1, 1, 1, 0.7)) for x in (-6.2, -2.8, 0.6, 4.0, 6.9)]
    boat = [poly([(2.2, 1.35), (3.2, 1.35), (3.0, 1.2), (2.4, 1.2)], hex_color("#ffffff")),
            poly([(2.7, 1.4), (2.7, 2.2), (3.15, 1.42)], hex_color("#ff6b5a"))]
    island = poly([(-5.2, 1.3), (-4.6, 1.62), (-3.9, 1.7), (-3.2, 1.3)], darker(sea_deep, 0.75))
    sand = hex_color("#f3d894")
    near, _ = ridge(0.35, 0.75, 48, 72, sand, smooth=True)
    parts = []
    for x, h, lean in ((-5.8, 1.9, 0.5), (-1.2, 1.6, -0.4), (4.6, 2.0, 0.45)):
        parts += palm(x, 0.45, h, lean, hex_color("#9a6a3a"), hex_color("#2f9a4a"))
    umbrella = [poly(branch(1.7, 0.5, 1.6, 1.35, 0.05, 0.05), hex_color("#6b5a4a")),
                poly([(1.0, 1.2), (1.6, 1.5), (2.2, 1.2)], hex_color("#ff5a5a"))]
    return [sea] + waves + boat + [island], [near] + parts + umbrella


def autumn(t):
    far, _ = ridge(1.1, 2.2, 48, 81, hex_color(t["far"]), smooth=True)
    near, _ = ridge(0.6, 1.0, 48, 82, hex_color(t["near"]), smooth=True)
    tops = [oval(x, y, 0.55, 0.45, hex_color(c)) for x, y, c in
            ((-6.3, 1.9, "#e7a53a"), (-5.8, 2.0, "#c9562a"), (-1.2, 2.0, "#e7a53a"), (2.4, 1.9, "#c9562a"),
             (5.9, 1.8, "#f0c04a"))]
    trees = []
    for x, h, crowns in ((-6.0, 2.0, ("#e65a26", "#f29a2e")), (-2.8, 1.7, ("#f2c14a", "#e8872a")),
                         (0.9, 2.0, ("#c8402a", "#e8762a")), (4.3, 1.8, ("#f29a2e", "#f2c14a"))):
        trees.append(box(x, 0.6 + h * 0.35, 0.14, h * 0.7, hex_color("#5a3520")))
        trees += [oval(x - 0.25, 0.6 + h * 0.72, h * 0.5, h * 0.45, hex_color(crowns[0])),
                  oval(x + 0.22, 0.6 + h * 0.8, h * 0.48, h * 0.42, hex_color(crowns[1])),
                  oval(x, 0.6 + h * 0.95, h * 0.42, h * 0.36, hex_color(crowns[0]))]
    piles = [oval(x, 0.78, 0.7, 0.22, hex_color(c)) for x, c in ((-4.4, "#d9702a"), (2.6, "#e8a23a"), (6.8, "#c8502a"))]
    return [far] + tops, [near] + trees + piles


def canyon(t):
    far_col, near_col = hex_color(t["far"]), hex_color(t["near"])
    band = darker(far_col, 0.85)
    parts = [poly([(-WIDTH / 2, -0.2), (-WIDTH / 2, 1.0), (WIDTH / 2, 1.0), (WIDTH / 2, -0.2)], far_col)]
    for x0, x1, top in ((-7.2, -3.6, 2.6), (-1.4, 0.6, 2.1), (2.6, 6.6, 2.9)):
        parts.append(poly([(x0 - 0.5, 0.9), (x0, top - 0.15), (x0 + 0.2, top), (x1 - 0.2, top), (x1, top - 0.15),
                           (x1 + 0.5, 0.9)], far_col))
        for k in (0.35, 0.65):
            y = 0.9 + (top - 0.9) * k
            parts.append(poly([(x0 - 0.5 * (1 - k) - 0.02, y), (x1 + 0.5 * (1 - k) + 0.02, y),
                               (x1 + 0.5 * (1 - k), y - 0.08), (x0 - 0.5 * (1 - k), y - 0.08)], band))
    near, _ = ridge(0.6, 1.0, 12, 92, near_col)
    pillars = []
    for x, h in ((-5.0, 1.7), (-4.6, 1.3), (0.4, 1.9), (4.6, 1.5)):
        pillars += [poly([(x - 0.25, 0.7), (x - 0.16, 0.7 + h), (x + 0.16, 0.7 + h), (x + 0.25, 0.7)], near_col),
                    oval(x, 0.7 + h, 0.5, 0.22, near_col)]
    green = hex_color("#5f8a3a")
    return parts, [near] + pillars + cactus(-2.2, 0.8, 0.9, green) + cactus(6.6, 0.8, 1.1, green)


def halloween(t):
    far, _ = ridge(1.0, 2.0, 48, 101, hex_color(t["far"]), smooth=True)
    house_col, lit = hex_color("#170c24"), hex_color("#ffb03a")
    house = [poly([(-4.0, 1.5), (-4.0, 2.4), (-3.5, 2.9), (-3.0, 2.4), (-3.0, 1.5)], house_col),
             poly([(-3.1, 1.5), (-3.1, 2.7), (-2.9, 3.25), (-2.7, 2.7), (-2.7, 1.5)], house_col),
             box(-3.7, 2.1, 0.16, 0.2, lit), box(-3.3, 2.1, 0.16, 0.2, lit), box(-2.9, 2.6, 0.1, 0.16, lit)]
    near, _ = ridge(0.5, 0.9, 48, 102, hex_color(t["near"]), smooth=True)
    trees = bare_tree(-5.8, 0.6, 2.0, hex_color("#120a1c")) + bare_tree(3.6, 0.6, 1.8, hex_color("#120a1c"))
    stones = [rounded(x, 0.85, 0.32, 0.45, hex_color("#4a3f5e"), 0.14) for x in (-1.6, 4.3)]
    pumpkins = []
    for x, s, face in ((-7.1, 0.45, False), (-4.6, 0.6, True), (-3.6, 0.4, False), (-0.2, 0.7, True),
                       (0.6, 0.42, False), (2.3, 0.55, True), (5.2, 0.6, True), (6.9, 0.4, False)):
        pumpkins += pumpkin(x, 0.62, s, face)
    return [far] + house, [near] + trees + stones + pumpkins


def moon(t):
    far_col, near_col = hex_color(t["far"]), hex_color(t["near"])
    rng = random.Random(111)
    pts = [(-WIDTH / 2, -0.2)]
    n = 32
    for s in range(n + 1):  # rims of craters: a dip between two lips
        x = -WIDTH / 2 + WIDTH * s / n
        phase = s % 8
        y = 1.3 + (0.9 if phase in (2, 6) else 0.5 if phase in (1, 3, 5, 7) else 0.25)
        pts.append((x, y + (rng.uniform(-0.15, 0.15) if 0 < s < n else 0)))
    pts.append((WIDTH / 2, -0.2))
    near, _ = ridge(0.55, 0.95, 48, 112, near_col, smooth=True)
    rim, hollow = hex_color("#8a8e9c"), hex_color("#3f4250")
    craters = crater(-5.5, 0.7, 1.4, rim, hollow) + crater(-0.6, 0.75, 0.9, rim, hollow) + \
        crater(3.4, 0.7, 1.7, rim, hollow) + crater(6.6, 0.8, 0.7, rim, hollow)
    rocks = [oval(x, 0.85, w, w * 0.6, hex_color("#777b88")) for x, w in ((-3.2, 0.35), (1.5, 0.25), (5.3, 0.3))]
    flag = [box(1.0, 1.25, 0.04, 1.0, hex_color("#d8dbe2")), box(1.26, 1.6, 0.48, 0.28, hex_color("#ff5a5a"))]
    return [poly(pts, far_col)], [near] + craters + rocks + flag


PLACES = [meadow, dusk, night, snow, desert, forest, city, beach, autumn, canyon, halloween, moon]


def silhouettes(t, i):
    """Theme i's far and near strips as sprite layers."""
    far, near = PLACES[i](t)
    return placed(far, FAR_HEIGHT, FAR_LIFT), placed(near, NEAR_HEIGHT, NEAR_LIFT)


def view_of(i, width, ground_y, floor_at, window=8.0):
    """The middle `window` art units of theme i's strips (FarHills<i>, NearHills<i>), as
    layers of a picture `width` wide whose floor line is at ground_y (the picture's own y):
    as the run's start shows them over a floor at world y floor_at. What reaches out of the
    picture is cut at its edges."""
    k = width / window
    return [{"sprite": "%s%d" % (name, i), "offset": [0, rnd(ground_y + (foot + height / 2 - floor_at) * k)],
             "scale": rnd(k, 5)}
            for name, foot, height in (("FarHills", FAR_FOOT, FAR_HEIGHT), ("NearHills", NEAR_FOOT, NEAR_HEIGHT))]


# ---- floor surfaces ------------------------------------------------------------------------
# The fill tile is drawn squashed across by the floor's x scale; round things are widened by
# `squash` so they stay round.
def surface_band(depth, col, waves, seed, top=None):
    """A band hanging from the tile's top, its lower edge wavy with whole periods."""
    w, h = FILL_SIZE
    rng = random.Random(seed)
    phase = rng.uniform(0, 2 * math.pi)
    n = 24
    lower = [(w / 2 - w * s / n, h / 2 - depth - waves * math.sin(2 * math.pi * 2 * s / n + phase)
              - waves * 0.5 * math.sin(2 * math.pi * 5 * s / n)) for s in range(n + 1)]
    extra = {"gradient": vertical(col, top)} if top else {}
    return poly([(-w / 2, h / 2), (w / 2, h / 2)] + lower, col, **extra)


def specks(count, seed, y_from, y_to, size, colors, squash, shape="circle"):
    """Small round things scattered over a depth range of the tile, clear of its sides."""
    rng = random.Random(seed)
    w, h = FILL_SIZE
    out = []
    for _ in range(count):
        s = rng.uniform(size * 0.6, size)
        x = rng.uniform(-w / 2 + s, w / 2 - s)
        y = h / 2 - rng.uniform(y_from, y_to)
        out.append(dict(shape=shape, size=[rnd(s * squash), rnd(s * rng.uniform(0.5, 0.8))],
                        color=rng.choice(colors), offset=[rnd(x), rnd(y)]))
    return out


def blades(count, seed, depth, col, squash):
    """Tufts of grass standing in the band."""
    rng = random.Random(seed)
    w, h = FILL_SIZE
    out = []
    for k in range(count):
        x = -w / 2 + 0.2 + (w - 0.4) * (k + rng.uniform(0.2, 0.8)) / count
        y = h / 2 - depth * rng.uniform(0.55, 0.9)
        tall = rng.uniform(0.08, 0.14)
        out.append(poly([(x - 0.05 * squash, y), (x - 0.02 * squash, y + tall), (x, y + 0.02),
                         (x + 0.03 * squash, y + tall * 1.1), (x + 0.05 * squash, y)], col))
    return out


def kerb(depth, height, squash):
    """Red and white blocks along the road's side, under the asphalt."""
    w, h = FILL_SIZE
    n = 8
    out = []
    for k in range(n):
        x = -w / 2 + w * (k + 0.5) / n
        col = hex_color("#e8413a") if k % 2 == 0 else hex_color("#f4f4f4")
        out.append(box(x, h / 2 - depth - height / 2, w / n, height, col))
    return out


def floor_surface(i, t, squash):
    """The layers of theme i's floor fill above its ground gradient."""
    g_top = hex_color(t["ground"][1])
    edge = hex_color(t["edge"])
    grass = lambda seed: [surface_band(0.34, darker(edge, 0.8), 0.05, seed, top=edge)] + \
        blades(10, seed, 0.3, darker(edge, 0.7), squash)  # noqa: E731
    stones = lambda seed, cols: specks(7, seed, 0.6, 4.0, 0.16, cols, squash)  # noqa: E731
    if i in (0, 1, 2, 5):  # grass over soil
        pebbles = [darker(g_top, 0.75), darker(g_top, 1.25 if i != 2 else 1.4)]
        layers = stones(i, pebbles) + grass(i)
        if i == 5:  # moss and roots in the forest
            layers += specks(6, 55, 0.05, 0.25, 0.12, [hex_color("#7fcf5a"), hex_color("#e8e0c0")], squash)
        return layers
    if i == 3:  # snow over ice
        return specks(6, 3, 0.8, 4.0, 0.3, [hex_color("#eaf3fb"), hex_color("#b8cadc")], squash) + [
            surface_band(0.42, hex_color("#d7e6f4"), 0.07, 33, top=hex_color("#ffffff")),
            surface_band(0.2, hex_color("#ffffff"), 0.03, 34)]
    if i in (4, 7):  # sand with ripples (and shells on the beach)
        sand = hex_color("#f4dfa0") if i == 4 else hex_color("#fbecc0")
        layers = [surface_band(0.3, darker(sand, 0.93), 0.04, 40 + i, top=sand)]
        layers += specks(8, 44 + i, 0.35, 2.5, 0.22, [darker(g_top, 0.9)], squash)
        layers += [box(0, FILL_SIZE[1] / 2 - d, FILL_SIZE[0], 0.025, darker(sand, 0.85)) for d in (0.5, 0.75)]
        if i == 7:
            layers += specks(5, 77, 0.08, 0.25, 0.09, [hex_color("#ffb6b0"), hex_color("#ffffff")], squash)
        return layers
    if i == 6:  # asphalt, a kerb and concrete
        asphalt = hex_color("#3b3e46")
        return [box(0, FILL_SIZE[1] / 2 - 0.48, FILL_SIZE[0], 0.08, darker(g_top, 0.8)),
                box(0, FILL_SIZE[1] / 2 - 0.11, FILL_SIZE[0], 0.22, asphalt,
                    gradient=vertical(darker(asphalt, 0.8), hex_color("#4c505a"))),
                box(-1.0, FILL_SIZE[1] / 2 - 0.15, 0.7, 0.04, hex_color("#f2f2f2")),
                box(1.0, FILL_SIZE[1] / 2 - 0.15, 0.7, 0.04, hex_color("#f2f2f2"))] + kerb(0.22, 0.16, squash)
    if i == 8:  # fallen leaves over soil
        leaves = [hex_color(c) for c in ("#e65a26", "#f29a2e", "#f2c14a", "#c8402a", "#a8562a")]
        return stones(8, [darker(g_top, 0.75)]) + [surface_band(0.3, hex_color("#7a4a22"), 0.05, 88)] + \
            specks(36, 89, 0.02, 0.3, 0.16, leaves, squash)
    if i == 9:  # red rock in layers
        layers = [box(0, FILL_SIZE[1] / 2 - d, FILL_SIZE[0], 0.12, darker(g_top, f))
                  for d, f in ((0.7, 0.82), (1.3, 1.12), (2.1, 0.8), (3.2, 1.1))]
        return layers + [surface_band(0.22, hex_color("#e59a5a"), 0.04, 99, top=hex_color("#f0b070"))]
    if i == 10:  # dead grass, and bones in the soil
        bone = hex_color("#e8e0d0")
        bones = []
        for x, y in ((-1.2, 1.2), (0.9, 2.3), (-0.2, 3.4)):
            y = FILL_SIZE[1] / 2 - y
            bones += [box(x, y, 0.3 * squash, 0.05, bone), oval(x - 0.15 * squash, y, 0.08 * squash, 0.1, bone),
                      oval(x + 0.15 * squash, y, 0.08 * squash, 0.1, bone)]
        return bones + [surface_band(0.3, hex_color("#3a2a46"), 0.05, 100, top=hex_color("#5a4a3a"))] + \
            blades(9, 101, 0.28, hex_color("#2a1f33"), squash)
    # the moon: dust with little craters
    dust = hex_color("#c4c7cf")
    pits = []
    for x, y, s in ((-1.3, 0.5, 0.34), (0.6, 1.4, 0.5), (1.4, 0.35, 0.24), (-0.5, 2.6, 0.6), (1.0, 3.6, 0.4)):
        y = FILL_SIZE[1] / 2 - y
        pits += [oval(x, y, s * squash, s * 0.45, darker(g_top, 0.8)), oval(x, y + s * 0.05, s * 0.8 * squash, s * 0.3, darker(g_top, 0.65))]
    return pits + [surface_band(0.28, darker(dust, 0.92), 0.04, 111, top=dust)] + \
        specks(6, 112, 0.05, 0.22, 0.1, [darker(dust, 0.8)], squash)
