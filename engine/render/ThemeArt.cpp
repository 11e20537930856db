/*
 * Builds the scenery strips behind the game, a far and a near one for each of twelve places, as
 * JSON sprite recipes made of plain shapes. A call to backdrop() sets up a Canvas at the strip's
 * height, runs the place's function from a table, and wraps the layers the canvas gathered in one
 * box. The place functions share small helpers for ridges, trees, cacti and buildings, and draw
 * from back to front, since later shapes cover earlier ones. Outlines that span a strip end at the
 * height they began, so copies set side by side join without a step. Random shapes come from fixed
 * seeds, so changing the number or order of draws reshapes the art.
 */
#include "engine/render/ThemeArt.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/render/ArtCanvas.h"

namespace rl::art {

namespace {

// Art x runs from -8 to 8 in every place. The hand-placed shapes below use fixed positions in that
// range, so a new width would move the ridges and skylines but not the trees and houses.
constexpr double kWidth = 16;
constexpr double kHalf = kWidth / 2;
// Each strip's height and how far its art stands above the strip's foot (below it, for the
// far strip, whose foot would be hidden behind the near strip's ridge anyway).
constexpr double kFarHeight = 3, kFarLift = -0.4;
constexpr double kNearHeight = 4, kNearLift = 1.05;
constexpr double kTau = 2 * kPi;

double radians(double degrees) {
    return degrees * kTau / 360;
}

// ---- shapes in art units ------------------------------------------------------------------

// Hills across the whole strip, their heights between low and high, meeting at the ends;
// returns the ridge's points. Smooth ones (dunes, rolling hills) are waves of whole periods.
std::vector<Pt> ridge(Canvas& c, double low, double high, int n, unsigned seed, Color col,
                      bool smooth = false) {
    // The seed alone decides the shape for given arguments. Each wave draws its phase first and
    // its amplitude second; swapping the two would give different hills.
    ArtRandom rng(seed);
    std::vector<Pt> pts;
    if (smooth) {
        struct Wave {
            int k;
            double phase, amplitude;
        };
        std::vector<Wave> waves;
        double total = 0;
        // Wave k makes k full turns across the strip, so at s = 0 and s = n its angles differ by a
        // multiple of a full turn and the two ends have the same height.
        for (int k = 1; k <= 3; ++k) {
            const double phase = rng.uniform(0, kTau);
            waves.push_back({k, phase, rng.uniform(0.4, 1.0)});
            total += waves.back().amplitude;
        }
        for (int s = 0; s <= n; ++s) {
            double v = 0;
            for (const Wave& w : waves) v += w.amplitude * std::sin(kTau * w.k * s / n + w.phase);
            // Dividing by the summed amplitudes keeps v within -1..1, so the ridge can't leave
            // low..high. For 1.2 to 2.3, v = -1 gives 1.2, v = 0 gives 1.75 and v = 1 gives 2.3.
            v /= total;
            pts.push_back({-kHalf + kWidth * s / n, low + (high - low) * (v + 1) / 2});
        }
    } else {
        std::vector<double> heights;
        for (int k = 0; k < n; ++k) heights.push_back(rng.uniform(low, high));
        // n steps need n + 1 points; the last repeats the first height so that the ends meet.
        heights.push_back(heights[0]);
        for (int k = 0; k <= n; ++k)
            pts.push_back({-kHalf + kWidth * k / n, heights[static_cast<std::size_t>(k)]});
    }
    // The body is closed along y = -0.2. These two base corners stay out of the returned points,
    // which peakCaps() reads as pure ridge.
    std::vector<Pt> outline{{-kHalf, -0.2}};
    outline.insert(outline.end(), pts.begin(), pts.end());
    outline.push_back({kHalf, -0.2});
    c.poly(outline, col);
    return pts;
}

// Snow caps on the peaks of a ridge's points: the top share of each peak's slopes.
void peakCaps(Canvas& c, const std::vector<Pt>& pts, Color col, double share) {
    // The first and last points have only one neighbour here, so a peak on the seam gets no cap.
    // Writing k + 1 < size() rather than k < size() - 1 also keeps an empty list from wrapping
    // round.
    for (std::size_t k = 1; k + 1 < pts.size(); ++k) {
        const Pt p0 = pts[k - 1], p = pts[k], p1 = pts[k + 1];
        // A peak must rise more than 0.3 above the higher of its neighbours, which leaves small
        // bumps and flat shoulders bare.
        if (!(p.y > p0.y && p.y > p1.y && p.y - std::max(p0.y, p1.y) > 0.3)) continue;
        // share runs from 0 at the peak to 1 at the neighbouring point. With a peak at 3.0, a
        // neighbour at 2.0 and a share of 0.35, the cap's edge on that slope lies at 2.65. The cap
        // keeps to the ridge's own slopes because both corners lie on them.
        const Pt a{p.x + (p0.x - p.x) * share, p.y + (p0.y - p.y) * share};
        const Pt b{p.x + (p1.x - p.x) * share, p.y + (p1.y - p.y) * share};
        const Pt mid{(a.x + b.x) / 2, (a.y + b.y) / 2 + 0.04};
        c.poly({a,
                {a.x + (mid.x - a.x) / 2, mid.y - 0.1},
                mid,
                {b.x + (mid.x - b.x) / 2, mid.y - 0.08},
                b,
                p},
               col);
    }
}

// A fir: a trunk and tiers of branches, one outline.
void pine(Canvas& c, double x, double foot, double h, Color col, int tiers = 3) {
    const double w = h * 0.42, trunk = h * 0.12;
    std::vector<Pt> pts{{x - 0.05, foot}, {x + 0.05, foot}, {x + 0.05, foot + trunk}};
    // The right side is gathered from the bottom up, while each left pair is put in front of the
    // earlier ones, so that side already runs from the top down. Joined through the tip, they make
    // one outline that doesn't cross itself.
    std::vector<Pt> right, left;
    for (int t = 0; t < tiers; ++t) {
        // Tiers start closer together than they are tall, so each overlaps the next. For h = 1 and
        // three tiers they start at 0.12, 0.35 and 0.59, and the first one's inner corner is at
        // 0.38, above the second one's start. The 0.6 added to tiers below keeps the top tier from
        // shrinking to nothing.
        const double y0 = foot + trunk + (h - trunk) * t / tiers * 0.8;
        const double half = w / 2 * (1 - t / (tiers + 0.6));
        right.push_back({x + half, y0});
        right.push_back({x + half * 0.35, y0 + (h - trunk) * 0.3});
        left.insert(left.begin(), {{x - half * 0.35, y0 + (h - trunk) * 0.3}, {x - half, y0}});
    }
    pts.insert(pts.end(), right.begin(), right.end());
    pts.push_back({x, foot + h});
    pts.insert(pts.end(), left.begin(), left.end());
    pts.push_back({x - 0.05, foot + trunk});
    c.poly(pts, col);
}

void roundTree(Canvas& c, double x, double foot, double h, Color crown, Color trunk) {
    // The trunk ends at the crown's centre and is drawn first, so the crown hides its top. For h =
    // 2 the trunk is 1.4 tall and the crown spans 0.8 to 2.0 above the foot.
    const double r = h * 0.3;
    c.box(x, foot + (h - r) / 2, r * 0.22, h - r, trunk);
    c.oval(x, foot + h - r, r * 2, r * 2, crown);
}

// A tapering bar from (x0, y0) to (x1, y1).
std::vector<Pt> branch(double x0, double y0, double x1, double y1, double w0, double w1) {
    const double dx = x1 - x0, dy = y1 - y0;
    double d = std::hypot(dx, dy);
    // When both ends coincide, a length of 1 avoids dividing by zero; the normal is then zero and
    // all four corners fall on the one point.
    if (d == 0) d = 1;
    const double nx = -dy / d, ny = dx / d;
    // w0 and w1 are full widths, so each corner is half of one away from the centre line. The
    // corners go along one side and back along the other.
    return {{x0 + nx * w0 / 2, y0 + ny * w0 / 2},
            {x1 + nx * w1 / 2, y1 + ny * w1 / 2},
            {x1 - nx * w1 / 2, y1 - ny * w1 / 2},
            {x0 - nx * w0 / 2, y0 - ny * w0 / 2}};
}

// A leafless tree: a trunk and crooked branches.
void bareTree(Canvas& c, double x, double foot, double h, Color col) {
    c.poly(branch(x, foot, x + 0.05, foot + h * 0.62, 0.22, 0.1), col);
    struct Limb {
        double ax, ay, bx, by, w;
    };
    // Limb ends are shares of h, measured from the tree's foot, but widths are in art units and
    // don't grow with the tree. The highest limb reaches 1.12 h, so a tree of height 2.0 stands
    // 2.24 tall.
    for (const Limb& l : {Limb{0.05, 0.55, -0.55, 0.95, 0.09}, Limb{0.05, 0.6, 0.5, 1.0, 0.08},
                          Limb{0.03, 0.4, 0.42, 0.62, 0.07}, Limb{-0.3, 0.8, -0.5, 1.08, 0.05},
                          Limb{0.3, 0.86, 0.22, 1.12, 0.045}, Limb{0.0, 0.6, -0.08, 1.05, 0.06}})
        c.poly(branch(x + l.ax * h, foot + l.ay * h, x + l.bx * h, foot + l.by * h, l.w, 0.02),
               col);
}

void cactus(Canvas& c, double x, double foot, double h, Color col) {
    const double w = h * 0.16;
    const json edge = outlined(darker(col, 0.75), 0.025);
    c.rounded(x, foot + h / 2, w, h, col, w / 2, edge);
    c.rounded(x - w * 1.3, foot + h * 0.5, w * 0.8, h * 0.36, col, w * 0.4, edge);
    // An arm's inner edge is 0.9 w from the middle and the stem's side 0.5 w. This bar spans 0.25
    // w to 1.35 w, overlapping both, and having no outline it also covers their edges where they
    // join.
    c.box(x - w * 0.8, foot + h * 0.36, w * 1.1, w * 0.6, col);
    c.rounded(x + w * 1.3, foot + h * 0.62, w * 0.8, h * 0.3, col, w * 0.4, edge);
    c.box(x + w * 0.8, foot + h * 0.5, w * 1.1, w * 0.6, col);
}

// A palm: a leaning trunk of rings, a crown of fronds and coconuts.
void palm(Canvas& c, double x, double foot, double h, double lean, Color trunk, Color leaf) {
    const Pt top{x + lean, foot + h};
    std::vector<Pt> right, left;
    for (int s = 0; s < 7; ++s) {
        // Squaring t lets the trunk leave the ground upright and bend more towards the top, while
        // its width narrows from 0.16 to 0.09.
        const double t = s / 6.0, px = x + lean * t * t, py = foot + h * t, w = 0.16 - 0.07 * t;
        right.push_back({px + w / 2, py});
        left.push_back({px - w / 2, py});
    }
    right.insert(right.end(), left.rbegin(), left.rend());
    c.poly(right, trunk);
    for (auto [angle, length] : {std::pair{160.0, 1.0},
                                 {120.0, 0.85},
                                 {60.0, 0.85},
                                 {20.0, 1.0},
                                 {-25.0, 0.8},
                                 {200.0, 0.8}}) {
        const double a = radians(angle);
        // The rise is flattened to 0.55 and a quarter of the length is taken off as droop. At 20
        // degrees and length 1.0 the tip ends about 0.06 below the crown, while the lifted middle
        // point makes the frond arch.
        const Pt tip{top.x + std::cos(a) * length,
                     top.y + std::sin(a) * length * 0.55 - 0.25 * length};
        const Pt mid{(top.x + tip.x) / 2, (top.y + tip.y) / 2 + 0.18};
        Pt n{-(tip.y - top.y), tip.x - top.x};
        double d = std::hypot(n.x, n.y);
        if (d == 0) d = 1;
        n = {n.x / d * 0.12, n.y / d * 0.12};
        c.poly({top, {mid.x + n.x, mid.y + n.y}, tip, {mid.x - n.x, mid.y - n.y}}, leaf);
    }
    c.oval(top.x - 0.06, top.y - 0.08, 0.13, 0.13, hex("#6b4a2a"));
    c.oval(top.x + 0.07, top.y - 0.1, 0.13, 0.13, hex("#5a3c20"));
}

// A block with a grid of windows (one layer a column of windows, drawn as one tall window
// with bars of the wall across it).
void building(Canvas& c, double x, double w, double h, Color col, Color window, int rows,
              int cols) {
    c.box(x, h / 2, w, h, col);
    // cols + 1 gaps leave the same space between the columns as at the walls. A wall 1.3 wide with
    // three columns has them 0.325 apart; 0.55 of that is 0.179, so the 0.16 limit sets the width.
    const double gap = w / (cols + 1), windowWidth = std::min(0.16, gap * 0.55);
    for (int k = 0; k < cols; ++k)
        c.box(x - w / 2 + gap * (k + 1), h * 0.55, windowWidth, h * 0.7, window);
    const double floorHeight = h * 0.7 / rows;
    // The bars must follow the windows to cut them into floors; rows - 1 bars are enough. For h =
    // 2.0 and four rows the glass spans 0.4 to 1.8 and the bars are centred at 0.75, 1.1 and 1.45.
    for (int r = 1; r < rows; ++r)
        c.box(x, h * 0.2 + floorHeight * r, w * 0.98, floorHeight * 0.35, col);
}

// s scales the whole pumpkin: the body is 1.2 s wide and its lower edge lies almost on foot. The
// face is added last, over the darker middle rib.
void pumpkin(Canvas& c, double x, double foot, double s, bool face) {
    c.oval(x, foot + s * 0.38, s * 1.2, s * 0.78, hex("#ff8a1c"), outlined(hex("#8a3a08"), 0.03));
    c.oval(x, foot + s * 0.38, s * 0.42, s * 0.76, hex("#d8650e"));
    c.box(x + 0.02, foot + s * 0.82, s * 0.12, s * 0.2, hex("#3f6a22"));
    if (!face) return;
    const Color glow = hex("#ffe066");
    c.poly({{x - s * 0.34, foot + s * 0.48},
            {x - s * 0.12, foot + s * 0.48},
            {x - s * 0.23, foot + s * 0.62}},
           glow);
    c.poly({{x + s * 0.12, foot + s * 0.48},
            {x + s * 0.34, foot + s * 0.48},
            {x + s * 0.23, foot + s * 0.62}},
           glow);
    c.poly({{x - s * 0.32, foot + s * 0.3},
            {x + s * 0.32, foot + s * 0.3},
            {x + s * 0.2, foot + s * 0.18},
            {x, foot + s * 0.24},
            {x - s * 0.2, foot + s * 0.18}},
           glow);
}

void crater(Canvas& c, double x, double y, double w, Color rim, Color hollow) {
    c.oval(x, y, w, w * 0.32, rim);
    // The hollow sits a little lower than the rim, leaving a band 0.09 w thick above it but only
    // 0.03 w below, which makes the crater look seen from a slant.
    c.oval(x, y - w * 0.03, w * 0.8, w * 0.2, hollow);
}

// ---- the twelve places ---------------------------------------------------------------------
// Each draws one depth of its place in its main colour (the far strip's or the near one's).

void meadow(Canvas& c, bool near, Color main) {
    if (!near) {
        ridge(c, 1.2, 2.3, 48, 3, main, true);
        for (Pt p : {Pt{-5, 2.0}, Pt{-4.6, 1.9}, Pt{3, 1.8}, Pt{6.5, 1.7}})
            c.oval(p.x, p.y, 0.5, 0.42, hex("#74b862"));
        return;
    }
    ridge(c, 0.9, 1.5, 48, 4, main, true);
    // Here, and in the other lists of trees, Pt's second number is the height of the tree, not a y
    // position; the foot is passed separately.
    for (Pt t : {Pt{-6.2, 1.7}, Pt{-2.4, 2.0}, Pt{1.8, 1.6}, Pt{5.4, 1.9}})
        roundTree(c, t.x, 0.9, t.y, hex("#3f9a3a"), hex("#6b4a2b"));
    for (double x : {-4.5, 0.1, 3.6, 7.0}) c.oval(x, 1.05, 0.9, 0.5, hex("#4aa03f"));
}

void dusk(Canvas& c, bool near, Color main) {
    if (!near) {
        ridge(c, 1.2, 3.1, 9, 11, main);
        return;
    }
    ridge(c, 0.8, 1.3, 48, 12, main, true);
    const Color barn = hex("#5a2f45"), lit = hex("#ffcf6a");
    c.poly({{-3.6, 1.0}, {-3.6, 1.9}, {-2.9, 2.4}, {-2.2, 1.9}, {-2.2, 1.0}}, barn);
    c.box(-2.9, 1.35, 0.36, 0.5, darker(barn, 0.7));
    c.box(-2.9, 2.0, 0.22, 0.16, lit);
    c.rounded(-1.7, 1.75, 0.5, 1.6, barn, 0.1);
    c.oval(-1.7, 2.55, 0.5, 0.4, barn);
    c.poly(branch(4.0, 1.0, 4.0, 2.3, 0.3, 0.1), barn);
    for (double angle : {20.0, 110.0, 200.0, 290.0}) {
        const double a = radians(angle);
        // The sails widen outwards, from 0.05 at the hub to 0.14 at the tip. The small oval drawn
        // afterwards covers the place where all four meet.
        c.poly(branch(4.0, 2.3, 4.0 + std::cos(a) * 0.65, 2.3 + std::sin(a) * 0.65, 0.05, 0.14),
               barn);
    }
    c.oval(4.0, 2.3, 0.16, 0.16, darker(barn, 0.7));
    for (double x : {-6.5, 1.0, 6.6}) c.oval(x, 1.05, 1.1, 0.45, darker(main, 0.8));
}

void night(Canvas& c, bool near, Color main) {
    if (!near) {
        ridge(c, 1.3, 3.2, 10, 21, main);
        return;
    }
    ridge(c, 0.5, 0.9, 48, 22, main, true);
    for (Pt t :
         {Pt{-7.3, 1.3}, Pt{-6.7, 1.6}, Pt{-6.0, 1.2}, Pt{-3.9, 1.5}, Pt{-3.3, 1.9}, Pt{-2.6, 1.4},
          Pt{0.4, 1.3}, Pt{1.0, 1.7}, Pt{3.9, 1.6}, Pt{4.6, 2.0}, Pt{5.3, 1.4}, Pt{7.2, 1.5}})
        pine(c, t.x, 0.6, t.y, hex("#0f1c33"));
    c.box(1.9, 1.0, 0.7, 0.5, hex("#142440"));
    c.poly({{1.45, 1.25}, {2.35, 1.25}, {1.9, 1.6}}, hex("#142440"));
    c.box(1.75, 1.02, 0.16, 0.14, hex("#ffd86a"));
}

void snow(Canvas& c, bool near, Color main) {
    if (!near) {
        const std::vector<Pt> pts = ridge(c, 1.0, 3.3, 8, 31, main);
        // Only a jagged ridge suits this: the sharp steps between its eight spans can pass the
        // height test in peakCaps().
        peakCaps(c, pts, hex("#ffffff"), 0.35);
        return;
    }
    ridge(c, 0.7, 1.1, 48, 32, main, true);
    for (Pt t : {Pt{-6.8, 1.5}, Pt{-6.1, 1.9}, Pt{-2.9, 1.6}, Pt{-2.2, 2.1}, Pt{1.7, 1.5},
                 Pt{4.3, 1.8}, Pt{5.0, 1.4}, Pt{7.1, 1.6}}) {
        const double x = t.x, h = t.y;
        pine(c, x, 0.8, h, hex("#2f5d55"));
        // The snow starts at 0.82 of the tree's height and is 0.1 h wide to each side, where the
        // fir itself is only about 0.04 h, so it overhangs the branches.
        c.poly({{x - h * 0.1, 0.8 + h * 0.82}, {x, 0.8 + h}, {x + h * 0.1, 0.8 + h * 0.82}},
               hex("#f7fbff"));
    }
}

void desert(Canvas& c, bool near, Color main) {
    if (!near) {
        ridge(c, 0.8, 2.0, 48, 41, main, true);
        c.poly({{2.0, 1.2}, {3.2, 2.5}, {4.4, 1.2}}, darker(main, 0.88));
        return;
    }
    ridge(c, 0.6, 1.2, 48, 42, main, true);
    for (Pt t : {Pt{-5.6, 1.5}, Pt{-0.8, 1.1}, Pt{3.9, 1.7}})
        cactus(c, t.x, 0.7, t.y, hex("#4f8a3a"));
    // For the stones the second number is a width, and their height follows from it.
    for (Pt r : {Pt{-3.2, 0.5}, Pt{1.6, 0.35}, Pt{6.6, 0.6}})
        c.oval(r.x, 0.85, r.y, r.y * 0.45, hex("#a86f35"));
}

void forest(Canvas& c, bool near, Color main) {
    if (!near) {
        ArtRandom rng(51);
        std::vector<Pt> pts{{-kHalf, -0.2}};
        // n must stay even: odd steps are raised by 0.35, so an odd n would end at 2.35 where the
        // strip began at 2.0. The two end points also get no random part, for the same reason.
        const int n = 40;
        for (int s = 0; s <= n; ++s) {  // a skyline of treetops
            double y = 2.0 + (s % 2 ? 0.35 : 0);
            if (0 < s && s < n) y += rng.uniform(-0.2, 0.3);
            pts.push_back({-kHalf + kWidth * s / n, y});
        }
        pts.push_back({kHalf, -0.2});
        c.poly(pts, main);
        return;
    }
    ridge(c, 0.5, 0.9, 48, 52, main, true);
    for (Pt t :
         {Pt{-7.0, 2.0}, Pt{-5.2, 2.3}, Pt{-1.8, 2.1}, Pt{0.3, 2.3}, Pt{3.2, 1.9}, Pt{6.0, 2.2}})
        pine(c, t.x, 0.6, t.y, hex("#1f5434"), 4);
    for (Pt t : {Pt{-3.6, 1.8}, Pt{1.8, 1.6}, Pt{4.7, 1.9}})
        roundTree(c, t.x, 0.6, t.y, hex("#2f7a40"), hex("#4a3420"));
}

void city(Canvas& c, bool near, Color main) {
    if (!near) {
        ArtRandom rng(61);
        std::vector<Pt> pts{{-kHalf, -0.2}};
        double x = -kHalf, h = rng.uniform(1.2, 2.6);
        const double first = h;
        while (x < kHalf - 0.01) {
            // Cutting the last width to what is left ends the skyline exactly at the strip's edge.
            // The 0.01 in the loop's condition keeps a rounding remainder from becoming a sliver
            // of a building.
            const double w = std::min(rng.uniform(0.6, 1.3), kHalf - x);
            pts.push_back({x, h});
            pts.push_back({x + w, h});
            if (rng.random() < 0.2)  // an antenna, before the roof's far corner
                pts.insert(pts.end() - 1,
                           {{x + w / 2 - 0.04, h}, {x + w / 2, h + 0.5}, {x + w / 2 + 0.04, h}});
            x += w;
            // Buildings are at most 1.3 wide, so the one that reaches the edge starts within 1.4
            // of it and gets the first one's height. From x = 6.5 a random height is still used,
            // but that building ends by 7.8 and the next takes first.
            h = x < kHalf - 1.4 ? rng.uniform(1.2, 2.8) : first;
        }
        pts.push_back({kHalf, first});
        pts.push_back({kHalf, -0.2});
        c.poly(pts, main);
        return;
    }
    const Color window = hex("#d8e6f5");
    struct Block {
        double x, w, h;
        int rows, cols;
    };
    for (const Block& b :
         {Block{-6.4, 1.3, 2.0, 4, 3}, Block{-4.3, 1.0, 1.4, 3, 2}, Block{-1.6, 1.4, 2.2, 5, 3},
          Block{1.2, 1.1, 1.6, 3, 2}, Block{3.5, 1.2, 2.1, 4, 3}, Block{6.2, 1.0, 1.3, 3, 2}})
        building(c, b.x, b.w, b.h, main, window, b.rows, b.cols);
    const Color pole = hex("#3a4556");
    for (double x : {-5.3, -0.1, 4.9}) {
        c.box(x, 0.75, 0.06, 1.5, pole);
        c.box(x + 0.12, 1.48, 0.28, 0.05, pole);
        c.oval(x + 0.24, 1.43, 0.12, 0.08, hex("#fff3b0"));
    }
}

void beach(Canvas& c, bool near, Color main) {
    if (!near) {
        const Color top = hex("#5fd0e6");
        // The sea's top edge is level at 1.3 across the full width, so it needs no matching at the
        // ends. The island drawn below has its base on that line.
        c.box(0, 0.6, kWidth, 1.4, top, graded(main, top));
        for (double x : {-6.2, -2.8, 0.6, 4.0, 6.9}) c.oval(x, 1.12, 0.9, 0.05, {1, 1, 1, 0.7f});
        c.poly({{2.2, 1.35}, {3.2, 1.35}, {3.0, 1.2}, {2.4, 1.2}}, hex("#ffffff"));
        c.poly({{2.7, 1.4}, {2.7, 2.2}, {3.15, 1.42}}, hex("#ff6b5a"));
        c.poly({{-5.2, 1.3}, {-4.6, 1.62}, {-3.9, 1.7}, {-3.2, 1.3}}, darker(main, 0.75));
        return;
    }
    ridge(c, 0.35, 0.75, 48, 72, main, true);
    // Only the first entry names its type, and the others are converted to it, so they must keep
    // its number and order of values. A negative lean bends the palm to the left.
    for (auto [x, h, lean] : {std::tuple{-5.8, 1.9, 0.5}, {-1.2, 1.6, -0.4}, {4.6, 2.0, 0.45}})
        palm(c, x, 0.45, h, lean, hex("#9a6a3a"), hex("#2f9a4a"));
    c.poly(branch(1.7, 0.5, 1.6, 1.35, 0.05, 0.05), hex("#6b5a4a"));
    c.poly({{1.0, 1.2}, {1.6, 1.5}, {2.2, 1.2}}, hex("#ff5a5a"));
}

void autumn(Canvas& c, bool near, Color main) {
    if (!near) {
        ridge(c, 1.1, 2.2, 48, 81, main, true);
        for (auto [x, y, col] : {std::tuple{-6.3, 1.9, "#e7a53a"},
                                 {-5.8, 2.0, "#c9562a"},
                                 {-1.2, 2.0, "#e7a53a"},
                                 {2.4, 1.9, "#c9562a"},
                                 {5.9, 1.8, "#f0c04a"}})
            c.oval(x, y, 0.55, 0.45, hex(col));
        return;
    }
    ridge(c, 0.6, 1.0, 48, 82, main, true);
    for (auto [x, h, a, b] : {std::tuple{-6.0, 2.0, "#e65a26", "#f29a2e"},
                              {-2.8, 1.7, "#f2c14a", "#e8872a"},
                              {0.9, 2.0, "#c8402a", "#e8762a"},
                              {4.3, 1.8, "#f29a2e", "#f2c14a"}}) {
        // The trunk ends 0.7 h up, inside the three ovals of leaves that are drawn over it.
        c.box(x, 0.6 + h * 0.35, 0.14, h * 0.7, hex("#5a3520"));
        c.oval(x - 0.25, 0.6 + h * 0.72, h * 0.5, h * 0.45, hex(a));
        c.oval(x + 0.22, 0.6 + h * 0.8, h * 0.48, h * 0.42, hex(b));
        c.oval(x, 0.6 + h * 0.95, h * 0.42, h * 0.36, hex(a));
    }
    for (auto [x, col] : {std::pair{-4.4, "#d9702a"}, {2.6, "#e8a23a"}, {6.8, "#c8502a"}})
        c.oval(x, 0.78, 0.7, 0.22, hex(col));
}

void canyon(Canvas& c, bool near, Color main) {
    if (!near) {
        const Color band = darker(main, 0.85);
        // A level base up to 1.0 makes the ends meet. The mesas start at 0.9, inside it, so no gap
        // shows at their feet.
        c.poly({{-kHalf, -0.2}, {-kHalf, 1.0}, {kHalf, 1.0}, {kHalf, -0.2}}, main);
        for (auto [x0, x1, top] :
             {std::tuple{-7.2, -3.6, 2.6}, {-1.4, 0.6, 2.1}, {2.6, 6.6, 2.9}}) {
            c.poly({{x0 - 0.5, 0.9},
                    {x0, top - 0.15},
                    {x0 + 0.2, top},
                    {x1 - 0.2, top},
                    {x1, top - 0.15},
                    {x1 + 0.5, 0.9}},
                   main);
            for (double k : {0.35, 0.65}) {
                // k is the band's share of the mesa's height, and slope shrinks with it to follow
                // the slanting sides. For a top of 2.6 and k = 0.35 the band's upper edge is at
                // 1.495 and reaches 0.325 beyond x0 and x1, plus 0.02.
                const double y = 0.9 + (top - 0.9) * k, slope = 0.5 * (1 - k);
                c.poly({{x0 - slope - 0.02, y},
                        {x1 + slope + 0.02, y},
                        {x1 + slope, y - 0.08},
                        {x0 - slope, y - 0.08}},
                       band);
            }
        }
        return;
    }
    ridge(c, 0.6, 1.0, 12, 92, main);
    for (Pt p : {Pt{-5.0, 1.7}, Pt{-4.6, 1.3}, Pt{0.4, 1.9}, Pt{4.6, 1.5}}) {
        c.poly({{p.x - 0.25, 0.7},
                {p.x - 0.16, 0.7 + p.y},
                {p.x + 0.16, 0.7 + p.y},
                {p.x + 0.25, 0.7}},
               main);
        // The cap is 0.5 wide on a column top of 0.32, so it juts out on both sides. Both share
        // the ridge's colour and merge with it into one silhouette.
        c.oval(p.x, 0.7 + p.y, 0.5, 0.22, main);
    }
    cactus(c, -2.2, 0.8, 0.9, hex("#5f8a3a"));
    cactus(c, 6.6, 0.8, 1.1, hex("#5f8a3a"));
}

void halloween(Canvas& c, bool near, Color main) {
    if (!near) {
        ridge(c, 1.0, 2.0, 48, 101, main, true);
        const Color house = hex("#170c24"), lit = hex("#ffb03a");
        c.poly({{-4.0, 1.5}, {-4.0, 2.4}, {-3.5, 2.9}, {-3.0, 2.4}, {-3.0, 1.5}}, house);
        c.poly({{-3.1, 1.5}, {-3.1, 2.7}, {-2.9, 3.25}, {-2.7, 2.7}, {-2.7, 1.5}}, house);
        c.box(-3.7, 2.1, 0.16, 0.2, lit);
        c.box(-3.3, 2.1, 0.16, 0.2, lit);
        c.box(-2.9, 2.6, 0.1, 0.16, lit);
        return;
    }
    ridge(c, 0.5, 0.9, 48, 102, main, true);
    bareTree(c, -5.8, 0.6, 2.0, hex("#120a1c"));
    bareTree(c, 3.6, 0.6, 1.8, hex("#120a1c"));
    for (double x : {-1.6, 4.3}) c.rounded(x, 0.85, 0.32, 0.45, hex("#4a3f5e"), 0.14);
    for (auto [x, s, face] : {std::tuple{-7.1, 0.45, false},
                              {-4.6, 0.6, true},
                              {-3.6, 0.4, false},
                              {-0.2, 0.7, true},
                              {0.6, 0.42, false},
                              {2.3, 0.55, true},
                              {5.2, 0.6, true},
                              {6.9, 0.4, false}})
        pumpkin(c, x, 0.62, s, face);
}

void moon(Canvas& c, bool near, Color main) {
    if (!near) {
        ArtRandom rng(111);
        std::vector<Pt> pts{{-kHalf, -0.2}};
        const int n = 32;
        for (int s = 0; s <= n; ++s) {  // rims of craters: a dip between two lips
            // A crater takes 8 steps of 0.5 units. Its lips, at phases 2 and 6, stand at 2.2 and
            // its middle, at phase 4, at 1.55. As n = 32 is four whole craters, both ends fall on
            // phase 0 at 1.55; another n should stay a multiple of 8.
            const int phase = s % 8;
            double y = 1.3 + (phase == 2 || phase == 6 ? 0.9 : phase % 2 ? 0.5 : 0.25);
            if (0 < s && s < n) y += rng.uniform(-0.15, 0.15);
            pts.push_back({-kHalf + kWidth * s / n, y});
        }
        pts.push_back({kHalf, -0.2});
        c.poly(pts, main);
        return;
    }
    ridge(c, 0.55, 0.95, 48, 112, main, true);
    const Color rim = hex("#8a8e9c"), hollow = hex("#3f4250");
    crater(c, -5.5, 0.7, 1.4, rim, hollow);
    crater(c, -0.6, 0.75, 0.9, rim, hollow);
    crater(c, 3.4, 0.7, 1.7, rim, hollow);
    crater(c, 6.6, 0.8, 0.7, rim, hollow);
    for (Pt r : {Pt{-3.2, 0.35}, Pt{1.5, 0.25}, Pt{5.3, 0.3}})
        c.oval(r.x, 0.85, r.y, r.y * 0.6, hex("#777b88"));
    c.box(1.0, 1.25, 0.04, 1.0, hex("#d8dbe2"));
    // The flag's left edge, at 1.02, touches the right side of the pole.
    c.box(1.26, 1.6, 0.48, 0.28, hex("#ff5a5a"));
}

using Place = void (*)(Canvas&, bool, Color);
// Entries are in the order of placeNames(), because the same index picks the name and the art. A
// new place has to go into both lists at the same position.
constexpr Place kPlaces[] = {meadow, dusk,  night,  snow,   desert,    forest,
                             city,   beach, autumn, canyon, halloween, moon};

}  // namespace

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference; the names view string literals.
const std::vector<std::string_view>& placeNames() {
    static const std::vector<std::string_view> names{"meadow", "dusk",   "night",     "snow",
                                                     "desert", "forest", "city",      "beach",
                                                     "autumn", "canyon", "halloween", "moon"};
    return names;
}

nlohmann::json backdrop(int place, bool near, Color main) {
    const double height = near ? kNearHeight : kFarHeight;
    // This is where art height 0 lies, measured from the strip's middle: 1.05 - 2 = -0.95 for the
    // near strip and -0.4 - 1.5 = -1.9 for the far one. Near art can therefore rise to 2.95 and
    // far art to 3.4 before passing the strip's top.
    Canvas canvas((near ? kNearLift : kFarLift) - height / 2);
    // place must be an index into placeNames(), 0 to 11, as it is used here unchecked.
    kPlaces[place](canvas, near, main);
    // The box itself is fully transparent: it only gives the strip its size, and all that shows
    // comes from the layers.
    return {{"shape", "box"},
            {"size", json::array({kWidth, height})},
            {"color", json::array({0, 0, 0, 0})},
            {"layers", canvas.take()}};
}

}  // namespace rl::art
