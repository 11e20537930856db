"""Small helpers the scene generator's art is written with: rounding, colours, gradients."""


def rnd(v, n=3):
    return round(v, n)


def color(r, g, b, a=1.0):
    return [rnd(r), rnd(g), rnd(b), rnd(a)]


def hex_color(h, a=1.0):
    h = h.lstrip("#")
    return color(int(h[0:2], 16) / 255, int(h[2:4], 16) / 255, int(h[4:6], 16) / 255, a)


def darker(c, f=0.6):
    return color(c[0] * f, c[1] * f, c[2] * f, c[3])


def vertical(bottom, top):
    return {"from": bottom, "to": top, "direction": "vertical"}
