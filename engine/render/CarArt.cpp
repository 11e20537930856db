/*
 * Builds the sprite descriptions of a car's body, tyres and rims as JSON from a few measurements.
 * Each part has its own origin at its middle, with the car's front towards +x, and is one base
 * shape; carBody and rim also collect details on a local Canvas and hand them over as "layers".
 * That canvas has no lift, so base and layers share one frame. The outline of carBody passes
 * through fillet, which needs one radius for each point.
 */
#include "engine/render/CarArt.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/ArtCanvas.h"

namespace rl::art {

namespace {

// These are set at start-up by calling hex in another source file, which is fine in any order
// because hex reads no global of its own.
const Color kRubber = hex("#2b2b2e"), kRubberLine = hex("#111114");
const Color kGlassBottom = hex("#9fd3f2"), kGlassTop = hex("#e3f4ff");
const Color kLampLight = hex("#fff3b8"), kTailLight = hex("#e8332a");

// The polygon with each corner k rounded off by an arc of radius radii[k].
std::vector<Pt> fillet(const std::vector<Pt>& points, const std::vector<double>& radii,
                       int steps = 4) {
    // Points keep their order, and a rounded corner becomes steps + 1 points. Neighbouring points
    // must differ, since the edge lengths are divisors below.
    std::vector<Pt> out;
    const std::size_t n = points.size();
    for (std::size_t k = 0; k < n; ++k) {
        const Pt p = points[k];
        double r = radii[k];
        if (r <= 0) {
            out.push_back(p);
            continue;
        }
        const Pt a = points[(k + n - 1) % n], b = points[(k + 1) % n];
        double ux = a.x - p.x, uy = a.y - p.y, vx = b.x - p.x, vy = b.y - p.y;
        const double lu = std::hypot(ux, uy), lv = std::hypot(vx, vy);
        ux /= lu, uy /= lu, vx /= lv, vy /= lv;
        // Half the angle between the two edges; the clamp keeps rounding errors from pushing the
        // cosine outside the range of acos.
        const double half = std::acos(std::clamp(ux * vx + uy * vy, -1.0, 1.0)) / 2;
        // A corner that is almost straight or folded back on itself is kept sharp: the two
        // directions would cancel out in the one case, and sin(half) would approach 0 in the
        // other.
        if (half < 1e-3 || half > kPi / 2 - 1e-3) {
            out.push_back(p);
            continue;
        }
        // t is how far from the corner the arc touches each edge. Capping it at 45% of either edge
        // stops the arcs at an edge's two ends from meeting, and r shrinks to match. At a right
        // angle with r = 0.1 and long edges, t is 0.1 and the centre lies 0.141 from the corner
        // along the bisector.
        const double t = std::min({r / std::tan(half), lu * 0.45, lv * 0.45});
        r = t * std::tan(half);
        const double bx = ux + vx, by = uy + vy, lb = std::hypot(bx, by);
        const double cx = p.x + bx / lb * r / std::sin(half),
                     cy = p.y + by / lb * r / std::sin(half);
        const double a0 = std::atan2(p.y + uy * t - cy, p.x + ux * t - cx);
        const double a1 = std::atan2(p.y + vy * t - cy, p.x + vx * t - cx);
        // Brings the sweep into -pi to pi so that the arc takes the short way round. From a0 = 3.0
        // to a1 = -3.0 the plain difference is -6, but da comes out as 0.283.
        double turn = std::fmod(a1 - a0 + kPi, 2 * kPi);
        if (turn < 0) turn += 2 * kPi;
        const double da = turn - kPi;
        for (int s = 0; s <= steps; ++s) {
            const double angle = a0 + da * s / steps;
            out.push_back({cx + r * std::cos(angle), cy + r * std::sin(angle)});
        }
    }
    return out;
}

json glassy(Color line) {
    json extra = outlined(line, 0.02);
    extra.update(graded(kGlassBottom, kGlassTop));
    return extra;
}

}  // namespace

// The origin is the middle of the lower body, which spans -half to half and -top to top; the cabin
// rises above top. Details are added from the wheel arches up to the lights, and that order is the
// order of the layers.
json carBody(const CarBody& car) {
    const Color body = car.color, line = darker(body, 0.45);
    const double half = car.length / 2, top = car.height / 2;
    // The cabin widens by 0.55 for each unit of its height, so its sides keep one slope. A roof
    // length of 1.2 and a cabin height of 0.5 give half widths of 0.6 at the roof and 0.875 at the
    // base.
    const double roofHalf = car.roofLength / 2, baseHalf = roofHalf + car.cabinHeight * 0.55;
    const bool cabin = car.cabinHeight > 0;
    const double roofY = cabin ? top + car.cabinHeight : top, dx = car.cabinOffset;
    const double rMax = std::max(car.backRadius, car.frontRadius);
    // The cabin's side at height y: side +1 the front, -1 the back.
    auto cabinX = [&](double y, int side) {
        // t runs from 0 at the cabin's base to 1 at the roof; the floor of 1e-6 keeps the division
        // defined for a cabin of no height.
        const double t = (y - top) / std::max(roofY - top, 1e-6);
        return dx + side * (baseHalf + (roofHalf - baseHalf) * t);
    };

    // The outline: the lower body with its nose and tail, the cabin on top (the roof flat
    // where the egg's cradle stands).
    std::vector<Pt> pts{{-half, -top}, {half, -top}};
    // Points run from the lower back corner to the front, up, and back over the roof. Whatever
    // adds to pts must add as many entries to radii, because fillet pairs them by index.
    std::vector<double> radii{car.corner, car.corner};
    if (car.nose > 0) {
        pts.insert(pts.end(), {{half, top - car.nose - 0.04}, {half - 0.18, top}});
        radii.insert(radii.end(), {0.08, 0.1});
    } else {
        pts.push_back({half, top});
        radii.push_back(car.corner);
    }
    if (cabin) {
        pts.insert(pts.end(), {{dx + baseHalf, top},
                               {dx + roofHalf, roofY},
                               {dx - roofHalf, roofY},
                               {dx - baseHalf, top}});
        radii.insert(radii.end(), {0.05, 0.07, 0.07, 0.05});
    }
    if (car.tail > 0) {
        pts.insert(pts.end(), {{-half + 0.1, top}, {-half, top - car.tail}});
        radii.insert(radii.end(), {0.06, 0.05});
    } else {
        pts.push_back({-half, top});
        radii.push_back(car.corner);
    }

    Canvas c;
    // Wheel arches: the dark well each wheel turns in (only the part of the circle inside
    // the body, so it shows the same in any picture).
    for (int side : {-1, 1}) {
        const double radius = side < 0 ? car.backRadius : car.frontRadius;
        const double r = radius + 0.06, cx = side * car.wheelbase / 2;
        // The larger wheel's axle lies clearance below the underside, and a smaller wheel's is
        // lower by the difference in radius, so both stand on the same ground. With top 0.3,
        // clearance 0.1 and radii 0.4 and 0.3, the axles are at -0.4 and -0.5 and both wheels end
        // at -0.8.
        const double cy = -(top + car.clearance) - (rMax - radius);
        // The sine of the angle at which the arch meets the underside. For the 0.4 wheel above, r
        // is 0.46 and low is 0.1 / 0.46 = 0.217, so the arc runs from about 12.6 to 167.4 degrees
        // and the polygon closes along the underside. At -1 the whole circle is drawn.
        const double low = std::max(-1.0, (-top - cy) / r);
        if (low > 0.9) continue;  // the wheel hangs below the body
        const double a0 = std::asin(low);
        std::vector<Pt> arc;
        for (int k = 0; k <= 16; ++k) {
            const double a = a0 + (kPi - 2 * a0) * k / 16;
            arc.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
        }
        c.poly(arc, darker(body, 0.32));
    }
    // Trim along the body: a band, a door panel or a stripe.
    if (car.band) c.box(0, -top * 0.35, car.length, 0.07, *car.band);
    if (car.panel) c.rounded(dx, -0.02, car.roofLength + 0.25, car.height * 0.62, *car.panel, 0.05);
    if (car.stripe) c.box(0, top * 0.25, car.length - 0.1, 0.05, *car.stripe);
    if (car.flame) {
        // The flame is tied to the front end and has a fixed size, so it doesn't stretch with the
        // car.
        const double fx = half - 0.15;
        c.poly({{fx - 1.0, -0.05},
                {fx - 0.55, -0.12},
                {fx - 0.45, -0.02},
                {fx - 0.25, -0.1},
                {fx - 0.12, 0.02},
                {fx - 0.35, 0.06},
                {fx - 0.5, 0.0},
                {fx - 0.7, 0.08}},
               hex("#ffb21a"), outlined(hex("#e8411a"), 0.02));
    }
    // Windows, where the cabin is tall enough for them (and the other parts, where the body
    // is long enough).
    const double glassHeight = roofY - 0.06 - (top + 0.05);
    // glassHeight comes to cabinHeight - 0.11. A cage that doesn't fit gets no glass either, as
    // the branch below asks for even more height.
    if (cabin && car.cage && glassHeight > 0) {
        const double y0 = top + 0.02, y1 = roofY - 0.05;
        c.poly({{cabinX(y0, -1) + 0.07, y0},
                {cabinX(y0, 1) - 0.07, y0},
                {cabinX(y1, 1) - 0.07, y1},
                {cabinX(y1, -1) + 0.07, y1}},
               hex("#27303c"));
        // The seat and the cage's middle bar.
        c.poly({{dx - 0.12, y0},
                {dx + 0.06, y0},
                {dx - 0.02, y0 + 0.08},
                {dx - 0.1, y1 - 0.02},
                {dx - 0.18, y1 - 0.02}},
               hex("#4a5260"));
        c.box(dx + 0.1, (y0 + y1) / 2, 0.05, y1 - y0, darker(body, 0.7));
    } else if (cabin && glassHeight > 0.02) {
        const double y0 = top + 0.05, y1 = roofY - 0.06;
        // The inset is taken from the sloped side at both heights, so the glass edges run parallel
        // to the cabin's.
        const double xf0 = cabinX(y0, 1) - 0.08, xf1 = cabinX(y1, 1) - 0.08;
        const double xb0 = cabinX(y0, -1) + 0.08, xb1 = cabinX(y1, -1) + 0.08;
        // Two panes leave a pillar 0.06 wide around split; any other count gives a single window.
        if (car.panes == 2) {
            const double split = dx - 0.06;
            c.poly({{xb0, y0}, {split - 0.03, y0}, {split - 0.03, y1}, {xb1, y1}}, kGlassTop,
                   glassy(line));
            c.poly({{split + 0.03, y0}, {xf0, y0}, {xf1, y1}, {split + 0.03, y1}}, kGlassTop,
                   glassy(line));
        } else {
            c.poly({{xb0, y0}, {xf0, y0}, {xf1, y1}, {xb1, y1}}, kGlassTop, glassy(line));
        }
    }
    if (car.bus) {
        const int n = 5;
        // Each window gets a fifth of the span, less a gap of 0.07. A length of 3 gives a span of
        // 2.45, cells of 0.49 and windows 0.42 wide. The row ends 0.35 short of the front, clear
        // of the pane added after it. As w is the same for all five, a short bus gets either the
        // full row or none.
        const double span = car.length - 0.55, w = span / n - 0.07;
        for (int k = 0; k < n && w > 0.02; ++k)
            c.rounded(-half + 0.2 + (k + 0.5) * span / n, top * 0.42, w, car.height * 0.36,
                      kGlassTop, 0.04, glassy(line));
        c.rounded(half - 0.2, -0.02, 0.22, car.height * 0.8, kGlassTop, 0.03, glassy(line));
        c.box(half - 0.2, -0.02, 0.02, car.height * 0.78, line);
    }
    if (car.van) {
        c.poly({{half - 0.55, top * 0.05},
                {half - 0.06, top * 0.05},
                {half - 0.06, top - 0.18},
                {half - 0.2, top - 0.06},
                {half - 0.55, top - 0.06}},
               kGlassTop, glassy(line));
        // This window and the seam and rail below are placed from the body's middle, while the
        // windscreen above follows the front end.
        c.rounded(-0.3, top * 0.48, 0.9, car.height * 0.3, kGlassTop, 0.04, glassy(line));
        // The sliding door's seam and its rail.
        c.box(0.25, -0.05, 0.02, car.height * 0.8, line);
        c.box(-0.2, top * 0.15, 1.0, 0.02, line);
    }
    if (car.bed) {
        // The bed's dark strip reaches from 0.08 inside the tail to just behind the cabin's base.
        // With half 1.6, dx 0.2 and baseHalf 0.8, it runs from -1.52 to -0.66; the length test
        // drops it when the cabin leaves no room.
        const double front = dx - baseHalf - 0.06;
        if (front - (-half + 0.08) > 0.02)
            c.rounded((-half + 0.08 + front) / 2, top - 0.07, front - (-half + 0.08), 0.1,
                      hex("#27303c"), 0.03);
        c.box(-half + 0.3, 0.0, 0.02, car.height * 0.7, line);
    }
    // Doors and handles.
    for (int k = 0; k < car.doors; ++k) {
        c.box(dx + 0.02, -0.02, 0.02, car.height * 0.75, line);
        c.rounded(dx - 0.14, top * 0.45, 0.12, 0.035, line, 0.015);
    }
    if (car.grille)
        for (int k = 0; k < 3; ++k)
            c.box(half - 0.05, top * 0.5 - k * 0.1, 0.06, 0.04, darker(body, 0.35));
    // Lights: a lamp at the front, a red light at the back.
    if (car.lamp == Lamp::Slit) {
        // The slit is measured down from the nose, so it stays below the sloping bonnet.
        const double y = top - car.nose - 0.06;
        c.poly({{half - 0.3, y + 0.02},
                {half - 0.04, y - 0.02},
                {half - 0.06, y - 0.05},
                {half - 0.3, y - 0.02}},
               kLampLight, outlined(line, 0.015));
    } else {
        // A car without a nose still has its lamp lowered by at least 0.15 from the top edge. Any
        // lamp other than Slit or Round is drawn as a small rounded block.
        const double y = top - std::max(car.nose, 0.05) - 0.1;
        if (car.lamp == Lamp::Round)
            c.oval(half - 0.09, y, 0.13, 0.13, kLampLight, outlined(line, 0.02));
        else
            c.rounded(half - 0.06, y, 0.1, 0.11, kLampLight, 0.02, outlined(line, 0.02));
    }
    c.rounded(-half + 0.05, top - std::max(car.tail, 0.05) - 0.1, 0.08, 0.12, kTailLight, 0.02,
              outlined(line, 0.02));
    if (car.bumper)
        for (double x : {half - 0.08, -half + 0.08})
            c.rounded(x, -top + 0.05, 0.2, 0.09, hex("#5a5f6b"), 0.03);

    // take() moves the layers out of the canvas, so this has to follow the last drawing call.
    json sprite = {{"shape", "polygon"},
                   {"color", colorJson(body)},
                   {"points", pointsJson(fillet(pts, radii))},
                   {"layers", c.take()}};
    sprite.update(outlined(line, 0.05));
    // The gradient's bottom is 0.78 of the body colour and its top the full colour.
    sprite.update(graded(darker(body, 0.78), body));
    return sprite;
}

// Each lug takes an equal slice of the circle: up over the first 12%, level to 50%, down by 62%,
// then flat at radius - depth until the next. With 8 lugs a slice is 45 degrees, the tread spans
// 5.4 to 22.5 degrees and the gap starts at 27.9.
json tyre(double radius, int lugs, double depth) {
    std::vector<Pt> pts;
    for (int k = 0; k < lugs; ++k)
        for (auto [share, reach] : {std::pair{0.0, radius - depth},
                                    {0.12, radius},
                                    {0.5, radius},
                                    {0.62, radius - depth}}) {
            const double a = 2 * kPi * (k + share) / lugs;
            pts.push_back({reach * std::cos(a), reach * std::sin(a)});
        }
    json sprite = {
        {"shape", "polygon"}, {"color", colorJson(kRubber)}, {"points", pointsJson(pts)}};
    sprite.update(outlined(kRubberLine, 0.03));
    return sprite;
}

// rr is the rim's radius, and the details scale with it while the outline widths stay fixed. An
// unknown style isn't an error: it gives a plain disc with the centre cap.
json rim(const std::string& style, double rr, Color color) {
    const Color line = darker(color, 0.55);
    Canvas c;
    // share is a fraction of the radius, whereas the ovals below take full widths: a hole of 0.26
    // * rr centred at 0.58 covers shares 0.45 to 0.71.
    auto at = [&](double share, double a) {
        return Pt{share * rr * std::cos(a), share * rr * std::sin(a)};
    };
    if (style == "alloy") {  // five spokes between dark gaps
        for (int k = 0; k < 5; ++k) {
            const double a = 2 * kPi * k / 5 + kPi / 2;
            // What is drawn here are the gaps; the spokes are the base disc showing between them.
            // Gaps repeat every 1.257 radians and are 0.84 wide at the outer end, which leaves
            // spokes of about 0.417.
            c.poly({at(0.3, a - 0.5), at(0.92, a - 0.42), at(0.92, a + 0.42), at(0.3, a + 0.5)},
                   darker(color, 0.35));
        }
    } else if (style == "sport") {  // ten thin spokes
        for (int k = 0; k < 10; ++k) {
            const double a = 2 * kPi * k / 10;
            // The spokes are thin triangles with the point towards the hub, in a fixed grey
            // whatever the rim's colour.
            c.poly({at(0.25, a), at(0.95, a - 0.05), at(0.95, a + 0.05)}, hex("#c9ccd3"));
        }
    } else if (style == "steel" || style == "holes") {  // a pressed disc with round holes
        const int n = style == "steel" ? 4 : 6;
        for (int k = 0; k < n; ++k) {
            const Pt p = at(0.58, 2 * kPi * k / n);
            c.oval(p.x, p.y, 0.26 * rr, 0.26 * rr, kRubber);
        }
    } else if (style == "cap") {  // a hubcap with rings
        c.oval(0, 0, 1.5 * rr, 1.5 * rr, color, outlined(line, 0.015));
        c.oval(0, 0, 0.9 * rr, 0.9 * rr, darker(color, 0.85), outlined(line, 0.015));
    } else if (style == "tractor") {  // a deep dish with its bolts
        c.oval(0, 0, 1.3 * rr, 1.3 * rr, darker(color, 0.8), outlined(line, 0.02));
        for (int k = 0; k < 6; ++k) {
            const Pt p = at(0.42, 2 * kPi * k / 6);
            c.oval(p.x, p.y, 0.12 * rr, 0.12 * rr, hex("#3a3d44"));
        }
    } else if (style == "dish") {  // chrome with a bolt ring
        c.oval(0, 0, 1.45 * rr, 1.45 * rr, hex("#aeb4be"), outlined(line, 0.02));
        for (int k = 0; k < 8; ++k) {
            const Pt p = at(0.55, 2 * kPi * k / 8);
            c.oval(p.x, p.y, 0.1 * rr, 0.1 * rr, hex("#5a5f6b"));
        }
    }
    // The centre cap, and a notch that shows the wheel turning.
    c.oval(0, 0, 0.34 * rr, 0.34 * rr, darker(color, 0.7), outlined(line, 0.015));
    // The base disc is as wide as the full diameter, so each detail above stays inside it.
    json sprite = {{"shape", "circle"},
                   {"size", json::array({2 * rr, 2 * rr})},
                   {"color", colorJson(color)},
                   {"layers", c.take()}};
    sprite.update(outlined(line, 0.025));
    return sprite;
}

}  // namespace rl::art
