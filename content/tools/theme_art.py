"""The places of the twelve background themes. Their pictures are drawn by the game's own
code from sprite recipes (engine/render/ThemeArt.cpp), the way its sounds are made from
sound recipes: the silhouettes of each theme's two backdrop depths (far and near), the
surface of its floor and the stars of a night sky. Here are the recipes each theme's
sprites are made from, and where the strips stand.

A silhouette is drawn in a strip WIDTH wide, in art units with x from -WIDTH / 2 to WIDTH / 2
and y up from the strip's foot. Strips lie side by side, so what runs across the whole strip
(a ridge, the sea) meets itself at both ends. A floor fill is a tile FILL_SIZE big that hangs
from the floor's line: its top rows are the theme's surface (grass, snow, asphalt and a kerb,
sand, leaves, dust).
"""
from art_basics import hex_color, rnd

WIDTH = 16.0
# Each strip's height and the world y of its foot (the recipes draw the art standing in it).
FAR_HEIGHT, NEAR_HEIGHT = 3.0, 4.0
FAR_FOOT, NEAR_FOOT = 0.0, -1.4
FILL_SIZE = (4.0, 12.0)
MAX_LAYERS = 64     # the most layers one sprite may have

PLACES = ["meadow", "dusk", "night", "snow", "desert", "forest", "city", "beach", "autumn", "canyon",
          "halloween", "moon"]
GRASSY = ("meadow", "dusk", "night", "forest")  # floors whose top is the theme's edge colour
# The strips' main colours, (far, near), where a place's art is not in its theme's own.
MAIN_COLORS = {"snow": ("#9fb4cc", "#eef4fa"), "beach": (None, "#f3d894")}


def rgb(h):
    """A colour as the scene writes an opaque one: [r, g, b]."""
    return hex_color(h)[:3]


def backdrop(t, i, near):
    """The recipe of theme i's far or near strip."""
    place = PLACES[i]
    main = MAIN_COLORS.get(place, (None, None))[1 if near else 0] or t["near" if near else "far"]
    return {"kind": "sprite", "recipe": "nearHills" if near else "farHills", "place": place,
            "color": rgb(main)}


def floor_fill(t, i, squash):
    """The recipe of theme i's floor tile, drawn `squash` times narrower than it is wide."""
    desc = {"kind": "sprite", "recipe": "floorFill", "place": PLACES[i],
            "ground": [rgb(t["ground"][0]), rgb(t["ground"][1])]}
    if PLACES[i] in GRASSY:
        desc["edge"] = rgb(t["edge"])
    desc["squash"] = rnd(squash, 4)
    return desc


def stars(size, seed):
    """The recipe of a night sky's stars over a box of `size`."""
    return {"kind": "sprite", "recipe": "stars", "size": list(size), "seed": seed}


def view_of(i, width, ground_y, floor_at, window=8.0):
    """The middle `window` art units of theme i's strips (FarHills<i>, NearHills<i>), as
    layers of a picture `width` wide whose floor line is at ground_y (the picture's own y):
    as the run's start shows them over a floor at world y floor_at. What reaches out of the
    picture is cut at its edges."""
    k = width / window
    return [{"sprite": "%s%d" % (name, i), "offset": [0, rnd(ground_y + (foot + height / 2 - floor_at) * k)],
             "scale": rnd(k, 5)}
            for name, foot, height in (("FarHills", FAR_FOOT, FAR_HEIGHT), ("NearHills", NEAR_FOOT, NEAR_HEIGHT))]
