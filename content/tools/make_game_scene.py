#!/usr/bin/env python3
"""Writes content/game/game.scene.json, the game scene (build index 0), and the car
template files beside it (content/game/cars/car0.json ...).

The scene is long but regular: twelve cars, three floor segments with their hills,
obstacles and coins, and the screen panels. It is generated so the numbers that tune
the game (car masses, hill heights, coin spacing) live in one readable place here. What
repeats is written once: each car is a template file, a coin and each obstacle a template
that the floor places by instance, and a floor segment's hill profile a path asset that
its shape and its edge collider share.

    content/tools/make_game_scene.py             # rewrites the scene and the car files
    content/tools/make_game_scene.py --check     # exit 1 if the checked-in files differ
    content/tools/make_game_scene.py --density 8 --out DIR
                                                 # 8 times the coins and obstacles, into DIR
"""
import argparse
import json
import math
import os
import random
import sys

from art_basics import color, darker, hex_color, rnd, vertical
import theme_art

HERE = os.path.dirname(os.path.abspath(__file__))
GAME_DIR = os.path.join(HERE, "..", "game")
SCENE_FILE = "game.scene.json"
CAR_DIR = "cars"
# Coins and obstacles per unit of course (the --density of a benchmark's crowded scene).
DENSITY = 1.0

# ---- course layout --------------------------------------------------------------------
SEGMENT_SPACING = 5130.75   # floor segments lie this far apart in their parent's x
FLOOR_SCALE_X = 0.8326      # makes one segment about 4272 world units (1068 m) long
FLOOR_X = -30.0             # world x of the first segment's start
SEGMENTS = 3
RECYCLE_Y = 0.12            # the background manager's local height for the first recycled
RECYCLE_RISE = 0.06         # segment, less one rise; each recycling puts a segment this higher
FLOOR_BASE = 0.12           # local height of a segment's points at its start
POINT_STEP = SEGMENT_SPACING / 2052  # local x between floor points (about 2.5): a whole
                                     # number of steps, so a segment's last point is where
                                     # the next segment starts
CAR_LAYER = 7

CAR_START_X = 0.0
GROUND_Y = FLOOR_BASE       # the floor is flat around the start (the first segment sits at 0)


# The floor has no seams: a segment's points climb RECYCLE_RISE from its start to its end,
# and the segments start one rise apart, the last at RECYCLE_Y. So each one starts where the
# one before it ends, at load and after every recycling, which puts the rearmost segment at
# the end of the foremost, one rise higher than the recycling before.
def segment_y(index):
    return rnd(RECYCLE_Y - (SEGMENTS - 1 - index) * RECYCLE_RISE)


assets = {}
recipe_bounds = {}  # the boxes of sprites the game draws from recipes: name -> (x0, y0, x1, y1)


def sprite(name, shape, size, fill, outline=None, gradient=None, **extra):
    desc = {"kind": "sprite", "shape": shape, "color": fill}
    if shape != "polygon":  # a polygon's size comes from its points
        desc["size"] = [rnd(size[0]), rnd(size[1])]
    if outline is not None:
        desc["outline"] = outline
        desc["outlineWidth"] = extra.pop("outlineWidth", 0.04)
    if gradient is not None:
        desc["gradient"] = gradient
    desc.update(extra)
    assets[name] = desc
    return name


def obj(name, components=(), children=(), position=None, scale=None, rotation=None,
        tag=None, layer=None, active=None):
    o = {"name": name}
    if tag is not None:
        o["tag"] = tag
    if layer is not None:
        o["layer"] = layer
    if active is not None:
        o["active"] = active
    if position is not None:
        o["position"] = [rnd(v, 4) for v in position]
    if rotation is not None:
        o["rotation"] = rotation
    if scale is not None:
        o["scale"] = [rnd(v, 5) for v in scale]
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


def comp(type_name, **fields):
    c = {"type": type_name}
    c.update(fields)
    return c


class Unlike(ValueError):
    """An object tree that is not a copy of a template with changes."""


def placed(template_name, template, full):
    """`full`, an object tree of the same objects and components as `template` (it may add
    children to its root), written as an instance of it: only what differs, the root's
    fields under "set", its children's by path under "override". Unlike when it is not."""
    overrides = {}

    def expect(condition, why):
        if not condition:
            raise Unlike("%s: %s" % ("/".join(path_now) or template_name, why))
    path_now = []

    def changes(t, o, path):
        path_now[:] = path
        expect(not {"instance", "rows"} & (set(t) | set(o)), "compares whole objects only")
        out = {}
        for key in ("name", "tag", "layer", "active", "position", "rotation", "scale"):
            if o.get(key) != t.get(key):
                expect(key in o, "an instance cannot take '%s' away" % key)
                out[key] = o[key]
        tc, oc = t.get("components", []), o.get("components", [])
        expect([c["type"] for c in tc] == [c["type"] for c in oc], "other components")
        sets = {}
        for i, (a, b) in enumerate(zip(tc, oc)):
            expect(set(a) <= set(b), "an instance cannot take fields of %s away" % a["type"])
            nth = sum(1 for c in tc[:i] if c["type"] == a["type"])
            diff = {k: v for k, v in b.items() if a.get(k) != v}
            if diff:
                sets[a["type"] + ("[%d]" % nth if nth else "")] = diff
        if sets:
            out["set"] = sets
        tk, ok = t.get("children", []), o.get("children", [])
        expect(len(ok) == len(tk) or (not path and len(ok) > len(tk)), "other children")
        for a, b in zip(tk, ok):
            sub = changes(a, b, path + [a["name"]])
            if sub:
                overrides["/".join(path + [a["name"]])] = sub
        if not path and len(ok) > len(tk):
            out["children"] = ok[len(tk):]
        return out

    inst = {"instance": template_name, "name": full["name"]}  # named, for a reader to find
    inst.update(changes(template, full, []))
    if overrides:
        inst["override"] = overrides
    return inst


# ---- the egg ---------------------------------------------------------------------------
EGG_RADIUS = 0.27
EGG_SHELL = hex_color("#fbf3e4")
EGG_LINE = hex_color("#8a6a4a")


def egg_assets():
    egg_outline = []
    for i in range(24):
        a = 2 * math.pi * i / 24
        # an egg: narrower at the top
        r_x = 0.25 * (1 - 0.12 * math.sin(a))
        egg_outline.append([rnd(r_x * math.cos(a)), rnd(0.32 * math.sin(a) + 0.02)])
    sprite("Egg", "polygon", [0.5, 0.64], EGG_SHELL, outline=EGG_LINE, points=egg_outline, outlineWidth=0.025,
           gradient=vertical(hex_color("#e9dcc3"), hex_color("#fffaf0")))
    sprite("EggPieceLeft", "polygon", [0.3, 0.36], EGG_SHELL, outline=EGG_LINE,
           points=[[-0.15, -0.18], [0.02, -0.18], [0.06, -0.05], [-0.02, 0.04], [0.05, 0.14],
                   [-0.1, 0.18], [-0.16, 0.0]])
    sprite("EggPieceRight", "polygon", [0.3, 0.36], EGG_SHELL, outline=EGG_LINE,
           points=[[0.15, -0.18], [-0.02, -0.18], [0.03, -0.06], [-0.04, 0.05], [0.02, 0.15],
                   [0.12, 0.17], [0.16, 0.0]])
    # The splash: a flat puddle of egg white with the yolk on it.
    splash = []
    for i in range(24):
        a = 2 * math.pi * i / 24
        wave = 1 + 0.12 * math.sin(5 * a) + 0.06 * math.sin(9 * a + 1)
        splash.append([rnd(0.36 * math.cos(a) * wave), rnd(0.1 * math.sin(a) * wave)])
    sprite("Yolk", "polygon", [0.8, 0.24], hex_color("#fffaf0"), outline=hex_color("#e2d6bc"),
           points=splash, outlineWidth=0.02, layers=[
               dict(shape="circle", size=[0.26, 0.15], color=hex_color("#ffc21a"),
                    outline=hex_color("#e89b00"), outlineWidth=0.025, offset=[0.04, 0.02]),
               dict(shape="circle", size=[0.07, 0.04], color=color(1, 1, 1, 0.8), offset=[0.0, 0.05])])
    sprite("Spark", "circle", [0.1, 0.1], hex_color("#fff3b0"))
    sprite("Carrot", "polygon", [0.16, 0.4], hex_color("#ff8c1a"), outline=hex_color("#b85c00"),
           points=[[0, -0.2], [0.08, 0.15], [-0.08, 0.15]])
    sprite("Dot", "circle", [0.12, 0.12], hex_color("#3a2a1a"))
    sprite("MarkerPole", "box", [0.04, 0.9], hex_color("#6b4b2b"))
    sprite("MarkerFlag", "polygon", [0.5, 0.3], hex_color("#ff4d4d"), outline=hex_color("#9c1f1f"),
           points=[[0, -0.15], [0.5, 0], [0, 0.15]])


def egg_object(seat_y):
    """The egg waits over car 0's seat; the seat of the car that is built moves it to its own.
    The shell's halves are heavy enough that the impact's kicks toss them a metre or so up
    and aside, so they fall back in view beside the splash."""
    piece = lambda name, art, dx: obj(  # noqa: E731
        name, active=False, position=[dx, 0, 0], components=[
            comp("SpriteRenderer", sprite=art, sortingOrder=21),
            comp("Rigidbody2D", isKinematic=True, mass=0.35),
            comp("CircleCollider2D", radius=0.12),
        ])
    return obj("Egg", tag="egg", position=[CAR_START_X, seat_y, 0], components=[
        comp("SpriteRenderer", sprite="Egg", sortingOrder=20),
        comp("Rigidbody2D", isKinematic=True, mass=0.25, angularDrag=8.0),
        comp("CircleCollider2D", radius=EGG_RADIUS, friction=0.8, bounciness=0.05),
        comp("GameOver", bounceForce=90, bounceForce2=90.0, GameOverPointPref="GameOverPoint",
             CarrotPref="Carrot", Dot1Pref="Dot1", Dot2Pref="Dot2", party="Egg/Burst",
             camEgg="CM EggCam"),
    ], children=[
        piece("Piece0", "EggPieceLeft", -0.08),
        piece("Piece1", "EggPieceRight", 0.08),
        obj("Yolk", active=False, position=[0, -0.12, 0], components=[
            comp("SpriteRenderer", sprite="Yolk", sortingOrder=19)]),
        obj("Burst", components=[
            comp("ParticleSystem", emitting=True, rate=0, looping=False, playOnAwake=False,
                 duration=0.4, bursts=[[0, 24]], lifetime=[0.4, 0.8], startSpeed=3.5, spread=360,
                 startSize=0.08, startColor=hex_color("#fff6d8"), gravity=0.6, sortingOrder=22)]),
    ])


def egg_templates():
    marker = obj("GameOverPoint", children=[
        obj("Flag", children=[
            obj("Pole", position=[0, 0.45, 0], components=[
                comp("SpriteRenderer", sprite="MarkerPole", sortingOrder=15)]),
            obj("Label", position=[0, 1.1, 0], components=[
                comp("TextMesh", text="0M", fontSize=0.4, color=hex_color("#ffffff"),
                     alignment="center", sortingOrder=16)]),
            obj("Pennant", position=[0.02, 0.75, 0], components=[
                comp("SpriteRenderer", sprite="MarkerFlag", sortingOrder=15)]),
        ])
    ])

    def debris(name, art):
        return obj(name, components=[
            comp("SpriteRenderer", sprite=art, sortingOrder=22),
            comp("Rigidbody2D", mass=0.01),
            comp("CircleCollider2D", radius=0.06),
        ])

    return {"GameOverPoint": marker, "Carrot": debris("Carrot", "Carrot"),
            "Dot1": debris("Dot1", "Dot"), "Dot2": debris("Dot2", "Dot")}


def ghost_template():
    # The best run's ghost, made by the run recorder when it is wanted; its look is copied
    # from the recorded car's template when it is made.
    return {"Ghost": obj("Ghost", components=[comp("GhostCar")])}


# ---- the cars ------------------------------------------------------------------------------
# Heavy bodies make the motor torque matter: at the base torque of 35 N·m a car climbs
# gentle slopes only, and holding the drive button builds the torque that steeper hills
# need. Each car has its top speed on flat ground, in world units per second.
CARS = [
    # name, colour, length, height, cabin height, roof length, cabin offset, back wheel r,
    # front wheel r, wheelbase, body mass, top speed, tractor, tractor with normal constants
    ("Hatchback", "#e8413c", 2.0, 0.45, 0.42, 0.9, 0.00, 0.30, 0.30, 1.40, 60, 9.8, False, False),
    ("Pickup", "#2f7fd8", 2.4, 0.45, 0.45, 0.8, 0.35, 0.33, 0.33, 1.70, 68, 9.0, False, False),
    ("Jeep", "#4f9a3a", 2.1, 0.55, 0.45, 1.0, -0.10, 0.36, 0.36, 1.40, 70, 9.2, False, False),
    ("Tractor", "#d8462b", 2.0, 0.50, 0.62, 0.8, -0.45, 0.50, 0.30, 1.30, 80, 4.5, True, False),
    ("Bus", "#f2b705", 3.0, 0.95, 0.00, 2.6, 0.00, 0.32, 0.32, 2.20, 90, 7.5, False, False),
    ("Sports", "#ff6a00", 2.3, 0.35, 0.30, 0.8, -0.10, 0.28, 0.28, 1.60, 55, 11.0, False, False),
    ("Van", "#e6e9ef", 2.4, 0.80, 0.00, 1.9, -0.10, 0.30, 0.30, 1.70, 72, 8.5, False, False),
    ("Monster", "#7b3fc4", 2.2, 0.50, 0.40, 0.9, 0.00, 0.55, 0.55, 1.60, 85, 9.0, False, False),
    ("Big Tractor", "#ffd21f", 2.1, 0.55, 0.62, 0.8, 0.00, 0.44, 0.44, 1.40, 160, 4.5, True, False),
    ("Farm Tractor", "#2e8b57", 2.0, 0.50, 0.62, 0.8, -0.45, 0.50, 0.30, 1.30, 50, 7.0, True, True),
    ("Police", "#1d3a8a", 2.2, 0.45, 0.40, 1.0, -0.05, 0.30, 0.30, 1.50, 64, 10.5, False, False),
    ("Buggy", "#18b2a6", 1.8, 0.30, 0.35, 0.8, 0.00, 0.38, 0.38, 1.30, 50, 10.5, False, False),
]
CLEARANCE = 0.18          # between the wheels' tops and the body
WHEEL_MASS = 4.0
SUSPENSION_HZ = 5.0         # the springs between body and wheels
SUSPENSION_DAMPING = 0.6
# The egg seat: a cradle of two lips on the roof with a little room either side of the egg,
# and the point the egg drops from, a short fall above it.
LIP_HEIGHT = 0.16
LIP_WIDTH = 0.07
CRADLE_ROOM = 0.04   # between the egg and each lip
EGG_DROP = 0.3       # from the egg's bottom to the roof


# These cars drive on the simpler two-wheel controller (both wheels, one motor setting); the
# run controller's drive buttons reach it through the car's MainController like any other.
# The Big Tractor (8) is heavy and slow because both its wheels pull at the tractor's 200 N·m:
# a lighter body would throw the egg off when it starts to reverse, a faster one when it
# brakes from its top speed.
KEYBOARD_CARS = (8, 11)


def car_drive(index, tractor, normal, r_back, r_front, top_speed):
    """The drive behaviours of car `index`, on the car's root object."""
    def degrees(r):  # the motor speed that turns a wheel of radius r at the car's top speed
        return rnd(top_speed / r * 180 / math.pi, 1)
    if index in KEYBOARD_CARS:
        return [
            comp("MainController", wheelControllerNEWs=[], carControllers=["Car#CarController"],
                 TargetedCar="Car/Body"),
            comp("CarController", speed=degrees(r_back), backWheel="Car/Body#WheelJoint2D[0]",
                 frontWheel="Car/Body#WheelJoint2D[1]", isTractor=tractor, smock="Car#SmockParty"),
        ]

    # Wheels of one size share one motor. Tractors drive the big back wheel; the farm tractor,
    # on the gentler normal constants, drives its small front wheel too, by a controller of
    # its own that turns it at the same ground speed.
    def drive(wheels, r):
        return comp("WheelControllerNEW", WeelList=["Car/Body#WheelJoint2D[%d]" % k for k in wheels],
                    speed=degrees(r), smock="Car#SmockParty", isTractor=tractor, IsNormal=normal)
    if not tractor:
        drives = [drive([0, 1], r_back)]
    else:
        drives = [drive([0], r_back)] + ([drive([1], r_front)] if normal else [])
    return [comp("MainController", wheelControllerNEWs=["Car#WheelControllerNEW[%d]" % k for k in range(len(drives))],
                 TargetedCar="Car/Body"), *drives]


# ---- the cars' looks ---------------------------------------------------------------------------
# What makes each car a model of its own: the shape of its nose and tail, its windows, lights,
# trim and extras, and its wheels (tyre, tread and rim). Only the pictures; the bodies and
# wheels that touch the road are the CARS table's.
CHROME = "#d9dde4"
RUBBER = "#2b2b2e"

CAR_LOOKS = [
    # 0 Hatchback: a round little hatch, split side windows, five-spoke alloys.
    dict(nose=0.12, tail=0.1, corner=0.1, panes=2, rim="alloy", rim_color="#c9ccd3", tyre="road",
         lamp="round", doors=1, bumper=True),
    # 1 Pickup: a cab up front and an open bed, steel wheels, a tailgate.
    dict(nose=0.08, tail=0.02, corner=0.06, panes=1, rim="steel", rim_color="#eef0f3", tyre="road",
         lamp="square", doors=1, bumper=True, bed=True),
    # 2 Jeep: square and upright, a spare wheel on the back, chunky tread.
    dict(nose=0.03, tail=0.0, corner=0.05, panes=2, rim="holes", rim_color="#59606c", tyre="tread",
         lamp="round", doors=1, spare=True, upright=True),
    # 3 Tractor: a long hood before a glass cab, a stack, a fender over the big wheel.
    dict(nose=0.05, tail=0.0, corner=0.06, panes=1, rim="tractor", rim_color="#f2c200", tyre="lugs",
         lamp="round", stack=True, fender=True, grille=True),
    # 4 Bus: a row of windows and a door, a black band, hubcaps.
    dict(nose=0.0, tail=0.0, corner=0.14, panes=0, rim="cap", rim_color="#e9ecf0", tyre="road",
         lamp="square", band="#2b2b2e", bus=True, bumper=True),
    # 5 Sports: a long sloping nose, one sleek window, a wing, ten-spoke rims, a stripe.
    dict(nose=0.16, tail=0.08, corner=0.08, panes=1, rim="sport", rim_color="#2b2e36", tyre="low",
         lamp="slit", stripe="#ffffff", wing=True, sleek=True),
    # 6 Van: a tall box, a big front window, a sliding door.
    dict(nose=0.0, tail=0.0, corner=0.16, panes=0, rim="cap", rim_color="#b9bec7", tyre="road",
         lamp="square", van=True, bumper=True),
    # 7 Monster: lifted on a frame, chrome dish wheels, deep tread, a flame.
    dict(nose=0.06, tail=0.04, corner=0.08, panes=2, rim="dish", rim_color=CHROME, tyre="deep",
         lamp="round", frame=True, flame=True),
    # 8 Big Tractor: both wheels big, fenders over both, a stack.
    dict(nose=0.05, tail=0.0, corner=0.06, panes=1, rim="tractor", rim_color="#d8462b", tyre="lugs",
         lamp="round", stack=True, fender="both", grille=True),
    # 9 Farm Tractor: like the tractor, in green and yellow.
    dict(nose=0.05, tail=0.0, corner=0.06, panes=1, rim="tractor", rim_color="#ffd21f", tyre="lugs",
         lamp="round", stack=True, fender=True, grille=True),
    # 10 Police: a white door panel, beacons at the roof's ends, black steel wheels.
    dict(nose=0.1, tail=0.06, corner=0.08, panes=2, rim="steel", rim_color="#3a3d44", tyre="road",
         lamp="square", doors=1, panel="#ffffff", beacons=True, bumper=True),
    # 11 Buggy: an open cage over a seat, big tread, orange rims.
    dict(nose=0.1, tail=0.06, corner=0.08, panes=0, rim="alloy", rim_color="#ff8c1a", tyre="tread",
         lamp="round", cage=True),
]


# What of a look the body picture's recipe draws (the rest is the wheels' and the extras').
BODY_LOOK = ("nose", "tail", "corner", "panes", "lamp", "doors", "bumper", "bed", "grille", "band", "bus",
             "stripe", "van", "flame", "panel", "cage")


def part(shape, at, size=None, fill="#000000", outline=None, width=0.02, gradient=None, **extra):
    """A layer of a car picture: a sprite description with its offset."""
    d = {"shape": shape, "color": fill if isinstance(fill, list) else hex_color(fill),
         "offset": [rnd(at[0]), rnd(at[1])]}
    if size is not None:
        d["size"] = [rnd(size[0]), rnd(size[1])]
    if outline is not None:
        d["outline"] = outline if isinstance(outline, list) else hex_color(outline)
        d["outlineWidth"] = width
    if gradient is not None:
        d["gradient"] = gradient
    d.update(extra)
    return d


def poly(points, fill, outline=None, width=0.02, gradient=None):
    """A polygon layer drawn where its points say (the offset is its own centre)."""
    xs, ys = [p[0] for p in points], [p[1] for p in points]
    cx, cy = (min(xs) + max(xs)) / 2, (min(ys) + max(ys)) / 2
    return part("polygon", (cx, cy), fill=fill, outline=outline, width=width, gradient=gradient,
                points=[[rnd(x - cx), rnd(y - cy)] for x, y in points])


def car_art(index, spec):
    """The body picture (its outline and the layers drawn over it), the extra parts around
    it as (name, sprite, position, order), and the wheel pictures' names."""
    (name, col, length, height, cabin_h, roof_len, cabin_dx, r_back, r_front, wheelbase,
     mass, top_speed, tractor, normal) = spec
    look = CAR_LOOKS[index]
    key = "Car%d" % index
    body_col = hex_color(col)
    line = darker(body_col, 0.45)
    half, top = length / 2, height / 2
    roof_half = roof_len / 2
    base_half = roof_half + cabin_h * 0.55
    roof_y = top + cabin_h if cabin_h > 0 else top
    r_max = max(r_back, r_front)
    wheel_y = {"back": -(top + CLEARANCE) - (r_max - r_back), "front": -(top + CLEARANCE) - (r_max - r_front)}
    wheel_x = {"back": -wheelbase / 2, "front": wheelbase / 2}
    radius = {"back": r_back, "front": r_front}

    # The body picture is drawn by the game from the car's sizes and its look: the outline
    # with its nose, tail and cabin, the wheel arches, windows, lights and trim.
    body = {"kind": "sprite", "recipe": "carBody", "color": body_col[:3], "size": [length, height],
            "cabin": [cabin_h, roof_len, cabin_dx], "wheels": [r_back, r_front, wheelbase, CLEARANCE]}
    for setting in BODY_LOOK:
        if setting in look:
            v = look[setting]
            body[setting] = hex_color(v)[:3] if isinstance(v, str) and v.startswith("#") else v
    assets[key + "Body"] = body
    # Its box is its corners' (the rounding keeps inside it).
    recipe_bounds[key + "Body"] = (-half, -top, half, roof_y)

    # Parts around the body, drawn as children of it.
    extras = []
    if look.get("spare"):
        r = r_back * 0.8
        sprite(key + "Spare", "circle", [2 * r, 2 * r], hex_color(RUBBER), outline=hex_color("#111114"),
               outlineWidth=0.04, layers=[part("circle", (0, 0), [r, r], look["rim_color"], outline="#2b2e36")])
        extras.append(("Spare", key + "Spare", (-half - r * 0.55, 0.02), 9))
    if look.get("stack"):
        sprite(key + "Stack", "roundedBox", [0.07, 0.45], hex_color("#3a3d44"), outline=hex_color("#1b1d22"),
               outlineWidth=0.02, radius=0.02)
        extras.append(("Stack", key + "Stack", ((cabin_dx + base_half + half) / 2, top + 0.2), 9))
    if look.get("fender"):
        for side in ("back", "front") if look["fender"] == "both" else ("back",):
            r = radius[side] + 0.09
            pts = [[r * math.cos(math.pi * k / 12), r * math.sin(math.pi * k / 12)] for k in range(13)]
            inner = [[(r - 0.07) * math.cos(math.pi * k / 12), (r - 0.07) * math.sin(math.pi * k / 12)]
                     for k in range(12, -1, -1)]
            sprite(key + "Fender" + side.title(), "polygon", [2 * r, r], body_col, outline=line,
                   points=[[rnd(x), rnd(y)] for x, y in pts + inner], outlineWidth=0.02)
            extras.append(("Fender" + side.title(), key + "Fender" + side.title(),
                           (wheel_x[side], wheel_y[side]), 14))
    if look.get("wing"):
        sprite(key + "Wing", "polygon", [0.5, 0.2], darker(body_col, 0.5), outline=hex_color("#1b1d22"),
               outlineWidth=0.02, points=[[-0.25, 0.04], [0.2, 0.06], [0.22, 0.1], [-0.27, 0.1],
                                          [-0.2, 0.04], [-0.18, -0.1], [-0.12, -0.1], [-0.12, 0.04]])
        extras.append(("Wing", key + "Wing", (-half + 0.22, top + 0.07), 9))
    if look.get("frame"):
        sprite(key + "Frame", "box", [wheelbase + 0.2, 0.12], hex_color("#3a3d44"), outline=hex_color("#1b1d22"),
               outlineWidth=0.02)
        extras.append(("Frame", key + "Frame", (0, -top - 0.08), 9))
    if look.get("beacons"):
        for side, c, dx in (("Red", "#ff3b30", -1), ("Blue", "#2f7fff", 1)):
            sprite(key + "Beacon" + side, "roundedBox", [0.07, 0.08], hex_color(c), outline=hex_color("#1b1d22"),
                   outlineWidth=0.015, radius=0.02)
            extras.append(("Beacon" + side, key + "Beacon" + side,
                           (cabin_dx + dx * (roof_half - 0.045), roof_y + 0.04), 11))
    return extras, {side: wheel_art(look, radius[side]) for side in ("back", "front")}


def wheel_art(look, r):
    """The tyre and rim pictures of a wheel of radius r in a car's look: (tyre, rim)."""
    tag = "%s%s%d" % (look["tyre"].title(), look["rim"].title(), round(r * 100))
    rim_col = hex_color(look["rim_color"])
    rim_line = darker(rim_col, 0.55)
    tyre_name, rim_name = "Tyre" + tag, "Rim" + tag + look["rim_color"].lstrip("#")
    if tyre_name not in assets:
        if look["tyre"] in ("tread", "lugs", "deep"):
            # A tyre with lugs: notches around its edge, drawn by the game.
            n = {"tread": 14, "lugs": 10, "deep": 12}[look["tyre"]]
            depth = {"tread": 0.05, "lugs": 0.09, "deep": 0.08}[look["tyre"]] * r / 0.4
            assets[tyre_name] = {"kind": "sprite", "recipe": "tyre", "radius": r, "lugs": n,
                                 "depth": rnd(depth, 4)}
            recipe_bounds[tyre_name] = (-r, -r, r, r)
        else:
            sprite(tyre_name, "circle", [2 * r, 2 * r], hex_color(RUBBER), outline=hex_color("#111114"),
                   outlineWidth=0.05)
    if rim_name not in assets:
        share = {"low": 0.74, "road": 0.6, "tread": 0.55, "lugs": 0.58, "deep": 0.6}[look["tyre"]]
        rr = rnd(r * share, 4)
        assets[rim_name] = {"kind": "sprite", "recipe": "rim", "style": look["rim"], "radius": rr,
                            "color": rim_col[:3]}
        recipe_bounds[rim_name] = (-rr, -rr, rr, rr)
    return tyre_name, rim_name


def car_template(index, spec):
    (name, col, length, height, cabin_h, roof_len, cabin_dx, r_back, r_front, wheelbase,
     mass, top_speed, tractor, normal) = spec
    key = "Car%d" % index
    clearance = CLEARANCE
    r_max = max(r_back, r_front)
    body_y = GROUND_Y + r_max + clearance + height / 2
    # The body sits on its wheels: anchors in the body's own space.
    back_anchor = [-wheelbase / 2, -(height / 2 + clearance) - (r_max - r_back)]
    front_anchor = [wheelbase / 2, -(height / 2 + clearance) - (r_max - r_front)]

    half = length / 2
    top = height / 2
    roof_half = roof_len / 2
    roof_y = top + cabin_h if cabin_h > 0 else top
    extras, wheel_pictures = car_art(index, spec)

    colliders = [comp("BoxCollider2D", size=[rnd(length), rnd(height)], friction=0.4)]
    if cabin_h > 0:
        cabin_base_half = roof_half + cabin_h * 0.55
        colliders.append(comp("PolygonCollider2D", friction=0.4, points=[
            [rnd(cabin_dx - cabin_base_half), rnd(top - 0.01)], [rnd(cabin_dx + cabin_base_half), rnd(top - 0.01)],
            [rnd(cabin_dx + roof_half), rnd(roof_y)], [rnd(cabin_dx - roof_half), rnd(roof_y)]]))

    def joint(anchor, wheel):
        return comp("WheelJoint2D", connectedBody="Car/" + wheel, anchor=[rnd(anchor[0]), rnd(anchor[1])],
                    connectedAnchor=[0, 0], suspensionFrequency=SUSPENSION_HZ,
                    suspensionDampingRatio=SUSPENSION_DAMPING,
                    suspensionAngle=90, useMotor=False)

    # The seat sits on the middle of the roof; the lips stand inside its ends.
    lip_x = EGG_RADIUS + CRADLE_ROOM + LIP_WIDTH / 2
    assert lip_x + LIP_WIDTH / 2 <= roof_half + 0.005, name + ": the roof is too short for the cradle"
    lips = [obj("Cradle" + side, position=[rnd(cabin_dx + sign * lip_x), rnd(roof_y + LIP_HEIGHT / 2), 0],
                components=[comp("SpriteRenderer", sprite="CradleLip", sortingOrder=11),
                            comp("BoxCollider2D", size=[LIP_WIDTH, LIP_HEIGHT], friction=0.6)])
            for side, sign in (("Left", -1), ("Right", 1))]
    seat_y = roof_y + EGG_RADIUS + EGG_DROP
    seat = obj("EggSeat", position=[rnd(cabin_dx), rnd(seat_y), 0], components=[comp("EggSeat", egg="Egg")])
    body_children = lips + [seat, egg_spark(cabin_dx, roof_y, roof_len)] + [
        obj(part_name, position=[rnd(at[0]), rnd(at[1]), 0],
            components=[comp("SpriteRenderer", sprite=picture, sortingOrder=order)])
        for part_name, picture, at, order in extras] + [
        obj("Exhaust", position=[rnd(-half - 0.05), rnd(-top * 0.5), 0], components=[
            comp("ParticleSystem", rate=1.0, lifetime=[0.1, 1.0], looping=True, playOnAwake=True,
                 startSpeed=0.7, angle=170, spread=30, startSize=0.14, gravity=-0.04,
                 startColor=color(0.55, 0.55, 0.58, 0.55), sortingOrder=9)]),
    ]
    body = obj("Body", tag="Player", layer=CAR_LAYER, position=[0, rnd(body_y), 0], components=[
        comp("SpriteRenderer", sprite=key + "Body", sortingOrder=10),
        comp("Rigidbody2D", mass=mass, angularDrag=0.3),
        *colliders,
        joint(back_anchor, "WheelBack"),
        joint(front_anchor, "WheelFront"),
    ], children=body_children)

    def wheel(wname, anchor, r, pictures):
        tyre, rim = pictures
        return obj(wname, tag="Player", layer=CAR_LAYER,
                   position=[rnd(anchor[0]), rnd(body_y + anchor[1]), 0], components=[
                       comp("SpriteRenderer", sprite=tyre, sortingOrder=12),
                       comp("Rigidbody2D", mass=WHEEL_MASS, angularDrag=0.05),
                       comp("CircleCollider2D", radius=rnd(r), friction=1.0),
                   ], children=[obj("Hub", components=[
                       comp("SpriteRenderer", sprite=rim, sortingOrder=13)])])

    # Every car stands with its egg seat over the start point.
    root = obj("Car", position=[rnd(CAR_START_X - cabin_dx), 0, 0], components=[
        *car_drive(index, tractor, normal, r_back, r_front, top_speed),
        comp("SmockParty", m_ParticleSystem="Car/Body/Exhaust"),
    ], children=[body, wheel("WheelBack", back_anchor, r_back, wheel_pictures["back"]),
                 wheel("WheelFront", front_anchor, r_front, wheel_pictures["front"])])
    return key, root, body_y + seat_y


# The parts every car has, written once as templates of the scene that each car file places
# by instance: by object name in the car, the template's.
CAR_PARTS = {"WheelBack": "CarWheel", "WheelFront": "CarWheel", "CradleLeft": "CarCradleLip",
             "CradleRight": "CarCradleLip", "EggSpark": "CarEggSpark", "Exhaust": "CarExhaust"}


def car_part_templates(root):
    """The car parts' templates, made from the parts of car `root`; each instance says where
    its part stands."""
    templates = {}

    def visit(node):
        for child in node.get("children", []):
            template = CAR_PARTS.get(child["name"])
            if template and template not in templates:
                templates[template] = {k: v for k, v in child.items() if k != "position"}
            visit(child)
    visit(root)
    return templates


def car_file(root, parts):
    """Car tree `root` as its file writes it: its parts as instances of their templates."""
    node = dict(root)
    if "children" in node:
        node["children"] = [placed(CAR_PARTS[c["name"]], parts[CAR_PARTS[c["name"]]], c)
                            if c["name"] in CAR_PARTS else car_file(c, parts) for c in node["children"]]
    return node


def car_templates():
    """The scene's car templates, each naming its file, and the files' trees by name."""
    sprite("CradleLip", "roundedBox", [LIP_WIDTH, LIP_HEIGHT], hex_color("#5a5f6b"), radius=0.02)
    templates, files, seats = {}, {}, []
    for i, spec in enumerate(CARS):
        key, root, seat = car_template(i, spec)
        name = "%s/car%d.json" % (CAR_DIR, i)
        templates[key] = "@" + name
        files[name] = root
        seats.append(seat)
    return templates, files, seats


# ---- the course -------------------------------------------------------------------------------
# Heights are in world units; hills grow with the distance driven. The hills taper to
# nothing at both ends of a segment, so segments meet on the floor's gentle climb alone.
#
# The difficulty of the course rises steadily with the distance from the start: 0 at the
# start, 1 at HARD_METRES, and on more slowly after that. A short flat lets the egg settle;
# the first hills come within a few metres and already ask for care.
HARD_METRES = 400.0
START_FLAT = 6.0        # world units of flat ground ahead of the start
START_RISE = 16.0       # over which the first hills grow to their height
HILL_FIRST = 0.6        # amplitude of the first hills, world units
HILL_HARD = 1.9         # amplitude at HARD_METRES
BUMP_FIRST = 0.02       # amplitude of the short bumps at the start and at HARD_METRES
BUMP_HARD = 0.06


def difficulty_at(world_x):
    metres = max(0.0, (world_x - CAR_START_X) / 4.0)
    d = metres / HARD_METRES
    return d if d <= 1 else 1 + 0.5 * math.log(d)


def hill_height(world_x):
    d = difficulty_at(world_x)
    amplitude = HILL_FIRST + (HILL_HARD - HILL_FIRST) * d
    bumps = BUMP_FIRST + (BUMP_HARD - BUMP_FIRST) * d
    wave = (0.6 * math.sin(2 * math.pi * world_x / 38.0)
            + 0.3 * math.sin(2 * math.pi * world_x / 17.0 + 1.3)
            + 0.1 * math.sin(2 * math.pi * world_x / 7.5 + 0.4))
    bump = math.sin(2 * math.pi * world_x / 3.1 + 0.7) * math.sin(2 * math.pi * world_x / 23.0)
    calm = smoothstep((world_x - (CAR_START_X + START_FLAT)) / START_RISE)
    return calm * (amplitude * wave + bumps * bump)


def smoothstep(t):
    t = max(0.0, min(1.0, t))
    return t * t * (3 - 2 * t)


def segment_points(index):
    """Local points of floor segment `index` (x in the parent's scaled space)."""
    points = []
    steps = round(SEGMENT_SPACING / POINT_STEP)
    length_world = SEGMENT_SPACING * FLOOR_SCALE_X
    for i in range(steps + 1):
        u = i * POINT_STEP
        along = u * FLOOR_SCALE_X                     # world units from the segment start
        world_x = FLOOR_X + index * length_world + along
        # A taper at both ends of every segment.
        taper = smoothstep(along / 30.0) * smoothstep((length_world - along) / 30.0)
        climb = FLOOR_BASE + RECYCLE_RISE * u / SEGMENT_SPACING
        points.append([u, rnd(hill_height(world_x) * taper + climb, 2)])
    assert abs(points[-1][0] - SEGMENT_SPACING) < 1e-6
    return points


def ground_at(points, local_x):
    i = max(0, min(len(points) - 2, int(local_x / POINT_STEP)))
    (x0, y0), (x1, y1) = points[i], points[i + 1]
    t = (local_x - x0) / (x1 - x0)
    return y0 + (y1 - y0) * t


# Low enough for every car's wheels to climb with some torque; the egg still hates them.
OBSTACLE_FIRST = 28.0       # world units from the start to the first obstacle
OBSTACLE_GAP_FIRST = 40.0   # mean gap between obstacles at the start, world units
OBSTACLE_CLOSING = 1.0      # the gap at HARD_METRES is the first gap / (1 + this)
OBSTACLE_GAP_LEAST = 14.0
OBSTACLE_FIRST_SIZE = 0.3   # the first obstacles are this share of their full size
# The difficulty at which each kind after the rocks joins: crates, cones, logs, barrels.
OBSTACLE_KINDS_FROM = [0.25, 0.35, 0.45, 0.55]
OBSTACLES = [
    # sprite, collider, size
    ("Rock", "polygon", [0.7, 0.2]),
    ("Crate", "box", [0.3, 0.22]),
    ("Cone", "polygon", [0.3, 0.24]),
    ("Log", "circle", [0.26, 0.26]),
    ("Barrel", "box", [0.24, 0.27]),
]
ROCK_POINTS = [[-0.35, -0.1], [0.35, -0.1], [0.22, 0.04], [0.06, 0.1], [-0.14, 0.08], [-0.28, 0.0]]
CONE_POINTS = [[-0.15, -0.12], [0.15, -0.12], [0.15, -0.09], [0.11, -0.09], [0.025, 0.12],
               [-0.025, 0.12], [-0.11, -0.09], [-0.15, -0.09]]
OBSTACLE_POINTS = {"Rock": ROCK_POINTS, "Cone": CONE_POINTS}
INK_LINE = "#2b2118"


def course_assets():
    # Each obstacle a clear shape with a dark outline and a detail or two that says what it
    # is, so a player reads it at a glance.
    sprite("Rock", "polygon", [0.7, 0.2], hex_color("#8d8a86"), outline=hex_color("#45423e"),
           points=ROCK_POINTS, outlineWidth=0.025,
           gradient=vertical(hex_color("#6f6b66"), hex_color("#b3afa8")),
           layers=[poly([[-0.12, 0.06], [0.05, 0.085], [0.16, 0.03], [0.02, 0.035]], hex_color("#d2cec7")),
                   poly([[0.1, -0.06], [0.24, -0.07], [0.18, -0.02]], hex_color("#5d5954"))])
    plank = hex_color("#9a6530")
    sprite("Crate", "box", [0.3, 0.22], hex_color("#d39a55"), outline=hex_color(INK_LINE), outlineWidth=0.025,
           layers=[part("box", (0, 0.075), [0.27, 0.025], plank), part("box", (0, -0.075), [0.27, 0.025], plank),
                   poly([[-0.12, -0.065], [-0.08, -0.065], [0.12, 0.065], [0.08, 0.065]], plank)])
    sprite("Cone", "polygon", [0.3, 0.24], hex_color("#ff7a1a"), outline=hex_color("#7a2e00"),
           points=CONE_POINTS, outlineWidth=0.02,
           layers=[poly([[-0.078, -0.02], [0.078, -0.02], [0.058, 0.03], [-0.058, 0.03]], hex_color("#ffffff")),
                   poly([[-0.045, 0.06], [0.045, 0.06], [0.032, 0.09], [-0.032, 0.09]], hex_color("#ffffff"))])
    sprite("Log", "circle", [0.26, 0.26], hex_color("#7a4a24"), outline=hex_color(INK_LINE), outlineWidth=0.025,
           layers=[part("circle", (0, 0), [0.19, 0.19], "#e3b77a", outline="#b07a3e", width=0.012),
                   part("circle", (0.005, -0.005), [0.11, 0.11], "#d9a866", outline="#b07a3e", width=0.01),
                   part("circle", (0.01, -0.01), [0.035, 0.035], "#b07a3e"),
                   poly([[0.02, 0.0], [0.09, 0.03], [0.08, 0.045]], hex_color("#8a5a2a"))])
    sprite("Barrel", "roundedBox", [0.24, 0.27], hex_color("#2f7fd8"), outline=hex_color("#102a4a"),
           outlineWidth=0.02, radius=0.04,
           gradient={"from": hex_color("#1f5fa8"), "to": hex_color("#5aa0ee"), "direction": "horizontal"},
           layers=[part("box", (0, 0.065), [0.22, 0.022], "#102a4a"), part("box", (0, -0.065), [0.22, 0.022], "#102a4a"),
                   part("roundedBox", (-0.05, 0.0), [0.03, 0.08], "#8fc4ff", radius=0.012)])
    sprite("Bedrock", "box", [4, 4], hex_color("#ffffff"))
    sprite("CoinGold", "circle", [0.42, 0.42], hex_color("#ffcc22"), outline=hex_color("#b8860b"),
           outlineWidth=0.05)
    sprite("CoinSilver", "circle", [0.46, 0.46], hex_color("#e3e7ee"), outline=hex_color("#8a93a3"),
           outlineWidth=0.05)
    sprite("CoinGem", "polygon", [0.5, 0.5], hex_color("#39d0ff"), outline=hex_color("#1680a8"),
           points=[[0, -0.25], [0.25, 0], [0, 0.25], [-0.25, 0]])
    sprite("Post", "box", [0.12, 6], hex_color("#6b4b2b"), outline=hex_color("#3f2b16"))


# Children of a floor segment undo the parent's x scale so that their shapes stay round.
UNSCALE = [1 / FLOOR_SCALE_X, 1, 1]


def course_templates():
    """A coin and each obstacle, written once; the floor places them by instance."""
    templates = {}
    for art, shape, size in OBSTACLES:
        if shape == "polygon":
            col = comp("PolygonCollider2D", friction=0.7, points=OBSTACLE_POINTS[art])
        elif shape == "box":
            col = comp("BoxCollider2D", size=size, friction=0.7)
        else:
            col = comp("CircleCollider2D", radius=size[0] / 2, friction=0.7)
        templates[art] = obj(art, tag="obs", scale=UNSCALE,
                             components=[comp("SpriteRenderer", sprite=art, sortingOrder=6), col])
    templates["Coin"] = obj("Coin", scale=UNSCALE, components=[
        comp("SpriteRenderer", sprite="CoinGold", sortingOrder=7),
        comp("CircleCollider2D", radius=0.24, isTrigger=True),
        comp("CoinCollect", CoinsImg=["CoinGold", "CoinSilver", "CoinGem"], CoinsPrice=[1, 5, 10]),
    ])
    return templates


def instance(template, name, at, y):
    return {"instance": template, "name": name, "position": [rnd(at, 4), rnd(y, 4)]}


def table(name, columns, rows, **keys):
    """Instances written one row each: the row gives the keys `columns` names."""
    return dict({"name": name} if name else {}, **keys, columns=columns, rows=rows)


def obstacle(kind, at, ground_y, grow):
    """The row of an obstacle of kind `kind` drawn `grow` times its size: template, position
    and, when it is not full size, scale."""
    art, shape, size = OBSTACLES[kind]
    row = [art, [rnd(at, 4), rnd(ground_y + grow * size[1] / 2 - 0.04, 4)]]
    if grow != 1:
        row.append([rnd(grow / FLOOR_SCALE_X, 5), rnd(grow, 5)])
    return row


def obstacle_tables(rows):
    """The segment's obstacles, Obstacle0, Obstacle1, ... in tables: a run of the small first
    ones with their scales, then the full-size ones."""
    tables = []
    for n, row in enumerate(rows):
        if not tables or len(tables[-1]["rows"][-1]) != len(row):
            columns = ["instance", "position", "scale"][:len(row)]
            tables.append(table("Obstacle{}", columns, [], **({"first": n} if n else {})))
        tables[-1]["rows"].append(row)
    return tables


def coin_row(positions):
    """The segment's coins, Coin0, Coin1, ... at their places."""
    return {"instance": "Coin", "name": "Coin{}",
            "positions": [[rnd(x, 4), rnd(y, 4)] for x, y in positions]}


def floor_segment(index, rng):
    points = segment_points(index)
    obstacles, coins = [], []
    length_world = SEGMENT_SPACING * FLOOR_SCALE_X
    # Obstacles: the first one soon after the start, closer together further on.
    start_world = FLOOR_X + index * length_world
    along = CAR_START_X + OBSTACLE_FIRST - start_world if index == 0 else 20.0
    while along < length_world - 40:
        u = along / FLOOR_SCALE_X
        d = difficulty_at(start_world + along)
        grow = OBSTACLE_FIRST_SIZE + (1 - OBSTACLE_FIRST_SIZE) * min(1.0, d)
        # Rocks, which the wheels roll up, come first; crates, cones, logs and barrels join
        # further on.
        kinds = 1 + sum(1 for share in OBSTACLE_KINDS_FROM if d >= share)
        obstacles.append(obstacle(rng.randrange(kinds), rnd(u, 2), ground_at(points, u), rnd(grow)))
        gap = OBSTACLE_GAP_FIRST / (1 + OBSTACLE_CLOSING * d)
        along += rng.uniform(0.7, 1.3) * max(OBSTACLE_GAP_LEAST, gap) / DENSITY
    # Coins: little rows over the ground, some high over hill tops to tempt a jump.
    along = 60.0 if index == 0 else 12.0  # no coins under the car at the start
    while along < length_world - 20:
        for k in range(3):
            u = (along + k * 0.9) / FLOOR_SCALE_X
            # The first rows hang low, where the car picks them up on its way.
            hover = 0.9 if len(coins) < 9 or rng.random() < 0.8 else 2.2
            coins.append((rnd(u, 2), rnd(ground_at(points, u) + hover, 3)))
        along += rng.uniform(30, 50) / DENSITY
    obstacles_at = [row[1][0] for row in obstacles]
    children = obstacle_tables(obstacles)
    children.append(coin_row(coins))
    children += segment_props(index, points, obstacles_at)
    children += segment_roadside(index, points, obstacles_at, random.Random(2000 + index))
    seg_name = "FloreLine%d" % index
    # The floor's box image: a band of bedrock under the hills, tinted per theme.
    children.append(obj("Box", position=[SEGMENT_SPACING / 2, -9, 0],
                        scale=[SEGMENT_SPACING * FLOOR_SCALE_X / 4 / FLOOR_SCALE_X, 3, 1],
                        components=[comp("SpriteRenderer", sprite="Bedrock", sortingOrder=4)]))
    # The hill profile, drawn by the shape and touched through the edge collider.
    path = "FloorPath%d" % index
    assert all(abs(x - i * POINT_STEP) < 1e-9 for i, (x, _) in enumerate(points))
    # The heights are whole hundredths: written as the rises from one to the next, which
    # the game adds up to the same heights to the last bit.
    hundredths = [round(y * 100) for _, y in points]
    assert all(k / 100 == y for k, (_, y) in zip(hundredths, points)), seg_name
    rises = [hundredths[0]] + [b - a for a, b in zip(hundredths, hundredths[1:])]
    assets[path] = {"kind": "path", "step": POINT_STEP, "rises": rises, "per": 100}
    # One static body per segment carries the floor, its obstacles and its coins.
    return obj(seg_name, tag="obs", position=[index * SEGMENT_SPACING, segment_y(index), 0], components=[
        comp("Rigidbody2D", bodyType="Static"),
        comp("SpriteShape", points=path, closed=False, smooth=False, fill="FloorFill0",
             edge="FloorLip", edgeHeight=0.32, sortingOrder=5),
        comp("EdgeCollider2D", points=path, oneSided=True, friction=0.9),
        comp("ColorChangerFlore", spriteShapeController="Course/Floor/%s" % seg_name,
             boxImage="Course/Floor/%s/Box" % seg_name),
        comp("CoinsList", FloreLineParts_1_Coins=["./Coin*"]),
        comp("CraneSwing"),  # swings the segment's cranes
    ], children=children)


def course():
    rng = random.Random(1068)
    segments = [floor_segment(i, rng) for i in range(SEGMENTS)]
    floor = obj("Floor", position=[FLOOR_X, 0, 0], scale=[FLOOR_SCALE_X, 1, 1], children=segments)
    border = obj("Border", tag="bord", components=[
        comp("Rigidbody2D", bodyType="Static"),
        # The back wall behind the start and a floor far below the hills.
        comp("EdgeCollider2D", points=[[FLOOR_X + 5, -60], [FLOOR_X + 5, 60]]),
    ], children=[
        obj("Deep", tag="bord", components=[
            comp("EdgeCollider2D", points=[[FLOOR_X, -60], [FLOOR_X + 4 * SEGMENT_SPACING, -60]])]),
        obj("BackPost", position=[FLOOR_X + 5, 2, 0], components=[
            comp("SpriteRenderer", sprite="Post", sortingOrder=4)]),
    ])
    return obj("Course", children=[floor, border, screen_edge_stopper()])


# ---- track props --------------------------------------------------------------------------------
# Stations, cranes and the stop bumps at the stations stand along every floor segment, so
# a recycled segment brings its props along. Stations and cranes stand behind the road
# (drawn before the floor, which hides their feet on a slope); the bumps lie on it.
PROP_ORDER = 2                # sorting order of the scenery props, behind the floor's 5
PROP_SPACING = 140.0          # world units between props along a segment
FIRST_PROPS = [("fuel", 13.0), ("crane", 15.8), ("parked", 34.0)]  # world x, near the start
PROP_CYCLE = ["fuel", "crane", "parked", "crane"]

# The station tint of each theme (entry n for "LiveBack" n): the stations are drawn in
# light greys and take their colour from it.
STATION_TINTS = ["#ffe7a8", "#ffc4a0", "#8ea6de", "#e4f1ff", "#ffdca0", "#cde8bf",
                 "#dfe5ee", "#fff0cf", "#ffcd98", "#ffbf9a", "#c59be6", "#c9cdda"]


def prop_assets():
    light = hex_color("#f4f6f8")
    line = hex_color("#59606c")
    shade = vertical(hex_color("#c8ccd3"), light)
    # Fuel station: the kiosk, a canopy on a post, the pump, a lamp strip under the canopy.
    sprite("StationHouse", "polygon", [4, 3.65], light, outline=line, gradient=shade, outlineWidth=0.05,
           points=[[-1.9, -1.0], [-0.5, -1.0], [-0.5, 2.3], [1.55, 2.3], [1.55, -1.0], [1.75, -1.0],
                   [1.75, 2.3], [2.0, 2.3], [2.0, 2.65], [-2.0, 2.65], [-2.0, 2.3], [-1.9, 2.3]])
    sprite("StationPump", "roundedBox", [0.42, 1.05], hex_color("#e8413c"), outline=hex_color("#7a1d1a"),
           radius=0.08, gradient=vertical(hex_color("#b9302c"), hex_color("#f0605a")))
    sprite("StationPumpScreen", "box", [0.26, 0.2], hex_color("#bfe6ff"), outline=hex_color("#7a1d1a"),
           outlineWidth=0.02)
    sprite("StationLamp", "roundedBox", [3.2, 0.1], hex_color("#fffbe6"), radius=0.04)
    sprite("StationWindow", "box", [0.9, 0.6], hex_color("#bfe6ff"), outline=line, outlineWidth=0.04)
    # Parked-car station: a car on a plinth, with a sign.
    sprite("StationCar", "polygon", [2.2, 1.2], light, outline=line, gradient=shade, outlineWidth=0.05,
           points=parked_car_outline())
    sprite("StationPlinth", "roundedBox", [2.8, 0.3], hex_color("#9aa0aa"), outline=hex_color("#5b6068"),
           radius=0.06)
    sprite("StationSignPost", "box", [0.08, 1.6], hex_color("#6b6f78"))
    sprite("StationSign", "roundedBox", [0.7, 0.5], hex_color("#2f7fd8"), outline=hex_color("#18406e"),
           radius=0.08)
    # Crane: a mast on a base, a jib with its peak, the counterweight, a trolley and the cab.
    yellow, dark = hex_color("#f2b705"), hex_color("#7a5a00")
    sprite("CraneBase", "box", [1.3, 0.7], hex_color("#9aa0aa"), outline=hex_color("#5b6068"))
    sprite("CraneMast", "box", [0.34, 6.0], yellow, outline=dark, outlineWidth=0.05,
           gradient={"from": hex_color("#d69f00"), "to": yellow, "direction": "horizontal"})
    sprite("CraneLattice", "polygon", [0.3, 4.4], dark, points=lattice_outline(8, 0.55, 0.15, 0.07))
    sprite("CraneJib", "polygon", [5.6, 0.9], yellow, outline=dark, outlineWidth=0.04,
           points=[[-1.6, -0.1], [4.0, -0.1], [4.0, 0.1], [0.22, 0.1], [0.0, 0.8], [-0.22, 0.1],
                   [-1.6, 0.1]])
    sprite("CraneWeight", "box", [0.5, 0.5], hex_color("#8d8a86"), outline=hex_color("#55524e"))
    sprite("CraneTrolley", "box", [0.3, 0.16], hex_color("#3a3d44"))
    sprite("CraneCab", "roundedBox", [0.62, 0.52], yellow, outline=dark, radius=0.06)
    sprite("CraneCabWindow", "box", [0.3, 0.22], hex_color("#bfe6ff"), outline=dark, outlineWidth=0.03)
    # The stop bump on the road at a fuel station.
    sprite("StopBump", "polygon", [0.9, 0.08], hex_color("#ffd21f"), outline=hex_color("#2b2b2e"),
           points=STOP_BUMP, outlineWidth=0.025)
    sprite("SparkDot", "circle", [0.1, 0.1], hex_color("#ffe27a"))


STOP_BUMP = [[-0.45, 0.0], [0.45, 0.0], [0.32, 0.06], [0.12, 0.08], [-0.12, 0.08], [-0.32, 0.06]]


def lattice_outline(steps, rise, half_width, thickness):
    """The mast's bracing: one zigzag band from the bottom up, `steps` strokes of `rise`."""
    upper = [[half_width * (-1 if k % 2 == 0 else 1), rise * k] for k in range(steps + 1)]
    lower = [[x, y - thickness] for x, y in reversed(upper)]
    return [[rnd(x), rnd(y)] for x, y in upper + lower]


def parked_car_outline():
    """A car's side, its wheels part of the outline (the station draws it in one sprite)."""
    pts = [[-1.1, 0.32]]
    for cx in (-0.68, 0.68):
        for k in range(9):  # the lower half of a wheel, left to right
            a = math.pi + math.pi * k / 8
            pts.append([cx + 0.3 * math.cos(a), 0.3 + 0.3 * math.sin(a)])
    pts += [[1.1, 0.32], [1.1, 0.75], [0.5, 0.8], [0.28, 1.18], [-0.42, 1.18], [-0.6, 0.8], [-1.1, 0.75]]
    return [[rnd(x), rnd(y)] for x, y in pts]


def station_tints():
    return [hex_color(h) for h in STATION_TINTS]


def unscaled(name, at, y, children=(), components=()):
    """A child of a floor segment with the segment's x scale undone."""
    return obj(name, position=[at, y, 0], scale=[1 / FLOOR_SCALE_X, 1, 1], components=list(components),
               children=children)


def art(name, picture, position, order=PROP_ORDER, **kwargs):
    return obj(name, position=position, components=[comp("SpriteRenderer", sprite=picture, sortingOrder=order)],
               **kwargs)


def fuel_station(name, at, y):
    station = unscaled(name, at, y, components=[comp("CarStation", StColor=station_tints(), isCar=False)],
                       children=[
                           art("House", "StationHouse", [0, 0, 0]),            # child 0: tinted
                           obj("Pump", position=[0.55, 0.52, 0], components=[  # child 1
                               comp("SpriteRenderer", sprite="StationPump", sortingOrder=PROP_ORDER + 1)],
                               children=[art("Screen", "StationPumpScreen", [0, 0.25, 0], PROP_ORDER + 2)]),
                           art("Lamp", "StationLamp", [0, 2.25, 0], PROP_ORDER + 1),  # child 2: tinted
                           art("Window", "StationWindow", [-1.2, 1.1, 0], PROP_ORDER + 1),
                       ])
    # The stop bump on the road in front of the pump.
    bump = unscaled(name + "Bump", at + 0.55 / FLOOR_SCALE_X, y, components=[
        comp("SpriteRenderer", sprite="StopBump", sortingOrder=6),
        comp("PolygonCollider2D", points=STOP_BUMP, friction=0.8),
        comp("CarStoper"),
    ])
    return [station, bump]


def parked_car_station(name, at, y):
    return [unscaled(name, at, y, components=[comp("CarStation", StColor=station_tints(), isCar=True)],
                     children=[
                         art("Car", "StationCar", [0, 0.3, 0], PROP_ORDER + 1),  # child 0: the car
                         art("Plinth", "StationPlinth", [0, 0.15, 0]),
                         art("SignPost", "StationSignPost", [1.7, 0.8, 0]),
                         art("Sign", "StationSign", [1.7, 1.6, 0], PROP_ORDER + 1),
                     ])]


def crane(name, at, y):
    top = 5.2
    return [unscaled(name, at, y, children=[
        art("Base", "CraneBase", [0, 0.05, 0], PROP_ORDER + 1),
        obj("Mast", position=[0, top - 3.0, 0], components=[
            comp("SpriteRenderer", sprite="CraneMast", sortingOrder=PROP_ORDER)]),
        art("Lattice", "CraneLattice", [0, 0.5, 0], PROP_ORDER + 1),
        obj("Jib", position=[0, top, 0], components=[
            comp("SpriteRenderer", sprite="CraneJib", sortingOrder=PROP_ORDER + 1), comp("CrainRot")],
            children=[art("Weight", "CraneWeight", [-1.3, -0.2, 0], PROP_ORDER + 2),
                      art("Trolley", "CraneTrolley", [2.9, -0.16, 0], PROP_ORDER + 2)]),
        # The cab sits on the mast's top and turns with the jib.
        obj("Cab", position=[0.1, top - 0.3, 0], components=[
            comp("SpriteRenderer", sprite="CraneCab", sortingOrder=PROP_ORDER + 3),
            comp("MyRotetion", roteter=name + "/Jib")],
            children=[art("Window", "CraneCabWindow", [0.08, 0.04, 0], PROP_ORDER + 4)]),
    ])]


# Each kind of prop is a template (the station's stop bump one of its own); the floor places
# them by instance.
PROP_MAKERS = {"fuel": ("FuelStation", fuel_station), "crane": ("Crane", crane),
               "parked": ("ParkedCarStation", parked_car_station)}


def prop_templates():
    templates = {}
    for template, maker in PROP_MAKERS.values():
        for o in maker(template, 0.0, 0.0):
            templates[o["name"]] = o
    return templates


# ---- roadside details ---------------------------------------------------------------------------
# Small things beside the road, behind it like the props: what stands there changes with the
# distance (reflector posts near the start, then fences, then stumps and boulders), a
# milestone every 25 m whose cap turns from white to red over the first 300 m, and a warning
# sign a few metres before every obstacle, so a player sees each one coming.
ROADSIDE_ORDER = 3            # behind the floor's 5, in front of the props' 2
VERGE = 0.14                  # a detail's foot stands this far above the ground line, at the
                              # top of the floor's edge band, which hides the very bottom of it
WARNING_AHEAD = 8.0           # world units between a warning sign and its obstacle
OBSTACLE_CLEAR = 4.0          # world units either side of an obstacle kept free of details
MILESTONE_METRES = 25
MILESTONE_CAPS = ["#ffffff", "#ffd21f", "#ff8c1a", "#e8332a"]  # per 100 m, then red on
# Which details stand beside the road from which distance (metres), and their spacing
# (world units between two, before a random share of it).
ROADSIDE_BANDS = [
    (0, ["Delineator", "Pebbles"], 9.0),
    (120, ["Fence", "Pebbles", "Delineator"], 10.0),
    (250, ["Fence", "Stump", "Pebbles"], 11.0),
    (400, ["Boulder", "Stump", "Pebbles", "Fence"], 12.0),
]
ROADSIDE_FAR_SPACING = 24.0   # further than a segment: sparser, for the rare long run


def roadside_assets():
    line = hex_color("#2b2118")
    sprite("Delineator", "box", [0.07, 0.5], hex_color("#f4f6f8"), outline=hex_color("#3a3d44"),
           outlineWidth=0.015, layers=[part("box", (0, 0.17), [0.05, 0.09], "#e8332a"),
                                       part("box", (0, 0.07), [0.06, 0.035], "#2b2b2e")])
    sprite("Pebbles", "box", [0.6, 0.16], color(0, 0, 0, 0), layers=[
        poly([[-0.29, -0.08], [-0.07, -0.08], [-0.1, 0.03], [-0.2, 0.06], [-0.28, 0.0]],
             hex_color("#9a968f"), outline="#55524e", width=0.015),
        poly([[-0.05, -0.08], [0.12, -0.08], [0.1, 0.0], [0.0, 0.03]], hex_color("#b3afa8"), outline="#55524e",
             width=0.015),
        poly([[0.14, -0.08], [0.29, -0.08], [0.25, -0.01], [0.18, -0.01]], hex_color("#8d8a86"),
             outline="#55524e", width=0.015)])
    wood, dark_wood = "#a8743e", "#5e3a1a"
    sprite("Fence", "box", [1.6, 0.5], color(0, 0, 0, 0), layers=[
        part("box", (0, 0.1), [1.6, 0.06], wood, outline=dark_wood, width=0.012),
        part("box", (0, -0.08), [1.6, 0.06], wood, outline=dark_wood, width=0.012)] + [
        part("box", (x, 0), [0.08, 0.5], wood, outline=dark_wood, width=0.015) for x in (-0.72, 0, 0.72)])
    sprite("Stump", "box", [0.3, 0.24], hex_color("#7a4a24"), outline=line, outlineWidth=0.02,
           layers=[part("circle", (0, 0.1), [0.28, 0.07], "#e3b77a", outline="#7a4a24", width=0.012),
                   part("box", (-0.05, -0.02), [0.02, 0.12], "#5e3a1a")])
    sprite("Boulder", "polygon", [0.9, 0.55], hex_color("#8d8a86"), outline=hex_color("#45423e"),
           outlineWidth=0.025, gradient=vertical(hex_color("#6f6b66"), hex_color("#aaa59e")),
           points=[[-0.45, -0.27], [0.45, -0.27], [0.38, 0.02], [0.16, 0.25], [-0.12, 0.28], [-0.34, 0.1]],
           layers=[poly([[-0.2, 0.16], [0.06, 0.2], [0.16, 0.1], [-0.06, 0.08]], hex_color("#c9c5be"))])
    for k, cap in enumerate(MILESTONE_CAPS):
        sprite("Milestone%d" % k, "roundedBox", [0.22, 0.34], hex_color("#e9e6df"), outline=hex_color("#55524e"),
               outlineWidth=0.02, radius=0.05, layers=[
                   part("roundedBox", (0, 0.12), [0.22, 0.1], cap, outline="#55524e", width=0.02, radius=0.04),
                   part("box", (0, -0.02), [0.1, 0.03], "#55524e")])
    sprite("Warning", "box", [0.42, 0.9], color(0, 0, 0, 0), layers=[
        part("box", (0, -0.22), [0.05, 0.46], "#6b6f78", outline="#3a3d44", width=0.012),
        poly([[0, 0.0], [0.2, 0.22], [0, 0.44], [-0.2, 0.22]], hex_color("#ffd21f"), outline="#2b2b2e", width=0.025),
        part("roundedBox", (0, 0.26), [0.045, 0.15], "#2b2b2e", radius=0.015),
        part("circle", (0, 0.13), [0.05, 0.05], "#2b2b2e")])


ROADSIDE_KINDS = ["Delineator", "Pebbles", "Fence", "Stump", "Boulder", "Warning"] + [
    "Milestone%d" % k for k in range(len(MILESTONE_CAPS))]


def roadside_templates():
    """Each detail a template of one picture; the floor places them in rows."""
    return {kind: obj(kind, scale=UNSCALE, components=[
        comp("SpriteRenderer", sprite=kind, sortingOrder=ROADSIDE_ORDER)]) for kind in ROADSIDE_KINDS}


def detail_height(kind):
    return assets[kind]["size"][1] if "size" in assets[kind] else 0.55


def segment_roadside(index, points, obstacles_u, rng):
    """The roadside details of floor segment `index`: rows of instances by kind."""
    length_world = SEGMENT_SPACING * FLOOR_SCALE_X
    start_x = FLOOR_X + index * length_world
    rows = {}

    def place(kind, along):
        u = along / FLOOR_SCALE_X
        y = ground_at(points, u) + VERGE + detail_height(kind) / 2
        rows.setdefault(kind, []).append((rnd(u, 2), rnd(y, 3)))

    metres_at = lambda along: (start_x + along - CAR_START_X) / 4.0  # noqa: E731
    # No detail stands beside an obstacle (a pebble there could pass for it), on a warning
    # sign or on a milestone.
    busy = [(o * FLOOR_SCALE_X, OBSTACLE_CLEAR) for o in obstacles_u]
    for o in obstacles_u:
        if o * FLOOR_SCALE_X > WARNING_AHEAD:
            busy.append((o * FLOOR_SCALE_X - WARNING_AHEAD, 1.2))
            place("Warning", busy[-1][0])
    m = math.ceil(max(1.0, metres_at(0)) / MILESTONE_METRES) * MILESTONE_METRES
    while m * 4.0 + CAR_START_X - start_x < length_world - 5:
        busy.append((m * 4.0 + CAR_START_X - start_x, 1.2))
        place("Milestone%d" % min(len(MILESTONE_CAPS) - 1, m // 100), busy[-1][0])
        m += MILESTONE_METRES
    along = max(0.0, CAR_START_X + 2.0 - start_x)
    while along < length_world - 10:
        m = metres_at(along)
        if index == 0:
            kinds, spacing = [b for b in ROADSIDE_BANDS if m >= b[0]][-1][1:]
        else:
            kinds, spacing = ROADSIDE_BANDS[-1][1], ROADSIDE_FAR_SPACING
        if not any(abs(along - at) < room for at, room in busy):
            place(kinds[rng.randrange(len(kinds))], along)
        along += spacing * rng.uniform(0.6, 1.4)
    return [{"instance": kind, "name": kind + "{}", "positions": [[x, y] for x, y in sorted(spots)]}
            for kind, spots in sorted(rows.items())]


def segment_props(index, points, obstacles_u):
    """The props of floor segment `index`; a stop bump never lies on an obstacle."""
    length_world = SEGMENT_SPACING * FLOOR_SCALE_X
    start_x = FLOOR_X + index * length_world
    places = [(kind, x - start_x) for kind, x in FIRST_PROPS] if index == 0 else []
    along = (places[-1][1] if places else 0.0) + PROP_SPACING
    k = 0
    while along < length_world - 40:
        places.append((PROP_CYCLE[k % len(PROP_CYCLE)], along))
        along += PROP_SPACING
        k += 1
    rows = []
    for n, (kind, along) in enumerate(places):
        u = along / FLOOR_SCALE_X
        if kind == "fuel" and any(abs(o - u) * FLOOR_SCALE_X < 3.0 for o in obstacles_u):
            kind = "parked"
        template, maker = PROP_MAKERS[kind]
        name = "Prop%d" % n
        # The maker says where the prop and its parts stand; the templates say what they are.
        for o, piece in zip(maker(name, rnd(u, 2), rnd(ground_at(points, u) - 0.02, 3)),
                            maker(template, 0.0, 0.0)):
            rows.append([piece["name"], o["name"], o["position"][:2]])
    return [table(None, ["instance", "name", "position"], rows)]


def egg_spark(cabin_dx, roof_y, roof_len):
    """The spark area on a car's roof: the egg landing on it while driving gives a spark."""
    return obj("EggSpark", position=[rnd(cabin_dx), rnd(roof_y + 0.03), 0], components=[
        comp("BoxCollider2D", size=[rnd(max(roof_len, 0.7)), 0.14], isTrigger=True, density=0),
        comp("EggSpark"),
    ], children=[obj("Spark", active=False, components=[
        comp("ParticleSystem", emitting=True, rate=0, looping=False, playOnAwake=True, duration=0.3,
             bursts=[[0, 14]], lifetime=[0.15, 0.35], startSpeed=2.6, angle=90, spread=160,
             startSize=0.07, startColor=hex_color("#ffe27a"), gravity=0.5, sortingOrder=23)])])


def screen_edge_stopper():
    """The wall at the left edge of the start view; it also holds the camera when backing up."""
    return obj("ScreenEdgeStopper", components=[comp("Stoper")])


# ---- the screens ------------------------------------------------------------------------------
# Reference screen 1080 x 1920, portrait; y grows upwards from the bottom-left.
RUN = "GameManager#FollowCamera"
RECORDER = "GameManager#RunRecorder"
WHITE = hex_color("#ffffff")
INK = hex_color("#243042")


# What a rect has unless told: the anchors and pivot in the middle, no offset, 100 by 100.
UI_RECT_DEFAULTS = dict(anchorMin=[0.5, 0.5], anchorMax=[0.5, 0.5], pivot=[0.5, 0.5], anchoredPosition=[0, 0],
                        sizeDelta=[100, 100])


def without_rect_defaults(node):
    """Leaves out of every rect of the tree what it has unless told (once the layout is done)."""
    for c in node.get("components", []):
        if c["type"] == "UIRect":
            for key, value in UI_RECT_DEFAULTS.items():
                if c.get(key) == value:
                    del c[key]
    for child in node.get("children", []):
        without_rect_defaults(child)
    return node


def ui(name, anchor=(0.5, 0.5), size=(100, 100), pos=(0, 0), stretch=False, pivot=(0.5, 0.5),
       components=(), children=(), active=None):
    rect = comp("UIRect", anchorMin=[0, 0] if stretch else list(anchor),
                anchorMax=[1, 1] if stretch else list(anchor), pivot=list(pivot),
                anchoredPosition=list(pos), sizeDelta=[0, 0] if stretch else list(size))
    return obj(name, components=[rect, *components], children=children, active=active)


def label(name, text, anchor, pos, size, font=56, col=WHITE, align="MiddleCenter", pivot=(0.5, 0.5),
          extra=()):
    """A text label; `extra` components (a behaviour that writes the label) ride along."""
    return ui(name, anchor, size, pos, pivot=pivot, components=[
        comp("Text", text=text, fontSize=font, color=col, alignment=align, raycastTarget=False),
        *extra])


def call(operation, argument=None, target=RUN):
    c = {"target": target, "operation": operation}
    if argument is not None:
        c["argument"] = argument
    return c


def button(name, text, anchor, pos, size, operation=None, argument=None, art="ButtonGreen",
           children=(), down=None, up=None, font=54, active=None, target=RUN):
    b = comp("Button")
    if operation:
        b["onClick"] = [call(operation, argument, target)]
    if down:
        b["onDown"] = [call(down)]
    if up:
        b["onUp"] = [call(up)]
    kids = list(children)
    if text:
        kids.append(label("Label", text, (0.5, 0.5), (0, 0), (size[0] - 20, size[1] - 10), font))
    return ui(name, anchor, size, pos, components=[comp("Image", sprite=art), b], children=kids,
              active=active)


def ui_templates():
    """A label and a button with its label, as most of the screens' are: the screens place
    theirs by instance (as_instances)."""
    text = obj("Label", components=[comp("UIRect"), comp("Text", fontSize=54, color=WHITE, alignment="MiddleCenter",
                                                         raycastTarget=False)])
    return {"UIButton": obj("Button", components=[comp("UIRect"), comp("Image", sprite="ButtonGreen"), comp("Button")],
                            children=[text]),
            "UILabel": text}


def as_instances(node, templates):
    """The tree `node` with each object that has the objects and components of one of
    `templates` written as an instance of it, where that is shorter."""
    def size(o):
        return len(json.dumps(o, separators=SEPARATORS))
    if "instance" in node or "rows" in node:
        return node
    for name, template in templates.items():
        try:
            instance = placed(name, template, node)
        except Unlike:
            continue
        if size(instance) < size(node):
            return instance
    if "children" not in node:
        return node
    return dict(node, children=[as_instances(c, templates) for c in node["children"]])


def relative_target(target, holder):
    """A call's target "path#Type" as seen from the object at `holder` (its path as a list):
    "..#swipe" for its parent's, "../Bar" for a sibling's, where that is shorter."""
    path, hash_mark, kind = target.partition("#")
    parts = path.split("/")
    k = 0
    while k < min(len(parts), len(holder)) and parts[k] == holder[k]:
        k += 1
    up = len(holder) - k
    if k == 0 or up == 0:
        return target
    relative = "/".join([".."] * up + parts[k:]) + hash_mark + kind
    return relative if len(relative) < len(target) else target


def with_relative_calls(node, path=()):
    """The scene tree `node` with the targets of its calls written from the object that
    holds them (the screens' buttons call the panels around them)."""
    if "rows" in node:
        return node
    here = list(path) + [node["name"]]

    def rewrite(value, holder):
        if isinstance(value, list):
            return [rewrite(v, holder) for v in value]
        if not isinstance(value, dict):
            return value
        out = {k: rewrite(v, holder) for k, v in value.items()}
        if "operation" in out and isinstance(out.get("target"), str):
            out["target"] = relative_target(out["target"], holder)
        return out
    out = dict(node)
    if "components" in out:
        out["components"] = rewrite(out["components"], here)
    if "set" in out:
        out["set"] = rewrite(out["set"], here)
    if "override" in out:
        out["override"] = {p: rewrite(change, here + p.split("/")) for p, change in out["override"].items()}
    if "children" in out:
        out["children"] = [with_relative_calls(c, here) for c in out["children"]]
    return out


def panel(name, children, art="PanelDim", active=False):
    return ui(name, stretch=True, components=[comp("Image", sprite=art)], children=children,
              active=active)


def note_outline():
    """An eighth note: an oval head, a stem up from its right end, a flag."""
    cx, cy, rx, ry = -0.12, -0.27, 0.2, 0.14
    right, left = cx + rx, cx + rx - 0.08  # the stem's sides
    outline = [[right, cy], [right, 0.22], [0.34, 0.06], [0.3, 0.16], [right, 0.44], [left, 0.44]]
    start = math.acos((left - cx) / rx)  # where the stem's left side meets the top of the head
    steps = 14
    for i in range(steps + 1):
        a = start + (2 * math.pi - start) * i / steps
        outline.append([cx + rx * math.cos(a), cy + ry * math.sin(a)])
    return [[rnd(x), rnd(y)] for x, y in outline[:-1]]


SETTING_ICONS = {
    "Sound": [[-0.44, -0.16], [-0.16, -0.16], [0.16, -0.42], [0.16, 0.42], [-0.16, 0.16], [-0.44, 0.16]],
    "Music": note_outline(),
    # A phone with its buzz in teeth along both sides.
    "Vibrate": [[-0.2, -0.44], [0.2, -0.44], [0.2, -0.24], [0.34, -0.16], [0.2, -0.08], [0.34, 0.0],
                [0.2, 0.08], [0.34, 0.16], [0.2, 0.24], [0.2, 0.44], [-0.2, 0.44], [-0.2, 0.24],
                [-0.34, 0.16], [-0.2, 0.08], [-0.34, 0.0], [-0.2, -0.08], [-0.34, -0.16], [-0.2, -0.24]],
}


def slash(points, width=0.13):
    """A bar from the picture's top left corner to its bottom right, kept inside its box."""
    x0, x1 = min(p[0] for p in points), max(p[0] for p in points)
    y0, y1 = min(p[1] for p in points), max(p[1] for p in points)
    bar = [[x0, y1 - width], [x0 + width, y1], [x1, y0 + width], [x1 - width, y0]]
    return dict(shape="polygon", color=hex_color("#e5484d"), outline=INK, outlineWidth=0.04,
                points=[[rnd(x), rnd(y)] for x, y in bar])


def icon_size(name, height):
    """A rect of `height` pixels with the picture's own proportions (images stretch)."""
    xs = [p[0] for p in SETTING_ICONS[name]]
    ys = [p[1] for p in SETTING_ICONS[name]]
    return (round(height * (max(xs) - min(xs)) / (max(ys) - min(ys))), height)


def ui_assets():
    def rounded(name, w, h, top, bottom, line):
        sprite(name, "roundedBox", [w, h], top, outline=line, radius=0.18, outlineWidth=0.05,
               gradient=vertical(bottom, top))
    rounded("ButtonGreen", 4, 1.4, hex_color("#7ee06a"), hex_color("#3fae3a"), hex_color("#236b20"))
    rounded("ButtonBlue", 4, 1.4, hex_color("#6ec6ff"), hex_color("#2f8fdc"), hex_color("#1a5a8f"))
    rounded("ButtonOrange", 4, 1.4, hex_color("#ffbf5a"), hex_color("#f08a1c"), hex_color("#9a5410"))
    rounded("ButtonGrey", 4, 1.4, hex_color("#d9dde4"), hex_color("#a7aebb"), hex_color("#5d6471"))
    rounded("Board", 4, 3, hex_color("#fff8e8"), hex_color("#f1e3c4"), hex_color("#9c7a44"))
    sprite("PanelDim", "box", [4, 4], color(0.08, 0.1, 0.16, 0.55))
    sprite("PanelClear", "box", [4, 4], color(0, 0, 0, 0))
    sprite("DrivePad", "circle", [2, 2], color(1, 1, 1, 0.3), outline=color(1, 1, 1, 0.7), outlineWidth=0.06)
    sprite("DriveLeft", "polygon", [2, 2], color(1, 1, 1, 0.85), outline=INK,
           points=[[-0.8, 0], [0.5, -0.75], [0.5, 0.75]])
    sprite("DriveRight", "polygon", [2, 2], color(1, 1, 1, 0.85), outline=INK,
           points=[[0.8, 0], [-0.5, -0.75], [-0.5, 0.75]])
    sprite("PauseIcon", "roundedBox", [1, 1], hex_color("#ffffff"), outline=INK, radius=0.15)
    sprite("RetryPlain", "circle", [2, 2], hex_color("#7ee06a"), outline=hex_color("#236b20"),
           gradient=vertical(hex_color("#3fae3a"), hex_color("#7ee06a")))
    sprite("RetryAd", "circle", [2, 2], hex_color("#ffbf5a"), outline=hex_color("#9a5410"),
           gradient=vertical(hex_color("#f08a1c"), hex_color("#ffbf5a")))
    sprite("CoinIcon", "circle", [1, 1], hex_color("#ffcc22"), outline=hex_color("#b8860b"))
    # The settings pictures: a speaker, a note and a buzzing phone, in colour when on, and
    # grey with a red slash across when off, so the off state reads without the colours.
    for name, on in (("Sound", "#7ee06a"), ("Music", "#ffd24a"), ("Vibrate", "#ff8a5a")):
        points = SETTING_ICONS[name]
        sprite(name + "On", "polygon", [1, 1], hex_color(on), outline=INK, points=points,
               outlineWidth=0.05)
        sprite(name + "Off", "polygon", [1, 1], hex_color("#9aa1ad"), outline=INK, points=points,
               outlineWidth=0.05, layers=[slash(points)])
    sprite("LogoArt", "roundedBox", [6, 2], hex_color("#ffe08a"), outline=hex_color("#9c6b12"),
           radius=0.4, gradient=vertical(hex_color("#ffb938"), hex_color("#fff1b8")))
    assets["LogoMotion"] = {"kind": "animation", "states": [
        {"name": "Idle", "pose": {"scale": [1, 1, 1]}},
        {"name": "Away", "keys": [{"time": 0, "pose": {"scale": [1, 1, 1], "alpha": 1}},
                                  {"time": 1, "pose": {"scale": [0.6, 0.6, 1], "alpha": 0,
                                                       "active": False}}], "length": 0.4},
    ], "transitions": [{"from": "Idle", "to": "Away", "trigger": "play"}]}


def home_panel():
    return panel("HomePanel", art="PanelClear", children=[
        ui("Logo", (0.5, 0.8), (820, 300), components=[
            comp("Image", sprite="LogoArt"), comp("Animator", controller="LogoMotion")],
           children=[label("Title", "RIDGELINE", (0.5, 0.5), (0, 0), (780, 220), 110, INK)]),
        # The best distance and the balance side by side, clear of the egg on the car below.
        label("BestHome", "0M", (0.3, 0.675), (0, 0), (420, 90), 64),
        ui("CoinsHome", (0.68, 0.675), (360, 90), children=[
            ui("Icon", (0, 0.5), (70, 70), (40, 0), components=[comp("Image", sprite="CoinIcon",
                                                                       raycastTarget=False)]),
            label("Count", "0", (0.5, 0.5), (40, 0), (260, 90), 60, align="MiddleLeft")]),
        # PLAY stands on the ground clear of the car's wheels, the car in the middle above it.
        button("PlayButton", "PLAY", (0.5, 0.27), (0, 0), (540, 170), "PlayGame", font=86),
        label("Countdown", "00:30", (0.03, 0.97), (0, 0), (200, 70), 40, align="MiddleLeft",
              pivot=(0, 0.5), extra=[comp("MyTimer", timeText="Canvas/HomePanel/Countdown")]),
        button("StoreButton", "CARS", (0.3, 0.17), (0, 0), (380, 140), "OpenStore", art="ButtonBlue"),
        button("StageButton", "THEMES", (0.7, 0.17), (0, 0), (380, 140), "OpenStage",
               art="ButtonBlue"),
        button("SettingButton", "SETTINGS", (0.3, 0.08), (0, 0), (380, 120), "OpenSetting",
               art="ButtonGrey", font=46),
        button("PrivacyButton", "PRIVACY", (0.7, 0.08), (0, 0), (380, 120), "OpenPrivecy",
               art="ButtonGrey", font=46),
        unlock_board(),
    ])


def game_play_panel():
    return panel("GamePlayPanel", art="PanelClear", children=[
        ui("TopBar", stretch=True, children=[
            label("LiveScore", "0M", (0.5, 0.94), (0, 0), (600, 120), 96),
            # The best distance left-aligned right of the middle under the live score, its
            # caption right-aligned left of it: "BEST 91M".
            label("BestCaption", "BEST", (0.5, 0.89), (-112, 0), (200, 70), 40, align="MiddleRight"),
            label("BestInGame", "0M", (0.5, 0.89), (162, 0), (300, 70), 48, align="MiddleLeft"),
            ui("CoinsInGame", (0.15, 0.94), (300, 90), children=[
                ui("Icon", (0, 0.5), (64, 64), (36, 0), components=[
                    comp("Image", sprite="CoinIcon", raycastTarget=False)]),
                label("Count", "0", (0.5, 0.5), (40, 0), (220, 90), 56, align="MiddleLeft")]),
            button("PauseButton", "II", (0.9, 0.94), (0, 0), (130, 130), "PauseGame",
                   art="ButtonGrey", font=60),
        ]),
        ui("Controls", stretch=True, children=[
            button("LeftButton", None, (0.17, 0.1), (0, 0), (300, 300), art="DrivePad",
                   down="LeftMove", up="StopCar", children=[
                       ui("Arrow", (0.5, 0.5), (170, 170), components=[
                           comp("Image", sprite="DriveLeft", raycastTarget=False)])]),
            button("RightButton", None, (0.83, 0.1), (0, 0), (300, 300), art="DrivePad",
                   down="RightMove", up="StopCar", children=[
                       ui("Arrow", (0.5, 0.5), (170, 170), components=[
                           comp("Image", sprite="DriveRight", raycastTarget=False)])]),
        ]),
        ui("InfoBord", (0.5, 0.62), (860, 260), active=False, components=[
            comp("Image", sprite="Board", raycastTarget=False)], children=[
            label("Hint", "Hold the right arrow to drive.\nDon't drop the egg!", (0.5, 0.5), (0, 0),
                  (800, 220), 50, INK)]),
    ])


def game_over_panel():
    """The board says what each number is: this run's distance under its caption (with a
    NEW BEST mark when it beat the best), then the best distance beside its caption and
    the balance beside a coin."""
    board = "Canvas/GameOverPanel/Board"
    caption = hex_color("#8a7450")
    return panel("GameOverPanel", children=[
        ui("Board", (0.5, 0.55), (900, 1040), components=[
            comp("Image", sprite="Board"),
            comp("GameOverBoard", RunScoreText=board + "/RunScore", NewBestMark=board + "/NewBest")],
           children=[
            label("Title", "EGG BROKEN!", (0.5, 0.89), (0, 0), (820, 140), 88, INK),
            label("RunCaption", "DISTANCE", (0.5, 0.785), (0, 0), (600, 60), 40, caption),
            label("RunScore", "0M", (0.5, 0.71), (0, 0), (420, 130), 110, INK),
            ui("NewBest", (0.82, 0.79), (240, 80), active=False, components=[
                comp("Image", sprite="ButtonOrange", raycastTarget=False)], children=[
                label("Label", "NEW BEST", (0.5, 0.5), (0, 0), (220, 70), 38)]),
            # The best distance left-aligned right of the middle, its caption right-aligned
            # left of it, so the pair reads "BEST 91M" around the board's centre line.
            label("BestCaption", "BEST", (0.5, 0.6), (-170, 0), (300, 80), 48, caption,
                  align="MiddleRight"),
            label("Best", "0M", (0.5, 0.6), (170, 0), (300, 80), 60, INK, align="MiddleLeft"),
            # The balance, left-aligned beside a coin so that the pair stays centred.
            ui("Coins", (0.5, 0.515), (220, 80), (40, 0), components=[
                comp("Text", text="0", fontSize=56, color=hex_color("#b8860b"), alignment="MiddleLeft",
                     raycastTarget=False),
                comp("CoinChecker", LiveScore=board + "/Coins")], children=[
                ui("Icon", (0, 0.5), (64, 64), (-44, 0), components=[
                    comp("Image", sprite="CoinIcon", raycastTarget=False)])]),
            button("RetryButton", None, (0.5, 0.325), (0, 0), (260, 260), "ReloadGame", 0,
                   art="RetryPlain", children=[label("Label", "RETRY", (0.5, 0.5), (0, 0), (240, 110), 52)]),
            button("HomeButton", "HOME", (0.5, 0.1), (0, 0), (360, 130), "Home", 0, art="ButtonBlue"),
            # The reward offer sits beside RETRY rather than in a row of its own, so when it
            # is hidden the board shows no empty place for it.
            button("AdsButton", "+200", (0.83, 0.325), (0, 0), (220, 130), "CoinAnim",
                   art="ButtonOrange", active=False),
        ])])


def small_panel(name, title, buttons, active=False):
    return panel(name, active=active, children=[
        ui("Board", (0.5, 0.5), (860, 760), components=[comp("Image", sprite="Board")],
           children=[label("Title", title, (0.5, 0.85), (0, 0), (780, 140), 76, INK), *buttons])])


def settings_panel():
    """Children 0, 1 and 2 are the effects, music and haptics buttons, each with its
    picture as child 0; the panel's behaviour relies on that order. The board is tall enough
    to cover the logo and the home buttons behind it, so it reads as a dialog of its own."""
    def toggle(name, y, operation, picture, caption):
        b = comp("Button", onClick=[{"target": "Canvas/SettingPanel#SettingPanel", "operation": operation}])
        return ui(name, (0.5, y), (700, 190), components=[comp("Image", sprite="ButtonBlue"), b], children=[
            ui("Icon", (0, 0.5), icon_size(picture, 140), (100, 0),
               components=[comp("Image", sprite=picture + "On", raycastTarget=False)]),
            label("Label", caption, (0.5, 0.5), (70, 0), (480, 150), 60)])
    return ui("SettingPanel", (0.5, 0.49), (900, 1700), active=False, components=[
        comp("Image", sprite="Board"),
        comp("SettingPanel", SoundONIcon="SoundOn", SoundOFFIcon="SoundOff", MusicONIcon="MusicOn",
             MusicOFFIcon="MusicOff", VibrateONIcon="VibrateOn", VibrateOFFIcon="VibrateOff",
             SoundImage="Canvas/SettingPanel/SoundButton/Icon", MusicImage="Canvas/SettingPanel/MusicButton/Icon"),
    ], children=[
        toggle("SoundButton", 0.68, "Sound", "Sound", "EFFECTS"),
        toggle("MusicButton", 0.53, "Music", "Music", "MUSIC"),
        toggle("VibrateButton", 0.38, "VibrateButton", "Vibrate", "VIBRATION"),
        label("Title", "SETTINGS", (0.5, 0.86), (0, 0), (780, 160), 84, INK),
        button("CloseButton", "DONE", (0.5, 0.17), (0, 0), (560, 160), "CloseSetting"),
    ])


def screens(store, stage, others):
    # The ghost button switches the best run's ghost car off and on; its label says which.
    pause = small_panel("PausePanel", "PAUSED", [
        button("ResumeButton", "RESUME", (0.5, 0.67), (0, 0), (520, 120), "PauseGame"),
        button("GhostButton", "GHOST: ON", (0.5, 0.49), (0, 0), (520, 120), "ToggleGhost", art="ButtonOrange",
               target=RECORDER),
        button("RetryButton", "RETRY", (0.5, 0.31), (0, 0), (520, 120), "ReloadGame", 0, art="ButtonBlue"),
        button("HomeButton", "HOME", (0.5, 0.13), (0, 0), (520, 120), "Home", 0, art="ButtonGrey"),
    ])
    setting = settings_panel()
    exit_dialog = small_panel("ExitDialog", "QUIT THE GAME?", [
        button("YesButton", "QUIT", (0.28, 0.3), (0, 0), (340, 140), "AppExit", art="ButtonOrange"),
        button("NoButton", "STAY", (0.72, 0.3), (0, 0), (340, 140), "AppCancel"),
    ])
    canvas = obj("Canvas", components=[comp("Canvas")], children=[
        home_panel(), game_play_panel(), game_over_panel(), pause, store, stage, *others, setting,
        exit_dialog])
    for screen in canvas["children"]:
        in_column(screen)
    return canvas


REFERENCE_WIDTH = 1080  # the canvas' design width, reference pixels


def in_column(node):
    """Lays the children of a screen-wide rect out in a column of the design width in its
    middle: on a portrait screen that is where they were, and a landscape window keeps the
    layout's proportions instead of pulling its columns apart. Screen-wide rects (panels and
    their backdrops) stay screen-wide, and their children go in the column in turn."""
    for child in node.get("children", []):
        rect = next((c for c in child.get("components", []) if c["type"] == "UIRect"), None)
        if rect is None:
            continue
        lo, hi = rect["anchorMin"][0], rect["anchorMax"][0]
        if lo == 0 and hi == 1:
            in_column(child)
            continue
        span = (hi - lo) * REFERENCE_WIDTH
        rect["anchoredPosition"][0] = rnd(rect["anchoredPosition"][0] + lo * REFERENCE_WIDTH
                                          - REFERENCE_WIDTH / 2 + span * rect["pivot"][0])
        rect["sizeDelta"][0] = rnd(rect["sizeDelta"][0] + span)
        rect["anchorMin"][0] = rect["anchorMax"][0] = 0.5


# ---- the garage: car shop, background shop, distance board -----------------------------------
# Prices: coins come at about 1.5 a metre, so a good run of a few hundred metres pays for the
# cheapest car and the whole garage takes some hours of play. Cars 0, 1, 2 and 4 are the
# ones the distance board grants (at 25, 50, 80 and 130 m); they and two more are priced in
# metres of best distance, the rest in coins.
CAR_PRICES = [  # (price, priced in metres of best distance)
    (0, True), (50, True), (80, True), (1000, False), (130, True), (2500, False),
    (1500, False), (300, True), (3000, False), (4000, False), (6000, False), (600, True),
]
THEME_PRICES = [0, 500, 800, 1000, 1200, 1500, 1800, 2000, 2500, 3000, 5000, 4000]
NIGHT_THEMES = (2, 10, 11)  # a moon instead of a sun in their pictures

CAR_FRAME_MARGIN = 0.15
CELL_SIZE = (360, 450)      # reference pixels, in the middle
CELL_SPACING = 370          # between neighbouring cells at rest
CELL_INTERVAL = 0.2         # share of the list's range between neighbours: five in view


def sprite_bounds(desc):
    """The box of a sprite description around its origin: (min x, min y, max x, max y)."""
    if desc["shape"] == "polygon":
        xs = [p[0] for p in desc["points"]]
        ys = [p[1] for p in desc["points"]]
        return min(xs), min(ys), max(xs), max(ys)
    w, h = desc.get("size", [1, 1])
    return -w / 2, -h / 2, w / 2, h / 2


def layer(name, at):
    """Sprite `name` as a layer of a bigger picture, its origin at `at`."""
    return {"sprite": name, "offset": [rnd(at[0]), rnd(at[1])]}


def template_parts(node, origin=(0.0, 0.0)):
    """Every sprite a template draws: (sorting order, sprite name, position)."""
    pos = node.get("position", [0, 0, 0])
    at = (origin[0] + pos[0], origin[1] + pos[1])
    parts = []
    for c in node.get("components", []):
        if c["type"] == "SpriteRenderer" and c.get("sprite") in assets:
            parts.append((c.get("sortingOrder", 0), c["sprite"], at))
    for child in node.get("children", []):
        parts += template_parts(child, at)
    return parts


def car_pictures(templates):
    """One picture per car, drawn from the car template's own sprites where they sit, the
    egg on its roof, all in one frame so that the cars keep their sizes side by side."""
    drawn = []
    for i in range(len(CARS)):
        parts = sorted(template_parts(templates["Car%d" % i]), key=lambda p: p[0])
        lips = [p[2] for p in parts if p[1] == "CradleLip"]
        if lips:  # the egg rests between the cradle's lips
            roof = lips[0][1] - LIP_HEIGHT / 2
            parts.append((20, "Egg", ((lips[0][0] + lips[-1][0]) / 2, roof + 0.31)))
        boxes = []
        for _, name, at in parts:
            x0, y0, x1, y1 = recipe_bounds.get(name) or sprite_bounds(assets[name])
            boxes.append((at[0] + x0, at[1] + y0, at[0] + x1, at[1] + y1))
        box = (min(b[0] for b in boxes), min(b[1] for b in boxes),
               max(b[2] for b in boxes), max(b[3] for b in boxes))
        drawn.append((parts, box))
    width = max(b[2] - b[0] for _, b in drawn) + 2 * CAR_FRAME_MARGIN
    height = max(b[3] - b[1] for _, b in drawn) + 2 * CAR_FRAME_MARGIN
    for i, (parts, box) in enumerate(drawn):
        # Centred across, standing on the frame's floor.
        dx = -(box[0] + box[2]) / 2
        dy = -height / 2 + CAR_FRAME_MARGIN - box[1]
        sprite("CarPicture%d" % i, "box", [width, height], color(0, 0, 0, 0),
               layers=[layer(name, (at[0] + dx, at[1] + dy)) for _, name, at in parts])
    return width / height


def scaled_points(points, sx, sy):
    return [[rnd(x * sx), rnd(y * sy)] for x, y in points]


def landscape(name, i, size, horizon):
    """A view of theme i in a frame of `size`: its sky, its silhouettes, its floor with the
    edge on top, and a sun (a moon at night)."""
    t = THEMES[i]
    w, h = size
    part = lambda shape, sz, fill, **extra: dict(  # noqa: E731
        shape=shape, size=[rnd(sz[0]), rnd(sz[1])], color=fill, **extra)
    ground_top = -h / 2 + horizon
    layers = [
        part("box", [w, h], hex_color(t["sky"][1]),
             gradient=vertical(hex_color(t["sky"][1]), hex_color(t["sky"][0])), offset=[0, 0]),
        part("circle", [w * 0.2, w * 0.2],
             hex_color("#e8ecf5") if i in NIGHT_THEMES else hex_color("#fff3b0"),
             offset=[rnd(w * 0.28), rnd(h * 0.3)]),
        *theme_art.view_of(i, w, ground_top, GROUND_Y),
        part("box", [w, horizon], hex_color(t["ground"][1]),
             gradient=vertical(hex_color(t["ground"][0]), hex_color(t["ground"][1])),
             offset=[0, rnd(-h / 2 + horizon / 2)]),
        part("box", [w, h * 0.03], hex_color(t["edge"]),
             offset=[0, rnd(ground_top - h * 0.015)]),
    ]
    assert len(layers) <= theme_art.MAX_LAYERS, name
    sprite(name, "box", [w, h], color(0, 0, 0, 0), layers=layers)


def padlock(scale, at=(0, 0)):
    """A padlock as layers: shackle, body, keyhole."""
    s = scale
    x, y = at
    return [
        dict(shape="circle", size=[rnd(0.62 * s), rnd(0.72 * s)], color=color(0, 0, 0, 0),
             outline=hex_color("#d9dde4"), outlineWidth=rnd(0.12 * s), offset=[rnd(x), rnd(y + 0.22 * s)]),
        dict(shape="roundedBox", size=[rnd(0.9 * s), rnd(0.7 * s)], color=hex_color("#ffcc22"),
             outline=hex_color("#8a6410"), outlineWidth=rnd(0.05 * s), radius=rnd(0.1 * s),
             gradient=vertical(hex_color("#e0a100"), hex_color("#ffdd55")), offset=[rnd(x), rnd(y - 0.2 * s)]),
        dict(shape="circle", size=[rnd(0.18 * s), rnd(0.18 * s)], color=INK, offset=[rnd(x), rnd(y - 0.14 * s)]),
        dict(shape="box", size=[rnd(0.07 * s), rnd(0.2 * s)], color=INK, offset=[rnd(x), rnd(y - 0.25 * s)]),
    ]


CHECK_MARK = [[-0.36, 0.02], [-0.22, 0.16], [-0.08, 0.02], [0.24, 0.36], [0.38, 0.22], [-0.08, -0.28]]


SHOP_BACK_SIZE = (10.8, 19.2)  # the shop screens' theme pictures, as a 1080 x 1920 screen
SHOP_BACK_HORIZON = 5.2  # the floor's top above the picture's bottom


def garage_assets(templates):
    """The shops' art, shared by every shop screen: car and theme pictures, shop backdrops,
    the lock overlay, the price tag, the select button's looks and the cell's card."""
    car_aspect = car_pictures(templates)
    for i in range(len(THEMES)):
        landscape("ThemePicture%d" % i, i, (4.0, 3.0), 0.8)
        landscape("ShopBack%d" % i, i, SHOP_BACK_SIZE, SHOP_BACK_HORIZON)
    sprite("CellCard", "roundedBox", [3.3, 4.1], hex_color("#fffaf0"), outline=hex_color("#9c7a44"),
           radius=0.3, outlineWidth=0.08, gradient=vertical(hex_color("#f1e3c4"), hex_color("#fffaf0")))
    sprite("LockShade", "roundedBox", [3.3, 4.1], color(0.08, 0.1, 0.16, 0.3), radius=0.3)
    sprite("Padlock", "box", [1.0, 1.3], color(0, 0, 0, 0), layers=padlock(1.0, (0, 0.05)))
    # A luggage tag: a board with a notched end and a hole.
    sprite("PriceTag", "box", [6.0, 1.4], color(0, 0, 0, 0), layers=[
        dict(shape="polygon", color=hex_color("#fff1b8"), outline=hex_color("#9c6b12"), outlineWidth=0.06,
             gradient=vertical(hex_color("#ffd56a"), hex_color("#fff1b8")),
             points=[[-2.55, 0], [-2.1, 0.68], [2.9, 0.68], [2.9, -0.68], [-2.1, -0.68]]),
        dict(shape="circle", size=[0.26, 0.26], color=hex_color("#9c6b12"), offset=[-2.1, 0]),
    ])

    def look(name, top, bottom, line, icon):
        sprite(name, "box", [4, 1.4], color(0, 0, 0, 0), layers=[
            dict(shape="roundedBox", size=[4, 1.4], color=top, outline=line, radius=0.18,
                 outlineWidth=0.05, gradient=vertical(bottom, top))] + icon)
    white = hex_color("#ffffff")
    look("SelectSelected", hex_color("#7ee06a"), hex_color("#3fae3a"), hex_color("#236b20"),
         [dict(shape="polygon", color=white, outline=hex_color("#236b20"), outlineWidth=0.04,
               points=scaled_points(CHECK_MARK, 1.8, 1.8))])
    look("SelectLocked", hex_color("#ffbf5a"), hex_color("#f08a1c"), hex_color("#9a5410"), padlock(0.95))
    look("SelectUnlocked", hex_color("#6ec6ff"), hex_color("#2f8fdc"), hex_color("#1a5a8f"),
         [dict(shape="circle", size=[0.9, 0.9], color=color(0, 0, 0, 0), outline=white, outlineWidth=0.12)])
    sprite("ArrowLeft", "polygon", [1, 1], white, outline=INK, points=[[-0.4, 0], [0.25, -0.38], [0.25, 0.38]])
    sprite("ArrowRight", "polygon", [1, 1], white, outline=INK, points=[[0.4, 0], [-0.25, -0.38], [-0.25, 0.38]])
    sprite("BoardGold", "roundedBox", [4, 1], hex_color("#ffe08a"), outline=hex_color("#9c6b12"),
           radius=0.18, outlineWidth=0.05, gradient=vertical(hex_color("#ffb938"), hex_color("#fff1b8")))
    sprite("BoardNote", "roundedBox", [4, 1], hex_color("#fff8e8"), outline=hex_color("#9c7a44"),
           radius=0.18, outlineWidth=0.05, gradient=vertical(hex_color("#f1e3c4"), hex_color("#fff8e8")))
    # A cell's pose along the list: across from one end to the other, biggest in the middle.
    # The sizes stay within a few of the texture cache's steps (10% each), so scrolling
    # draws the pictures it keeps rather than drawing them anew.
    reach = 0.5 / CELL_INTERVAL * CELL_SPACING
    keys = []
    for t, s in ((0.0, 0.8), (0.5 - CELL_INTERVAL, 0.85), (0.5, 1.0), (0.5 + CELL_INTERVAL, 0.85), (1.0, 0.8)):
        keys.append({"time": rnd(t), "position": [rnd((t - 0.5) / 0.5 * reach), 0, 0], "scale": [s, s, 1]})
    assets["CellScroll"] = {"kind": "animation", "states": [{"name": "scroll", "keys": keys}]}
    return car_aspect


def shop_backdrop(art):
    """A shop screen's full-screen picture of a theme: it covers the screen in its own
    proportions (cut off at the sides or the top and bottom) rather than stretching. Cut
    off in that share below the horizon and the rest above it, the horizon stays at its own
    height share of the screen in a window of any shape."""
    return comp("Image", sprite=art, cover=True,
                coverAlignment=[0.5, rnd(SHOP_BACK_HORIZON / SHOP_BACK_SIZE[1])])


def shop_cell(name, cell_type, picture_size):
    """The cell template of a shop list: a card (the tap area) with the picture and the
    lock overlay; its pose comes from the "scroll" animation."""
    return ui("Cell", (0.5, 0.5), CELL_SIZE, components=[
        comp("Image", sprite="CellCard"), comp("Button"), comp("Animator", controller="CellScroll"),
        comp(cell_type, animator="Cell", image="Cell/Picture", Lock="Cell/Lock", button="Cell"),
    ], children=[
        ui("Picture", (0.5, 0.5), picture_size, components=[comp("Image", raycastTarget=False)]),
        ui("Lock", stretch=True, components=[comp("Image", sprite="LockShade", raycastTarget=False)], children=[
            # In the corner, so the car or theme behind it still shows.
            ui("Padlock", (0.78, 0.84), (100, 130), components=[
                comp("Image", sprite="Padlock", raycastTarget=False)])]),
    ])


def shop_panel(name, screen, title, cell, pictures, prices, to_other, extra):
    """A full-screen shop: backdrop, title and balance, the list with its arrows, the price
    tag, the select button, and home, the other shop and play."""
    path = "Canvas/" + name
    target = path + "#" + screen

    def press(label_text, anchor, size, operation, art, font=54, children=()):
        kids = list(children)
        if label_text:
            kids.append(label("Label", label_text, (0.5, 0.5), (0, 0), (size[0] - 20, size[1] - 10), font))
        return ui(label_text.title() + "Button" if label_text else "Button", anchor, size, components=[
            comp("Image", sprite=art),
            comp("Button", onClick=[{"target": target, "operation": operation}])], children=kids)

    def arrow(bname, anchor, art):
        return ui(bname, anchor, (130, 130), components=[comp("Image", sprite="ButtonGrey"), comp("Button")],
                  children=[ui("Arrow", (0.5, 0.5), (80, 80), components=[
                      comp("Image", sprite=art, raycastTarget=False)])])

    fields = dict(
        scrollView=path + "/List", prevCellButton=path + "/Prev", nextCellButton=path + "/Next",
        selectedItemInfo=path + "/Info/Text", BGImages=["ShopBack%d" % i for i in range(len(THEMES))],
        CarImages=pictures, CarPrice=prices,
        SelectedImages=["SelectSelected", "SelectLocked", "SelectUnlocked"],
        SelecteButtonBG=path + "/SelectButton", StoreBgImage=path, BlastParty="Main Camera/ShopBurst")
    fields.update(extra)
    select = ui("SelectButton", (0.5, 0.255), (440, 154), components=[
        comp("Image", sprite="SelectUnlocked"),
        comp("Button", onClick=[{"target": target, "operation": "SelectItemButton"}])])
    return ui(name, stretch=True, active=False, components=[
        shop_backdrop("ShopBack0"), comp(screen, **fields)], children=[
        ui("Header", (0.5, 0.925), (480, 150), components=[comp("Image", sprite="BoardNote")], children=[
            label("Title", title, (0.5, 0.5), (0, 0), (440, 130), 84, INK)]),
        ui("Coins", (0.9, 0.925), (200, 80), (0, 0), components=[
            comp("Text", text="0", fontSize=52, color=WHITE, alignment="MiddleLeft", raycastTarget=False),
            comp("CoinChecker", LiveScore=path + "/Coins")], children=[
            ui("Icon", (0, 0.5), (60, 60), (-40, 0), components=[
                comp("Image", sprite="CoinIcon", raycastTarget=False)])]),
        ui("List", (0.5, 0.6), (1080, 620), components=[
            comp("Image", sprite="PanelClear"),
            comp("Scroller", scrollSensitivity=rnd(1080 / CELL_SPACING), decelerationRate=0.02,
                 snapVelocityThreshold=1.5, snapDuration=0.25),
            comp(screen + "::ScrollView", scroller=path + "/List", cellPrefab=cell, cellInterval=CELL_INTERVAL)]),
        arrow("Prev", (0.1, 0.37), "ArrowLeft"),
        arrow("Next", (0.9, 0.37), "ArrowRight"),
        ui("Info", (0.5, 0.37), (620, 140), components=[comp("Image", sprite="PriceTag", raycastTarget=False)],
           children=[label("Text", "Unlocked", (0.5, 0.5), (30, 0), (480, 120), 62, INK)]),
        select,
        press("HOME", (0.19, 0.09), (330, 140), "GoHOme", "ButtonGrey"),
        press(to_other, (0.5, 0.09), (330, 140), "GoCar", "ButtonBlue"),
        press("PLAY", (0.81, 0.09), (330, 140), "PlayGame", "ButtonGreen"),
    ])


def shops(car_aspect):
    car = shop_panel("StorePanel", "Example02", "CARS", "ShopCell",
                     ["CarPicture%d" % i for i in range(len(CARS))], [p for p, _ in CAR_PRICES], "THEMES",
                     dict(PlayersList=["Car%d" % i for i in range(len(CARS))],
                          IsMitterCheck=[m for _, m in CAR_PRICES]))
    theme = shop_panel("StagePanel", "Example01", "THEMES", "ThemeCell",
                       ["ThemePicture%d" % i for i in range(len(THEMES))], THEME_PRICES, "CARS", {})
    cells = {"ShopCell": shop_cell("ShopCell", "Example02::Cell", (320, round(320 / car_aspect))),
             "ThemeCell": shop_cell("ThemeCell", "Example01::Cell", (320, round(320 * 3 / 4)))}
    return car, theme, cells


# ---- the other shop screens: the carousels and the store screen ----------------------------------
# The settings file's "shop_screen" decides whether the home screen's CARS and THEMES buttons
# open the lists above, these carousels, or the store screen (with the theme carousel).
# The car carousel asks the list's prices, except that its special car 5 costs 5000 coins;
# the theme carousel asks the list's theme prices.
CAROUSEL_SPECIAL = 5
CAROUSEL_CAR_PRICES = [(5000, False) if i == CAROUSEL_SPECIAL else p for i, p in enumerate(CAR_PRICES)]
CAROUSEL_SPACING = 570          # reference pixels between neighbouring items
CAROUSEL_CARD = (540, 680)
CAROUSEL_TINTS = [color(0.42, 0.46, 0.56), color(1, 1, 1)]  # locked, available


def coins_badge(path):
    """The balance in a shop screen's top right corner."""
    return ui("Coins", (0.9, 0.925), (200, 80), (0, 0), components=[
        comp("Text", text="0", fontSize=52, color=WHITE, alignment="MiddleLeft", raycastTarget=False),
        comp("CoinChecker", LiveScore=path + "/Coins")], children=[
        ui("Icon", (0, 0.5), (60, 60), (-40, 0), components=[
            comp("Image", sprite="CoinIcon", raycastTarget=False)])])


def title_board(title):
    return ui("Header", (0.5, 0.925), (480, 150), components=[comp("Image", sprite="BoardNote")], children=[
        label("Title", title, (0.5, 0.5), (0, 0), (440, 130), 84, INK)])


carousel_templates = {}  # an item template per carousel, filled as the carousels are made


def carousel_item_template(target, choose_text):
    """A carousel's item: a tap area with the card (tinted by its lock) holding the choose
    button, and over that button the price tag that buys while the item is locked. This is
    item 0, free; each item is an instance of it with its own place, index and price."""
    w, h = CAROUSEL_CARD
    at_button = (0.5, 0.12)
    tag = ui("PriceTag", at_button, (470, 130), active=False, components=[
        comp("Image", sprite="ButtonOrange"),
        comp("Button", onClick=[{"target": target, "operation": "setPlayer", "argument": 0}])], children=[
        # The labels of the items not free are written from the prices at start.
        label("Price", "FREE", (0.5, 0.5), (36, 0), (380, 110), 52, INK),
        ui("Padlock", (0.1, 0.5), (70, 90), components=[comp("Image", sprite="Padlock", raycastTarget=False)]),
    ])
    card = ui("Card", (0.5, 0.5), (w, h), components=[comp("Image", sprite="CellCard", raycastTarget=False)],
              children=[button("ChooseButton", choose_text, at_button, (0, 0), (440, 120), font=58)])
    choose = next(c for c in card["children"][0]["components"] if c["type"] == "Button")
    choose["onClick"] = [{"target": target, "operation": "CreatPlayer", "argument": 0}]
    return ui("Item", (0.5, 0.5), (w, h), components=[
        comp("Image", sprite="PanelClear"),
        comp("Button", onClick=[{"target": target, "operation": "WhichBtnClicked", "argument": 0}])],
        children=[card, tag])


def carousel_item(template, i, target, prices):
    """Item i of a carousel, an instance of its item template."""
    placed = {"instance": template, "name": "Item%d" % i}
    if i == 0:
        return placed
    on_click = lambda operation: {"Button": {"onClick": [  # noqa: E731
        {"target": target, "operation": operation, "argument": i}]}}
    placed["set"] = dict(on_click("WhichBtnClicked"), UIRect={"anchoredPosition": [i * CAROUSEL_SPACING, 0]})
    placed["override"] = {
        "Card/ChooseButton": {"set": on_click("CreatPlayer")},
        "PriceTag": {"active": True, "set": on_click("setPlayer")},
        "PriceTag/Price": {"set": {"Text": {"text": str(prices[i][0])}}},
    }
    return placed


def carousel_panel(name, title, is_cars, pictures, picture_size, prices, choose_text):
    """A full-screen carousel: the items on a strip that the player drags, their pictures over
    them, the scroll bar under them, next and previous, and home."""
    path = "Canvas/" + name
    view = path + "/Viewport"
    target = view + "/Items#swipe"
    n = len(pictures)
    fields = dict(
        colors=CAROUSEL_TINTS, horizontalLayoutGroup=view + "/Items", scrollbar=path + "/Bar",
        imageContent=view + "/Pictures", ScrollviewImage=path,
        BGImages=["ShopBack%d" % t for t in range(len(THEMES))],
        CarPrice=[p for p, _ in prices], CarMitterPrice=[m for _, m in prices], isCars=is_cars)
    if is_cars:
        fields["PlayerList"] = ["Car%d" % c for c in range(n)]
    else:
        fields["ThisPanel"] = path
    strip = (CAROUSEL_SPACING, CAROUSEL_CARD[1])
    pictures_layer = ui("Pictures", (0.5, 0.5), strip, children=[
        ui("Picture%d" % i, (0.5, 0.5), picture_size, (i * CAROUSEL_SPACING, 60), components=[
            comp("Image", sprite=pic, raycastTarget=False)]) for i, pic in enumerate(pictures)])
    item = name.replace("Panel", "Item")
    carousel_templates[item] = carousel_item_template(target, choose_text)
    items = ui("Items", (0.5, 0.5), strip, components=[comp("swipe", **fields)],
               children=[carousel_item(item, i, target, prices) for i in range(n)])
    arrow = lambda bname, anchor, art, op: ui(bname, anchor, (130, 130), components=[  # noqa: E731
        comp("Image", sprite="ButtonGrey"), comp("Button", onClick=[{"target": target, "operation": op}])],
        children=[ui("Arrow", (0.5, 0.5), (80, 80), components=[comp("Image", sprite=art, raycastTarget=False)])])
    return ui(name, stretch=True, active=False, components=[shop_backdrop("ShopBack0")], children=[
        title_board(title), coins_badge(path),
        ui("Viewport", (0.5, 0.55), (1080, 860), components=[
            comp("Image", sprite="PanelClear"),
            comp("SwipeDrag", scrollbar=path + "/Bar", layers=[view + "/Items", view + "/Pictures"],
                 spacing=CAROUSEL_SPACING, count=n)], children=[items, pictures_layer]),
        ui("Bar", (0.5, 0.27), (820, 34), components=[
            comp("Image", sprite="BarTrack"),
            comp("Scrollbar", handleRect=path + "/Bar/Handle", size=rnd(1.0 / n), direction="LeftToRight",
                 onValueChanged=[{"target": view + "#SwipeDrag", "operation": "SetPosition"}])], children=[
            ui("Handle", stretch=True, components=[comp("Image", sprite="BarHandle", raycastTarget=False)])]),
        arrow("Prev", (0.09, 0.19), "ArrowLeft", "WhichPre"),
        arrow("Next", (0.91, 0.19), "ArrowRight", "WhichNext"),
        button("HomeButton", "HOME", (0.5, 0.09), (0, 0), (400, 140), "CloseStore", art="ButtonGrey"),
    ])


# The store screen's seven cars: (caption while locked, lock overlay index or None).
STORE_CARS = [("10000 COINS", 3), ("FREE", None), ("5000 COINS", 4), ("FREE", None),
              ("REACH 50M", 0), ("REACH 80M", 1), ("REACH 130M", 2)]
STORE_CARD = (470, 330)
STORE_SPOTS = [(0.27, 0.75), (0.73, 0.75), (0.27, 0.57), (0.73, 0.57), (0.27, 0.39), (0.73, 0.39), (0.5, 0.21)]
STORE_LOCKED_PICTURE = color(0.16, 0.18, 0.24)  # a silhouette until the car is unlocked


def store_panel(picture_size):
    """The store screen: a card per car that buys, arms or drives it, the lock overlays over the
    coin and distance cars, a snow fall for the winter cars, and home."""
    path = "Canvas/StoreScreenPanel"
    target = path + "#Store"
    locked = [None] * 5
    pictures = [None] * 5
    cards = []
    for i, (caption, overlay) in enumerate(STORE_CARS):
        card_path = path + "/Car%d" % i
        kids = [ui("Picture", (0.5, 0.6), picture_size, components=[
            comp("Image", sprite="CarPicture%d" % i, raycastTarget=False,
                 **({"color": STORE_LOCKED_PICTURE} if overlay is not None else {}))])]
        if overlay is None:
            kids.append(label("Caption", caption, (0.5, 0.11), (0, 0), (420, 64), 46, INK))
        else:
            locked[overlay] = card_path + "/Lock"
            pictures[overlay] = card_path + "/Picture"
            kids.append(ui("Lock", stretch=True, components=[
                comp("Image", sprite="LockShade", raycastTarget=False)], children=[
                ui("Padlock", (0.86, 0.8), (80, 104), components=[
                    comp("Image", sprite="Padlock", raycastTarget=False)]),
                ui("Tag", (0.5, 0.13), (420, 84), components=[
                    comp("Image", sprite="ButtonOrange", raycastTarget=False)], children=[
                    label("Caption", caption, (0.5, 0.5), (0, 0), (400, 76), 46, INK)])]))
        cards.append(ui("Car%d" % i, STORE_SPOTS[i], STORE_CARD, components=[
            comp("Image", sprite="CellCard"),
            comp("Button", onClick=[{"target": target, "operation": "setPlayer", "argument": i}])],
            children=kids))
    snow = ui("Snow", (0.5, 1.0), (10, 10), active=False, components=[
        comp("ParticleSystem", emitting=True, rate=40, looping=True, playOnAwake=True, duration=5,
             lifetime=[2.5, 4.0], startSpeed=1.2, spread=40, startSize=0.12,
             startColor=hex_color("#ffffff"), gravity=0.2, sortingLayerName="OverUI", sortingOrder=4)])
    return ui("StoreScreenPanel", stretch=True, active=False, components=[
        shop_backdrop("ShopBack4"),
        comp("Store", PlayerList=["Car%d" % i for i in range(len(STORE_CARS))], LockedOBG=locked,
             UnLockeIMG=pictures, SnowPart=path + "/Snow")], children=[
        title_board("STORE"), coins_badge(path), *cards, snow,
        button("HomeButton", "HOME", (0.5, 0.07), (0, 0), (400, 140), "CloseStore", art="ButtonGrey"),
    ])


def other_shops(car_aspect):
    """The car carousel, the theme carousel and the store screen."""
    sprite("BarTrack", "roundedBox", [8.2, 0.34], color(0.08, 0.1, 0.16, 0.45), radius=0.17)
    sprite("BarHandle", "roundedBox", [1, 0.34], hex_color("#ffd24a"), outline=hex_color("#9c6b12"),
           radius=0.17, outlineWidth=0.04)
    car_picture = (460, round(460 / car_aspect))
    cars = carousel_panel("CarCarouselPanel", "CARS", True, ["CarPicture%d" % i for i in range(len(CARS))],
                          car_picture, CAROUSEL_CAR_PRICES, "DRIVE")
    themes = carousel_panel("BackCarouselPanel", "THEMES", False,
                            ["ThemePicture%d" % i for i in range(len(THEMES))], (400, 300),
                            [(p, False) for p in THEME_PRICES], "USE")
    return [cars, themes, store_panel((350, round(350 / car_aspect)))]


def unlock_board():
    """The distance board of the home screen: the next goal, or a car just earned."""
    return ui("UnlockBoard", (0.75, 0.955), (480, 100), components=[
        comp("Image", sprite="BoardNote", raycastTarget=False),
        comp("CarUnlockCheck", UnlockedBord="BoardGold", lockedBord="BoardNote",
             LockText="Canvas/HomePanel/UnlockBoard/Text")], children=[
        label("Text", "25m to unlock next", (0.5, 0.5), (0, 0), (450, 90), 40, INK)])


def shop_burst():
    """The burst of a purchase, over the screens."""
    return obj("ShopBurst", position=[0, 1.0, 10], components=[
        comp("ParticleSystem", emitting=True, rate=0, looping=False, playOnAwake=False, duration=0.6,
             bursts=[[0, 60]], lifetime=[0.6, 1.1], startSpeed=5.0, spread=360, startSize=0.16,
             startColor=hex_color("#ffd84a"), gravity=0.5, sortingLayerName="OverUI", sortingOrder=5)])


# ---- background themes ----------------------------------------------------------------------------
# Entry n is theme n ("LiveBack"); theme 10 is the special Halloween night with its own music.
THEMES = [
    dict(name="Meadow", sky=("#9fe0ff", "#e8f8ff"), far="#8fcf7a", near="#5fae4a", ground=("#5a3d22", "#8a6239"), edge="#61c13a", box="#6b4a2b"),
    dict(name="Dusk", sky=("#ff9a6b", "#ffd9a0"), far="#b0677a", near="#7a4a63", ground=("#4a2f2a", "#7a4c3a"), edge="#d98a4a", box="#5b3a33"),
    dict(name="Night", sky=("#0d1b3d", "#2a4a7a"), far="#1f3357", near="#142440", ground=("#1e2230", "#3a4258"), edge="#3d6a5a", box="#22283a"),
    dict(name="Snow", sky=("#bcd9f2", "#f4fbff"), far="#dfe9f2", near="#c3d3e2", ground=("#8ea3b8", "#dde7f0"), edge="#ffffff", box="#9fb2c4"),
    dict(name="Desert", sky=("#ffd27a", "#fff1c9"), far="#e8b46a", near="#d39a4c", ground=("#b9803c", "#e3b36a"), edge="#f2cf7a", box="#c08a45"),
    dict(name="Forest", sky=("#7fc6a4", "#d7f2e2"), far="#3f8a5a", near="#2a6a42", ground=("#3a2a1a", "#5e4328"), edge="#2f8f3a", box="#4a3420"),
    dict(name="City", sky=("#9bb7d4", "#e3edf7"), far="#7d8ea3", near="#5b6b80", ground=("#4a4d55", "#70747e"), edge="#9aa0aa", box="#55585f"),
    dict(name="Beach", sky=("#6fd6ff", "#d9f6ff"), far="#36b3c9", near="#1a94b0", ground=("#d9b36b", "#f5dc9e"), edge="#fff0b8", box="#d2a65a"),
    dict(name="Autumn", sky=("#f7c08a", "#fde8cf"), far="#d9823a", near="#b5562a", ground=("#5a3520", "#8a5630"), edge="#e0902f", box="#6b3f22"),
    dict(name="Canyon", sky=("#f2a66b", "#fcdcb6"), far="#c46a3a", near="#9a4a2a", ground=("#7a3a22", "#b05a34"), edge="#d27a44", box="#8a4428"),
    dict(name="Halloween", sky=("#1a0f2e", "#4a2a5e"), far="#2e1a3f", near="#1c1028", ground=("#2a1a12", "#4a2e1c"), edge="#ff7a1a", box="#3a2418"),
    dict(name="Moon", sky=("#05060d", "#1b1f33"), far="#3a3d4a", near="#565a68", ground=("#6b6e78", "#a4a7b0"), edge="#c9ccd4", box="#7a7d86"),
]


def theme_assets():
    for i, t in enumerate(THEMES):
        t["box"] = hex_color(t["box"])
        sprite("Sky%d" % i, "box", [14, 24], hex_color(t["sky"][1]),
               gradient=vertical(hex_color(t["sky"][1]), hex_color(t["sky"][0])))
        # The silhouettes and the floor's surface are drawn by the game from recipes; the
        # fill hangs from the floor's line, so its top rows are the theme's surface.
        assets["FarHills%d" % i] = theme_art.backdrop(t, i, near=False)
        assets["NearHills%d" % i] = theme_art.backdrop(t, i, near=True)
        assets["FloorFill%d" % i] = theme_art.floor_fill(t, i, 1 / FLOOR_SCALE_X)
    # One line along the floor for every theme: the surface under it is the theme's fill.
    sprite("FloorLip", "box", [4, 0.32], color(0, 0, 0, 0), layers=[
        dict(shape="box", size=[4, 0.06], color=color(0.13, 0.12, 0.15, 0.9), offset=[0, 0])])


HILL_WIDTH = theme_art.WIDTH


def parallax_layer(name, art, y, z, share, order):
    """One depth of a backdrop: the layer's own sprite with two copies on either side, so
    that it covers the view of a window four times as wide as high."""
    copies = [obj(side, position=[dx, 0, 0], components=[comp("SpriteRenderer", sprite=art, sortingOrder=order)])
              for side, dx in (("Left", -HILL_WIDTH), ("Right", HILL_WIDTH),
                               ("FarLeft", -2 * HILL_WIDTH), ("FarRight", 2 * HILL_WIDTH))]
    return obj(name, position=[CAR_START_X, y, z], components=[
        comp("SpriteRenderer", sprite=art, sortingOrder=order),
        comp("ParallaxBG", cameraPlayer="Main Camera", speedParallax=share)], children=copies)


def theme_template():
    """A backdrop in theme 0's art; each theme is an instance with its own pictures."""
    return {"Theme": obj("Theme", active=False, children=[
        # The sky stays on screen: its frame is stretched over the view, and the sky
        # inside it reaches well above and below, for when the camera climbs, and far to
        # either side, for a window made wider after the start (a plain box: what lies
        # outside the view costs nothing to draw).
        obj("SkyFrame", position=[CAR_START_X, 1.5, 30], components=[
            comp("SpriteRenderer", sprite="ViewBox", color=color(1, 1, 1, 0)),
            comp("ScreenSize"), comp("ParallaxBG", cameraPlayer="Main Camera", speedParallax=1.0)],
            children=[obj("Sky", scale=[10 / 14 * 10, 10 / 24 * 2.6, 1], components=[
                comp("SpriteRenderer", sprite="Sky0", sortingOrder=-100)])]),
        # The near strip's foot lies well under the floor's line at the start; the far
        # strip's behind the near one's ridge.
        parallax_layer("FarHills", "FarHills0", theme_art.FAR_FOOT + theme_art.FAR_HEIGHT / 2, 28, 0.85, -90),
        parallax_layer("NearHills", "NearHills0", theme_art.NEAR_FOOT + theme_art.NEAR_HEIGHT / 2, 26, 0.65, -80),
        # The clouds belong to the theme, so each sky has its own kind (or none). The holder
        # keeps the spawner where it was beside the camera; it stays at its own height.
        sky_holder("Weather", [obj("CloudSpawner", position=[-3.0, 0, 0], components=[
            comp("CloudsCreater", clouds=["Cloud0", "Cloud1", "Cloud2"], cloudsLayer=[-95, -85, -75])])]),
    ])}


def sky_holder(name, children):
    """Things fixed on screen across, at their own height: far off, they do not scroll."""
    return obj(name, position=[CAR_START_X, 1.5, 20], components=[
        comp("ParallaxBG", cameraPlayer="Main Camera", speedParallax=1.0)], children=children)


# Night skies: the clouds each theme's sky shows (None: a clear sky), and the moon or the
# planet hung in it, at its height above the start view's middle and its scale.
THEME_CLOUDS = {2: "NightCloud", 10: "NightCloud", 11: None}
THEME_LIGHTS = {2: ("Moon", (-1.5, 2.9), 1.0), 10: ("Moon", (1.2, 2.6), 1.5), 11: ("Planet", (-1.3, 2.8), 1.0)}
STARS_SIZE = (12.0, 12.0)


def night_sky_assets():
    assets["Stars"] = theme_art.stars(STARS_SIZE, 20)
    craters = [((-0.15, 0.12), 0.2), ((0.18, -0.05), 0.14), ((-0.05, -0.22), 0.1), ((0.12, 0.24), 0.08)]
    sprite("Moon", "circle", [0.9, 0.9], hex_color("#f6f1d8"), outline=hex_color("#cfc49a"),
           outlineWidth=0.03, layers=[dict(shape="circle", size=[d, d], color=hex_color("#ddd4ae"),
                                           offset=[x, y]) for (x, y), d in craters])
    sprite("Planet", "circle", [1.1, 1.1], hex_color("#3f86d8"), outline=hex_color("#1f4f8f"),
           outlineWidth=0.03, gradient=vertical(hex_color("#2a5fae"), hex_color("#63a8f0")), layers=[
               dict(shape="circle", size=[0.42, 0.3], color=hex_color("#4fae5a"), offset=[-0.16, 0.12]),
               dict(shape="circle", size=[0.3, 0.4], color=hex_color("#4fae5a"), offset=[0.22, -0.14]),
               dict(shape="circle", size=[0.5, 0.12], color=color(1, 1, 1, 0.8), offset=[0.02, 0.4])])


def night_sky(i):
    """Theme i's stars and its moon or planet, when it has them."""
    if i not in THEME_LIGHTS:
        return []
    art, (x, y), scale = THEME_LIGHTS[i]
    w = STARS_SIZE[0]
    stars = [obj("Stars%s" % side, position=[dx, 4.0, 0], components=[
        comp("SpriteRenderer", sprite="Stars", sortingOrder=-99)])
        for side, dx in (("FarLeft", -2 * w), ("Left", -w), ("", 0.0), ("Right", w), ("FarRight", 2 * w))]
    light = obj(art, position=[x, y, 0], scale=[scale, scale, 1], components=[
        comp("SpriteRenderer", sprite=art, sortingOrder=-98)])
    return [sky_holder("NightSky", stars + [light])]


def backdrops():
    themes = []
    for i in range(len(THEMES)):
        art = {"SkyFrame/Sky": "Sky%d" % i}
        for layer in ("FarHills", "NearHills"):
            for part in ("", "/*"):  # the layer and its copies either side
                art[layer + part] = "%s%d" % (layer, i)
        theme = {"instance": "Theme", "name": "Theme%d" % i}
        if i:
            theme["override"] = {path: {"set": {"SpriteRenderer": {"sprite": sprite_name}}}
                                 for path, sprite_name in art.items()}
        if i in THEME_CLOUDS:
            kind = THEME_CLOUDS[i]
            spawner = {"set": {"CloudsCreater": {"clouds": ["%s%d" % (kind, k) for k in range(3)]}}}
            theme.setdefault("override", {})["Weather/CloudSpawner"] = spawner if kind else {"active": False}
        if night_sky(i):
            theme["children"] = night_sky(i)
        themes.append(theme)
    return obj("Backdrops", children=themes)


def cloud_assets():
    for k, (w, h) in enumerate(((2.2, 0.9), (3.0, 1.1), (1.6, 0.7))):
        pts = []
        for i in range(20):
            a = 2 * math.pi * i / 20
            bump = 1 + 0.18 * math.sin(5 * a + k)
            pts.append([rnd(w / 2 * math.cos(a) * bump), rnd(h / 2 * max(math.sin(a), -0.35) * bump)])
        sprite("Cloud%d" % k, "polygon", [w, h], color(1, 1, 1, 0.92), points=pts)
        # Night clouds: the same shapes, dark and thin enough to let the stars through.
        sprite("NightCloud%d" % k, "polygon", [w, h], color(0.27, 0.25, 0.38, 0.75), points=pts)


def cloud_templates():
    return {"%s%d" % (kind, k): obj("Cloud", components=[comp("SpriteRenderer", sprite="%s%d" % (kind, k))])
            for kind in ("Cloud", "NightCloud") for k in range(3)}


def camera_children():
    return [
        # The view is fitted to this frame on very tall screens (it is never drawn).
        obj("ViewFrame", components=[comp("SpriteRenderer", sprite="ViewFrame", color=color(1, 1, 1, 0))]),
        obj("CoinStart", position=[0, 0, 10]),
        obj("CoinTarget", position=[-1.9, 3.9, 10]),
    ] + [table(None, ["name"], [["CoinFlyer%d" % i] for i in range(10)], instance="CoinFlyer"),
         shop_burst()]


def coin_flyer_template():
    """A coin that flies from the run's coin count to the top bar (the ads reward has ten)."""
    return {"CoinFlyer": obj("CoinFlyer", position=[0, 0, 10], scale=[0, 0, 0], components=[
        comp("SpriteRenderer", sprite="CoinGold", sortingOrder=100),
        comp("CoinAnim", init_trans="Main Camera/CoinStart", target_trans="Main Camera/CoinTarget")])}


# ---- the start light ----------------------------------------------------------------------------
# Each car has its own start light beside the start line, its box in the car's colour. Only the
# chosen car's light shows; it is red while the egg settles and turns green once driving is
# allowed. It stands this far behind the car's rearmost point (its body or its back tyre).
START_LIGHT_GAP = 0.45


def start_light_x(car):
    length, cabin_dx, r_back, wheelbase = car[2], car[6], car[7], car[9]
    rear = max(length / 2, wheelbase / 2 + r_back)
    return rnd(CAR_START_X - cabin_dx - rear - START_LIGHT_GAP)


def start_light_assets():
    sprite("StartPole", "box", [0.08, 1.5], hex_color("#5d6471"), outline=INK, outlineWidth=0.02)
    sprite("LampOff", "circle", [0.22, 0.22], hex_color("#2a2f3a"), outline=INK, outlineWidth=0.02)
    sprite("LampRed", "circle", [0.22, 0.22], hex_color("#ff3b30"), outline=INK, outlineWidth=0.02)
    sprite("LampGreen", "circle", [0.22, 0.22], hex_color("#4cd964"), outline=INK, outlineWidth=0.02)
    for i, car in enumerate(CARS):
        col = hex_color(car[1])
        sprite("StartBox%d" % i, "roundedBox", [0.36, 0.66], col, outline=darker(col, 0.45),
               radius=0.1, outlineWidth=0.03)


def start_light_template():
    """A car's start light: a pole with the car's colour and two lamps, red and green, that
    light as the run starts. Each car's is an instance, standing behind that car."""
    path = "StartLight/Post"
    art = lambda name, art, y, order: obj(  # noqa: E731
        name, position=[0, y, 0], components=[comp("SpriteRenderer", sprite=art, sortingOrder=order)])
    lamp = lambda name, art, y: obj(  # noqa: E731
        name, active=False, position=[0, y, 0], components=[comp("SpriteRenderer", sprite=art, sortingOrder=4)])
    return {"StartLight": obj("StartLight", components=[
        comp("BGobjectChecker", LiveBack=0, TargetOBG=path, Lights=[path + "/Red", path + "/Green"], Player=0)],
        children=[
        obj("Post", active=False, position=[0, rnd(GROUND_Y - 0.1), 0], children=[
            art("Pole", "StartPole", 0.75, 2), art("Box", "StartBox0", 1.5, 3),
            art("RedOff", "LampOff", 1.65, 4), art("GreenOff", "LampOff", 1.35, 4),
            lamp("Red", "LampRed", 1.65), lamp("Green", "LampGreen", 1.35)])])}


def start_lights():
    return obj("StartLights", children=[
        {"instance": "StartLight", "name": "StartLight%d" % i, "set": {"BGobjectChecker": {"Player": i}},
         "override": {"Post": {"position": [start_light_x(car), rnd(GROUND_Y - 0.1), 0]},
                      "Post/Box": {"set": {"SpriteRenderer": {"sprite": "StartBox%d" % i}}}}}
        for i, car in enumerate(CARS)])


# ---- the whole scene ----------------------------------------------------------------------------
def managers(car_count):
    over = "Canvas/GameOverPanel/Board"
    follow = comp(
        "FollowCamera",
        Egg="Egg", AdsButton=over + "/AdsButton", Logo="Canvas/HomePanel/Logo",
        LiveScoreText="Canvas/GamePlayPanel/TopBar/LiveScore",
        BestScoreText=over + "/Best",
        BestScoreText_InGame="Canvas/GamePlayPanel/TopBar/BestInGame",
        BestScoreText_Home="Canvas/HomePanel/BestHome",
        Coin_Home="Canvas/HomePanel/CoinsHome/Count",
        Coin_InGame="Canvas/GamePlayPanel/TopBar/CoinsInGame/Count",
        InfoBord="Canvas/GamePlayPanel/InfoBord",
        PlayerList=["Car%d" % i for i in range(car_count)],
        HomePanel="Canvas/HomePanel", StagePanel="Canvas/StagePanel",
        GamePlayPanel="Canvas/GamePlayPanel", GameOverPanel="Canvas/GameOverPanel",
        PausePanel="Canvas/PausePanel", StorePanel="Canvas/StorePanel",
        SettingPanel="Canvas/SettingPanel", ExitDialog="Canvas/ExitDialog",
        CarCarouselPanel="Canvas/CarCarouselPanel", BackCarouselPanel="Canvas/BackCarouselPanel",
        StoreScreenPanel="Canvas/StoreScreenPanel",
        RetryButton=over + "/RetryButton", RetryImages=["RetryPlain", "RetryAd"],
        cam="CM vcam1", CoinsAnimation=["Main Camera/CoinFlyer%d" % i for i in range(10)])
    return [
        obj("GameManager", components=[
            follow, comp("GamePlayPanel", InfoBord="Canvas/GamePlayPanel/InfoBord"),
            # Records every run and drives the best run's ghost, with the impact marker as
            # its end flag.
            comp("RunRecorder", GhostButtonText="Canvas/PausePanel/Board/GhostButton/Label",
                 FlagPref="GameOverPoint", GhostPref="Ghost"),
            comp("BackGraundManager", LiveScore="Canvas/GamePlayPanel/TopBar/LiveScore",
                 FloreLineParts=["Course/Floor/FloreLine%d" % i for i in range(SEGMENTS)],
                 Parallex_List=["Backdrops/Theme%d" % i for i in range(len(THEMES))],
                 FloreBGList=["FloorFill%d" % i for i in range(len(THEMES))],
                 SpriteColor=[t["box"] for t in THEMES],
                 colorChangerFlores=["Course/Floor/FloreLine%d" % i for i in range(SEGMENTS)])]),
        obj("SoundController", components=[
            comp("SoundController", backgraundmusic="SoundController/Music",
                 BGSoundClips=["MusicMain", "MusicHalloween"], ButtonTep="ClipTap", CoinCollect="ClipCoin",
                 EggHit="ClipEggHit", EggCarHit="ClipEggCarHit", CarUnlock="ClipUnlock", reword="ClipReward")],
            children=[obj("Music", components=[comp("AudioSource", loop=True, playOnAwake=False, volume=0.5)])]),
        obj("GoogleAds", components=[comp("GoogleAds")]),
        obj("FireBaseCheck", components=[comp("FireBaseCheck")]),
        # The consent flow rides on the reachability checker's object: the first one of the
        # app survives every reload and later copies go at creation, so the flow (which
        # keeps no single instance of its own) runs once per launch, not once per load.
        obj("InternetConnectivityChecker", components=[
            comp("InternetConnectivityChecker"), comp("GDPRScript")]),
        obj("VibrationController", components=[comp("VibrationController")]),
    ]


def cameras():
    return [
        obj("Main Camera", tag="MainCamera", position=[CAR_START_X, 1.5, -10], components=[
            comp("Camera", size=5, main=True, background=hex_color("#9fe0ff")),
            comp("ResizeCamera", sp="Main Camera/ViewFrame")],
            children=camera_children()),
        obj("CM vcam1", position=[CAR_START_X, 1.5, -10], components=[
            comp("CameraRig", camera="Main Camera", offset=[0.9, 1.2], priority=10, damping=[0.25, 0.35],
                 leadMotion=True)]),
        obj("CM EggCam", active=False, position=[CAR_START_X, 1.5, -10], components=[
            comp("CameraRig", camera="Main Camera", follow="Egg", offset=[0, 0.6], priority=20,
                 damping=[0.15, 0.15])]),
    ]


WIDTH = 120
SEPARATORS = (",", ":")


def without_sprite_defaults(desc):
    """A sprite description without what it has unless told: a layer at the origin, a
    vertical gradient, opaque colours (written [r, g, b])."""
    out = dict(desc)
    if out.get("offset") == [0, 0]:
        del out["offset"]
    for key in ("color", "outline"):
        if key in out and len(out[key]) == 4 and out[key][3] == 1:
            out[key] = out[key][:3]
    if "gradient" in out:
        g = {k: (v[:3] if k in ("from", "to") and v[3] == 1 else v) for k, v in out["gradient"].items()
             if not (k == "direction" and v == "vertical")}
        out["gradient"] = g
    if "layers" in out:
        out["layers"] = [without_sprite_defaults(part) for part in out["layers"]]
    return out


def compact_numbers(value):
    """The tree with whole numbers written without a fraction (4 for 4.0, 0 for -0.0)."""
    if isinstance(value, float) and value.is_integer():
        return int(value)
    if isinstance(value, list):
        return [compact_numbers(v) for v in value]
    if isinstance(value, dict):
        return {k: compact_numbers(v) for k, v in value.items()}
    return value


def pretty(value, indent=0, lead=0):
    """Indented JSON, one space an object: what fits in a line stays on one, long lists of
    numbers, points or names fill their lines, the entries of an object share lines where they
    fit, and the elements of other lists have a line each, under the list's key.
    `lead` counts what stands before the value on its first line."""
    flat = json.dumps(value, separators=SEPARATORS)
    if not isinstance(value, (dict, list)) or indent + lead + len(flat) <= WIDTH:
        return flat
    pad = " " * (indent + 1)
    if isinstance(value, list) and all(
            not isinstance(v, (dict, list)) or (isinstance(v, list) and len(json.dumps(v)) < 24)
            for v in value):
        lines, line = [], []
        for v in value:
            item = json.dumps(v, separators=SEPARATORS)
            if line and len(pad) + len(SEPARATORS[0].join(line)) + len(item) + 2 > WIDTH:
                lines.append(SEPARATORS[0].join(line))
                line = []
            line.append(item)
        lines.append(SEPARATORS[0].join(line))
        return "[\n" + ",\n".join(pad + l for l in lines) + "]"
    if isinstance(value, list):
        return "[\n" + ",\n".join(pad + pretty(v, indent + 1) for v in value) + "]"
    # An object: entries that fit share lines, in their order; a longer one has lines of its own.
    lines, line = [], ""
    for k, v in value.items():
        entry = json.dumps(k) + ":" + json.dumps(v, separators=SEPARATORS)
        if line and len(pad) + len(line) + 1 + len(entry) <= WIDTH:
            line += "," + entry
            continue
        if line:
            lines.append(line)
        if k in ("rows", "positions") and "{}" in value.get("name", ""):
            line = json.dumps(k) + ":" + numbered(v, indent, value["name"], value.get("first", 0))
            continue
        line = entry if len(pad) + len(entry) <= WIDTH else json.dumps(k) + ":" + pretty(v, indent + isinstance(v, dict), len(k) + 3)
    lines.append(line)
    return "{" + (",\n" + pad).join(lines) + "}"


NAMED_EVERY = 10   # a numbered list names every tenth of its objects in a comment
POSITIONS_A_LINE = 5


def numbered(rows, indent, pattern, first):
    """The rows (or positions) of objects named `pattern` from `first` on, each tenth named
    in a comment line above it, so a reader finds Obstacle57 seven rows under "// Obstacle50"."""
    pad = " " * (indent + 1)
    a_line = POSITIONS_A_LINE if all(isinstance(r, list) and len(json.dumps(r)) < 24 for r in rows) else 1
    items = [json.dumps(r, separators=SEPARATORS) + ("," if n + 1 < len(rows) else "")
             for n, r in enumerate(rows)]
    lines, n = [], 0
    while n < len(rows):
        index = first + n
        lines.append(pad + "// " + pattern.format(index))
        end = min(len(rows), n + NAMED_EVERY - index % NAMED_EVERY)
        for at in range(n, end, a_line):
            lines.append(pad + "".join(items[at:min(end, at + a_line)]))
        n = end
    return "[\n" + "\n".join(lines) + "]"


def sound_assets():
    for name, recipe in (("ClipTap", "button_tap"), ("ClipCoin", "coin"), ("ClipEggHit", "egg_hit"),
                         ("ClipEggCarHit", "egg_car_hit"), ("ClipUnlock", "car_unlock"),
                         ("ClipReward", "reward"), ("MusicMain", "music_main"),
                         ("MusicHalloween", "music_theme10")):
        assets[name] = {"kind": "clip", "recipe": recipe}


def build():
    """The scene and the car template files: {relative file name: text}."""
    sound_assets()
    egg_assets()
    theme_assets()
    cloud_assets()
    night_sky_assets()
    sprite("ViewFrame", "box", [5.8, 10], color(1, 1, 1, 0))
    sprite("ViewBox", "box", [10, 10], color(1, 1, 1, 0))
    course_assets()
    prop_assets()
    roadside_assets()
    ui_assets()
    start_light_assets()
    templates, car_files, seats = car_templates()
    # The shops draw each car from its template's tree.
    car_aspect = garage_assets({key: car_files[ref[1:]] for key, ref in templates.items()})
    parts = car_part_templates(car_files["%s/car0.json" % CAR_DIR])
    store, stage, cells = shops(car_aspect)
    others = other_shops(car_aspect)
    templates.update(cells)
    templates.update(carousel_templates)
    templates.update(start_light_template())
    templates.update(egg_templates())
    templates.update(ghost_template())
    templates.update(parts)
    templates.update(coin_flyer_template())
    templates.update(cloud_templates())
    templates.update(course_templates())
    templates.update(theme_template())
    templates.update(prop_templates())
    templates.update(roadside_templates())
    objects = cameras() + managers(len(CARS)) + [backdrops(), egg_object(seats[0]), course(), start_lights(),
                                                  screens(store, stage, others)]
    for node in objects + [t for t in templates.values() if isinstance(t, dict)]:
        without_rect_defaults(node)
    # The theme carousel's item is the car carousel's, calling its own carousel.
    templates["BackCarouselItem"] = placed("CarCarouselItem", templates["CarCarouselItem"],
                                           templates["BackCarouselItem"])
    # The screens' labels and buttons, and those of the shops' cells, by instance.
    ui = ui_templates()
    objects = [with_relative_calls(as_instances(o, ui)) for o in objects]
    templates = {name: as_instances(t, ui) if isinstance(t, dict) else t for name, t in templates.items()}
    templates.update(ui)
    tidy_assets = {name: without_sprite_defaults(a) if a["kind"] == "sprite" else a for name, a in assets.items()}
    scene = {"assets": tidy_assets, "templates": templates, "objects": objects}
    header = "// Generated by content/tools/make_game_scene.py; edit that script, not this file.\n"
    files = {SCENE_FILE: header + pretty(compact_numbers(scene)) + "\n"}
    for name, root in car_files.items():
        files[name] = header + pretty(compact_numbers(car_file(root, parts))) + "\n"
    return files


def main():
    global DENSITY
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--check", action="store_true",
                        help="compare with the files in content/game instead of writing them")
    parser.add_argument("--density", type=float, default=1.0,
                        help="coins and obstacles this many times as close (for benchmarks)")
    parser.add_argument("--out", default=GAME_DIR, help="the folder to write into")
    args = parser.parse_args()
    DENSITY = args.density
    files = build()
    if args.check:
        stale = []
        for name, text in files.items():
            path = os.path.join(args.out, name)
            if not os.path.exists(path) or open(path).read() != text:
                stale.append(path)
        for path in stale:
            print("%s is not what content/tools/make_game_scene.py makes; run it and commit both"
                  % os.path.normpath(path), file=sys.stderr)
        return 1 if stale else 0
    for name, text in files.items():
        path = os.path.join(args.out, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
