/*
 * Draws the game's interface pictures in code: icons, badges, reward and tutorial images, and
 * stretchable panels and buttons. Each drawing builds distance shapes, joins or cuts them, and
 * fills them onto a canvas from back to front, so the order of the fills decides what covers what.
 * Items that appear at several sizes take a transform, which lets boosters, rewards and tutorial
 * pages share one drawing. allAssets pairs each name and size with a drawing callback and paints
 * nothing itself. The one piece of shared state is the bold font, which must be set before a
 * callback that writes text runs.
 */
#include "Art.h"

#include <cmath>

namespace uikit {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Borrowed, not owned: the font must stay alive while drawings run. While it is null, textGlyph
// leaves the text out.
const Font* gBold = nullptr;

// One palette for everything.
namespace pal {
const C ink = hex(0x3A2D5C);
const C white = hex(0xFFFFFF);
const C cream = hex(0xFFFBF3);
const C blue = hex(0x4DA8FF);
const C green = hex(0x4CCB6A);
const C orange = hex(0xFFA53D);
const C red = hex(0xFF5C6C);
const C purple = hex(0x9F7BFF);
const C pink = hex(0xFF6FA8);
const C grey = hex(0xB9B5CB);
const C gold = hex(0xFFD04A);
const C goldDeep = hex(0xF2A422);
const C skin = hex(0xFFD3AE);
// The two ends of the range that tabIcon recolours an unselected tab into.
const C offDark = hex(0x8C87A6);
const C offLight = hex(0xEAE7F3);
}  // namespace pal

// Maps the 128-unit design grid onto a canvas position and size, so one
// drawing can be reused at other scales (rewards, tutorial pages).
struct Xf {
    // Canvas point where the middle of the design grid, (64, 64), lands.
    V o{64, 64};
    double s = 1.0;
    // With o = (42, 66) and s = 0.5, design point (64, 60) lands at (42, 66 - 2) = (42, 64).
    // Lengths go through l(), so a radius of 46 becomes 23; a position or length that skips p() or
    // l() would not follow the scale.
    V p(double x, double y) const { return o + V{(x - 64) * s, (y - 64) * s}; }
    double l(double v) const { return v * s; }
};

// Leaves coordinates unchanged, for drawings that fill a 128 x 128 canvas.
const Xf kIcon{};

// Darker shade that keeps the colour saturated (plain scaling turns orange brown).
C deepen(C c) {
    // The power takes more from low channels than from high ones: 1.0 becomes about 0.74, but 0.5
    // becomes about 0.29. That widens the distance between channels, which keeps the hue strong.
    // Alpha is passed through.
    auto f = [](double v) { return std::pow(v * 0.8, 1.35); };
    return {f(c.r), f(c.g), f(c.b), c.a};
}

// Sticker look: soft drop shadow and a dark ink outline around the silhouette.
void sticker(Canvas& cv, const Xf& t, const Sdf& silhouette, double outline = 5.0) {
    // The shadow goes first, then ink over the whole silhouette, not just its border. Callers must
    // therefore paint their parts afterwards, and what stays visible is the grown rim. A part left
    // out of the silhouette gets neither outline nor shadow.
    cv.fill(move(grow(silhouette, t.l(outline)), V{0, t.l(3.5)}), withAlpha(hex(0x1E1433), 0.22), t.l(5));
    cv.fill(grow(silhouette, t.l(outline)), pal::ink);
}

// Cutting the highlight to the body keeps it from spilling over the edge. Callers often pass a
// body shrunk by 5 or so, which leaves a band along the edge without shine.
void gloss(Canvas& cv, const Sdf& body, const Sdf& highlight, double a = 0.45) {
    cv.fill(inter(body, highlight), withAlpha(pal::white, a));
}

void textGlyph(Canvas& cv, const std::string& s, double px, V centre, const Paint& paint, double outline = 0,
               C outlineColour = pal::ink) {
    // Without a font the rest of the drawing still appears, just with no letters.
    if (!gBold) return;
    // The mask is made at the size of the canvas, with the centre given in canvas pixels, so it
    // can be filled without an offset.
    Mask m = gBold->text(s, px, cv.w(), cv.h(), centre.x, centre.y);
    // The widened mask goes underneath, so the text covers all but its border.
    if (outline > 0) cv.fillMask(dilate(m, outline), solid(outlineColour));
    cv.fillMask(m, paint);
}

// ---- items ----------------------------------------------------------------

void coin(Canvas& cv, const Xf& t, bool withSticker = true) {
    // Two equal circles, the lower one 7 units down: the crescent left showing under the face
    // reads as the coin's thickness. Both belong to the silhouette, so the outline runs around the
    // thickness too.
    Sdf face = circle(t.p(64, 60), t.l(46));
    Sdf edge = circle(t.p(64, 67), t.l(46));
    if (withSticker) sticker(cv, t, unite(face, edge));
    cv.fill(edge, hex(0xE08A1C));
    cv.fill(face, vgrad(t.p(0, 14).y, hex(0xFFE680), t.p(0, 106).y, hex(0xFFB52E)));
    cv.fill(stroke(circle(t.p(64, 60), t.l(35)), t.l(4)), withAlpha(hex(0xE59A22), 0.85));
    Sdf st = grow(star(t.p(64, 61), 5, t.l(19), t.l(8.5)), t.l(2.5));
    // A darker copy, shifted right and down and painted first, makes the star look raised.
    cv.fill(move(st, V{t.l(1.5), t.l(2.5)}), hex(0xE59A22));
    cv.fill(st, hex(0xFFF4B8));
    gloss(cv, grow(face, -t.l(5)), ellipse(t.p(44, 36), V{t.l(18), t.l(10)}), 0.6);
}

void bomb(Canvas& cv, const Xf& t) {
    Sdf body = circle(t.p(58, 74), t.l(40));
    // Turned about its own centre, so the cap tilts by 45 degrees without leaving its place
    // between body and fuse.
    Sdf cap = rotate(roundBox(t.p(86, 42), V{t.l(12), t.l(9)}, t.l(4)), t.p(86, 42), -kPi / 4);
    Sdf fuse = polyline({t.p(90, 38), t.p(98, 28), t.p(100, 18)}, t.l(3.5));
    sticker(cv, t, unite({body, cap, fuse}));
    cv.fill(fuse, hex(0xD9A066));
    cv.fill(cap, vgrad(t.p(0, 30).y, hex(0xC2BFD6), t.p(0, 54).y, hex(0x807C9C)));
    // The gradient is centred above and to the left of the body's centre, on the same side as the
    // highlight below, so the light seems to come from one direction.
    cv.fill(body, radial(t.p(44, 56), t.l(70), hex(0x76719A), hex(0x24203A)));
    gloss(cv, body, rotate(ellipse(t.p(40, 56), V{t.l(14), t.l(8)}), t.p(40, 56), -0.7), 0.6);
    cv.fill(circle(t.p(30, 76), t.l(4)), withAlpha(pal::white, 0.35));
    // Spark at the end of the fuse.
    Sdf spark = grow(star(t.p(101, 15), 8, t.l(13), t.l(6), 0.2), t.l(1));
    // The spark is not in the silhouette given to sticker. It gets this orange edge in place of an
    // ink outline, and it is painted after the fuse so that it covers the fuse's tip at (100, 18).
    cv.fill(grow(spark, t.l(2.5)), hex(0xFF8A2A));
    cv.fill(spark, hex(0xFFE14D));
    cv.fill(circle(t.p(101, 15), t.l(4)), pal::white);
}

void bucket(Canvas& cv, const Xf& t) {
    Sdf body = grow(polygon({t.p(34, 54), t.p(94, 54), t.p(86, 106), t.p(42, 106)}), t.l(6));
    // Y grows downwards, so the angles from pi to 2 pi give the upper half of the circle; the
    // handle's top is at y = 54 - 36 = 18.
    Sdf handle = arc(t.p(64, 54), t.l(36), t.l(3.5), kPi, 2 * kPi);
    Sdf rim = ellipse(t.p(64, 52), V{t.l(39), t.l(11)});
    Sdf drips = unite({capsule(t.p(44, 56), t.p(44, 72), t.l(5)), capsule(t.p(60, 56), t.p(60, 86), t.l(6)),
                       capsule(t.p(80, 56), t.p(80, 70), t.l(5))});
    sticker(cv, t, unite({body, handle, rim}));
    // Before the body and rim, which then hide the ends of the handle.
    cv.fill(handle, hex(0x9FA3BE));
    cv.fill(body, vgrad(t.p(0, 50).y, hex(0x6CC0FF), t.p(0, 112).y, hex(0x2E80E6)));
    cv.fill(inter(body, roundBox(t.p(64, 84), V{t.l(60), t.l(4)}, t.l(2))), withAlpha(pal::white, 0.35));
    gloss(cv, body, roundBox(t.p(41, 80), V{t.l(4), t.l(16)}, t.l(4)), 0.5);
    cv.fill(rim, hex(0xDDEBFF));
    Sdf paint = ellipse(t.p(64, 53), V{t.l(32), t.l(7.5)});
    // The drips come after the rim so that paint seems to run over its front edge, and the paint
    // surface comes later to hide their tops. Cutting them to the body keeps them off the
    // background.
    cv.fill(inter(drips, body), hex(0xE7488F));
    // The same shape shrunk by half a unit leaves a thin darker border from the fill before.
    cv.fill(grow(inter(drips, body), -t.l(0.5)), hex(0xFF5FA2));
    cv.fill(paint, vgrad(t.p(0, 46).y, hex(0xFF8CC0), t.p(0, 60).y, hex(0xF04F95)));
    cv.fill(ellipse(t.p(54, 51), V{t.l(9), t.l(2.5)}), withAlpha(pal::white, 0.55));
}

void magnifier(Canvas& cv, const Xf& t) {
    Sdf frame = circle(t.p(54, 54), t.l(40));
    Sdf handle = capsule(t.p(84, 84), t.p(106, 106), t.l(11));
    sticker(cv, t, unite(frame, handle));
    cv.fill(handle, vgrad(t.p(0, 80).y, hex(0xFFB65C), t.p(0, 116).y, hex(0xF07F1A)));
    // A dark collar at the joint, one unit wider than the handle. The frame is painted next and
    // covers its inner end, so a band remains between frame and handle.
    cv.fill(capsule(t.p(80, 80), t.p(86, 86), t.l(12)), pal::ink);
    cv.fill(frame, vgrad(t.p(0, 14).y, hex(0xB89BFF), t.p(0, 94).y, hex(0x7A55E6)));
    Sdf lens = circle(t.p(54, 54), t.l(30));
    // The lens edge ends at radius 31.5 and the frame at 40, which leaves 8.5 units of the frame's
    // purple visible.
    cv.fill(grow(lens, t.l(1.5)), hex(0x5E3FC4));
    cv.fill(lens, radial(t.p(46, 44), t.l(40), hex(0xF4FBFF), hex(0xBFE6FF)));
    textGlyph(cv, "?", t.l(44), t.p(55, 56), solid(hex(0x7A55E6)));
    // These angles lie in the upper left of the lens. The shine comes after the question mark so
    // that it lies on top of the letter, like a reflection on glass.
    gloss(cv, lens, arc(t.p(54, 54), t.l(22), t.l(3), kPi * 1.05, kPi * 1.45), 0.9);
}

void padlock(Canvas& cv, const Xf& t) {
    // A half circle with two straight legs. The legs run down to y = 64 while the body starts at y
    // = 86 - 30 = 56, so the body, painted later, hides where they end.
    Sdf shackle = unite({arc(t.p(64, 50), t.l(22), t.l(7), kPi, 2 * kPi), capsule(t.p(42, 50), t.p(42, 64), t.l(7)),
                         capsule(t.p(86, 50), t.p(86, 64), t.l(7))});
    Sdf body = roundBox(t.p(64, 86), V{t.l(38), t.l(30)}, t.l(12));
    sticker(cv, t, unite(shackle, body));
    cv.fill(shackle, vgrad(t.p(0, 22).y, hex(0xE4E6F2), t.p(0, 66).y, hex(0x9A9DB8)));
    cv.fill(arc(t.p(64, 50), t.l(22), t.l(2), kPi * 1.2, kPi * 1.5), withAlpha(pal::white, 0.8));
    cv.fill(body, vgrad(t.p(0, 56).y, hex(0xFFDC66), t.p(0, 116).y, hex(0xF29A1E)));
    gloss(cv, grow(body, -t.l(5)), roundBox(t.p(64, 64), V{t.l(30), t.l(4)}, t.l(4)), 0.5);
    // A round top joined to a wedge that widens from 6 to 10 units before it is grown.
    Sdf hole = unite(circle(t.p(64, 81), t.l(7.5)), grow(polygon({t.p(61, 84), t.p(67, 84), t.p(69, 99), t.p(59, 99)}), t.l(1.5)));
    cv.fill(hole, hex(0x6B3F12));
}

// A round push button: face, darker lip underneath, top gloss.
void roundButton(Canvas& cv, C base, double r = 55) {
    // The lip is the same circle 6 pixels lower, so it shows as a thick lower edge. Buttons use
    // fixed positions on a 128 pixel canvas, and the glyphs are laid out around the face's centre
    // (64, 60), not the canvas centre.
    Sdf lip = circle({64, 66}, r);
    Sdf face = circle({64, 60}, r);
    cv.fill(circle({64, 69}, r), withAlpha(hex(0x1E1433), 0.25), 6);
    cv.fill(lip, deepen(base));
    cv.fill(face, vgrad(60 - r, shade(base, 1.18), 60 + r, base));
    cv.fill(stroke(face, 3), withAlpha(shade(base, 0.8), 0.6));
    gloss(cv, grow(face, -5), ellipse({64, 30}, V{r * 0.68, r * 0.34}), 0.32);
}

// White glyph on a round button with a darker drop below it.
void buttonGlyph(Canvas& cv, C base, const Sdf& g, C colour = pal::white) {
    // The drop is a darker shade of the button's own colour, so base must be the colour that
    // roundButton was given.
    cv.fill(move(g, V{0, 3.5}), withAlpha(shade(base, 0.55), 0.55), 1.5);
    cv.fill(g, colour);
}

void slash(Canvas& cv) {
    // Runs through (64, 60), the middle of the button face. The white border, 4 pixels wide,
    // separates the red line from the glyph beneath.
    Sdf s = capsule({36, 32}, {92, 88}, 6.5);
    cv.fill(move(grow(s, 4), V{0, 2}), withAlpha(hex(0x1E1433), 0.2), 2);
    cv.fill(grow(s, 4), pal::white);
    cv.fill(s, pal::red);
}

Sdf speakerGlyph() { return grow(polygon({{34, 49}, {47, 49}, {65, 33}, {65, 87}, {47, 71}, {34, 71}}), 3.5); }
Sdf wavesGlyph() {
    // The two arcs span 0.85 radians, about 49 degrees, above and below the horizontal on the
    // speaker's right.
    return unite(arc({64, 60}, 14, 4.5, -0.85, 0.85), arc({64, 60}, 27, 4.5, -0.85, 0.85));
}
Sdf noteGlyph() {
    // The second head and stem are the first pair moved by (36, -8), so a change to one pair has
    // to be made to the other, and the beam's slope must still meet both stems.
    Sdf h1 = rotate(ellipse({47, 82}, V{12, 9}), {47, 82}, -0.35);
    Sdf h2 = rotate(ellipse({83, 74}, V{12, 9}), {83, 74}, -0.35);
    Sdf s1 = capsule({56.5, 79}, {56.5, 36}, 4);
    Sdf s2 = capsule({92.5, 71}, {92.5, 28}, 4);
    Sdf beam = grow(polygon({{55, 32}, {94, 23}, {94, 33}, {55, 42}}), 2.5);
    return unite({h1, h2, s1, s2, beam});
}
Sdf sparklesGlyph() {
    return unite({grow(star({56, 64}, 4, 30, 8), 2.5), grow(star({90, 36}, 4, 13, 4), 1.5),
                  grow(star({92, 84}, 4, 9, 3), 1.2)});
}
Sdf phoneGlyph() { return roundBox({64, 60}, V{18, 28}, 7); }
// The left arcs are the right ones turned around pi, so they mirror each other across the phone.
// The inner radius of 29 stays clear of the phone's half width of 18.
Sdf vibesGlyph() {
    return unite({arc({64, 60}, 29, 3.5, -0.55, 0.55), arc({64, 60}, 39, 3.5, -0.5, 0.5),
                  arc({64, 60}, 29, 3.5, kPi - 0.55, kPi + 0.55), arc({64, 60}, 39, 3.5, kPi - 0.5, kPi + 0.5)});
}
Sdf arrowGlyph(bool left) {
    Sdf a = grow(unite(polygon({{28, 60}, {58, 32}, {58, 88}}), roundBox({74, 60}, V{24, 10}, 5)), 2);
    if (left) return a;
    // The right arrow is the left one looked up at a mirrored x: the corner at x = 28 appears at
    // 128 - 28 = 100. The shape is captured by value because the result outlives this call.
    return [a](V p) { return a(V{128 - p.x, p.y}); };
}
Sdf crossGlyph() { return unite(capsule({42, 38}, {86, 82}, 9.5), capsule({86, 38}, {42, 82}, 9.5)); }
Sdf gearGlyph() {
    std::vector<Sdf> teeth{circle({64, 60}, 27)};
    // One tooth above the centre is turned in steps of 45 degrees. It reaches from 22 to 40 units
    // from the centre, so its foot overlaps the disc of radius 27 and no gap shows.
    for (int i = 0; i < 8; ++i)
        teeth.push_back(rotate(roundBox({64, 60 - 31}, V{7, 9}, 3), {64, 60}, i * kPi / 4));
    // Cut out rather than painted, so the button's colour shows through the hole.
    return subtract(unite(teeth), circle({64, 60}, 11));
}

enum class Toggle { Sound, Music, Effects, Vibration };

// Draws both states of a setting. Off differs in three ways: a grey button, a slightly duller
// glyph and a red slash. Sound and vibration also lose their waves.
void toggle(Canvas& cv, Toggle kind, bool on) {
    C base = on ? pal::green : pal::grey;
    roundButton(cv, base);
    C glyph = on ? pal::white : hex(0xF7F6FB);
    switch (kind) {
        case Toggle::Sound:
            // Without waves the speaker alone would look off to the left. Moving it 10 pixels
            // takes the middle of its shape from x = 49.5 to 59.5, closer to the face's centre at
            // 64.
            buttonGlyph(cv, base, on ? unite(speakerGlyph(), wavesGlyph()) : move(speakerGlyph(), V{10, 0}), glyph);
            break;
        case Toggle::Music: buttonGlyph(cv, base, noteGlyph(), glyph); break;
        case Toggle::Effects: buttonGlyph(cv, base, sparklesGlyph(), glyph); break;
        case Toggle::Vibration: {
            buttonGlyph(cv, base, on ? unite(phoneGlyph(), vibesGlyph()) : phoneGlyph(), glyph);
            // The screen and the home dot are painted in nearly the button's colour, so they look
            // like holes in the white phone.
            cv.fill(roundBox({64, 57}, V{11.5, 18}, 2.5), shade(base, 1.08));
            cv.fill(circle({64, 81}, 3), shade(base, 1.08));
            break;
        }
    }
    // Last, so that the slash crosses the finished glyph.
    if (!on) slash(cv);
}

// Needs a round button painted beneath it first. The sheet's top and bottom edges zigzag at x = 52
// and x = 76, and the tinted middle panel and the fold lines use those same x values, so they have
// to move together.
void mapGlyph(Canvas& cv, C base) {
    Sdf sheet = grow(polygon({{32, 40}, {52, 32}, {76, 40}, {96, 32}, {96, 82}, {76, 90}, {52, 82}, {32, 90}}), 2.5);
    buttonGlyph(cv, base, sheet);
    cv.fill(inter(sheet, polygon({{52, 32}, {76, 40}, {76, 90}, {52, 82}})), hex(0xE9F1FF));
    cv.fill(capsule({52, 34}, {52, 82}, 1.2), withAlpha(shade(base, 0.7), 0.5));
    cv.fill(capsule({76, 41}, {76, 88}, 1.2), withAlpha(shade(base, 0.7), 0.5));
    cv.fill(polyline({{38, 78}, {50, 68}, {62, 74}}, 2), withAlpha(pal::blue, 0.7));
    // The triangle's tip at (72, 74) marks the spot; the circle overlaps its upper edge to form
    // one drop.
    Sdf pin = unite(circle({72, 52}, 11), grow(polygon({{64, 58}, {80, 58}, {72, 74}}), 1));
    cv.fill(grow(pin, 2.5), pal::ink);
    cv.fill(pin, pal::red);
    cv.fill(circle({72, 52}, 4.5), pal::white);
}

// ---- home tabs ------------------------------------------------------------

void house(Canvas& cv) {
    Sdf roof = grow(polygon({{64, 22}, {108, 60}, {20, 60}}), 6);
    Sdf chimney = roundBox({92, 34}, V{7, 13}, 2);
    Sdf body = roundBox({64, 86}, V{35, 28}, 8);
    // The fills below rely on overlap: the roof comes after the chimney and the body, hiding the
    // chimney's foot and the body's top edge.
    sticker(cv, kIcon, unite({roof, chimney, body}));
    cv.fill(chimney, hex(0xC9624F));
    cv.fill(body, vgrad(58, hex(0xFFF6E0), 114, hex(0xFFE2B0)));
    cv.fill(roof, vgrad(16, hex(0xFF8A7A), 66, hex(0xE8484E)));
    gloss(cv, roof, capsule({44, 46}, {60, 32}, 4), 0.45);
    Sdf door = roundBox4({64, 99}, V{11, 16}, 10, 10, 2, 2);
    cv.fill(grow(door, 3), pal::ink);
    cv.fill(door, vgrad(82, hex(0x6CC0FF), 114, hex(0x2E80E6)));
    cv.fill(circle({70, 100}, 2), pal::gold);
    // Both windows sit 25 pixels from the middle. With outlines, a window reaches to within 51 and
    // the door out to 50, so a wider door or window would collide.
    for (double x : {39.0, 89.0}) {
        Sdf win = roundBox({x, 82}, V{9, 9}, 3);
        cv.fill(grow(win, 3), pal::ink);
        cv.fill(win, hex(0xFFE680));
        cv.fill(capsule({x - 9, 82}, {x + 9, 82}, 1.2), hex(0xE0A030));
    }
}

void pictureFrame(Canvas& cv) {
    Sdf outer = roundBox({62, 62}, V{50, 42}, 10);
    Sdf hrt = heart({98, 94}, 30);
    sticker(cv, kIcon, unite(outer, hrt));
    cv.fill(outer, vgrad(20, hex(0xFFC36A), 104, hex(0xF08A2A)));
    Sdf inner = roundBox({62, 62}, V{38, 30}, 5);
    cv.fill(grow(inner, 2.5), hex(0xB8621A));
    cv.fill(inner, vgrad(32, hex(0x8FD0FF), 92, hex(0xE2F4FF)));
    // The hills are big circles centred below the picture. Cutting them to the inner frame leaves
    // just their tops, at y = 72 and y = 76, above the lower edge at 92.
    cv.fill(inter(inner, circle({40, 112}, 40)), hex(0x6FD27A));
    cv.fill(inter(inner, circle({92, 118}, 42)), hex(0x45B85A));
    cv.fill(inter(inner, circle({78, 46}, 9)), hex(0xFFD54A));
    // The frame has by now covered part of the ink that sticker put around the heart, so the
    // outline is painted again where the two overlap.
    cv.fill(grow(hrt, 5), pal::ink);
    cv.fill(hrt, vgrad(78, hex(0xFF9CC6), 112, hex(0xF0468E)));
    gloss(cv, hrt, circle({89, 86}, 4.5), 0.7);
}

void camera(Canvas& cv) {
    Sdf body = roundBox({62, 72}, V{48, 33}, 12);
    Sdf bump = roundBox({46, 40}, V{16, 9}, 5);
    Sdf badge = circle({102, 32}, 17);
    sticker(cv, kIcon, unite({body, bump, badge}));
    cv.fill(bump, hex(0x2E80E6));
    cv.fill(body, vgrad(40, hex(0x6CC0FF), 106, hex(0x2E80E6)));
    gloss(cv, body, roundBox({62, 48}, V{40, 4}, 4), 0.35);
    // Three circles on one centre, largest first: each smaller one leaves a ring of the one
    // before.
    cv.fill(circle({62, 74}, 25), pal::ink);
    cv.fill(circle({62, 74}, 20), hex(0xDDEBFF));
    cv.fill(circle({62, 74}, 15), radial({56, 68}, 22, hex(0x6F8FE8), hex(0x1F2B5A)));
    cv.fill(circle({56, 68}, 4.5), withAlpha(pal::white, 0.85));
    cv.fill(roundBox({26, 54}, V{6, 4}, 2), hex(0xFFE680));
    cv.fill(grow(badge, 0), vgrad(14, hex(0x7BE58A), 50, hex(0x2FAE4C)));
    cv.fill(unite(capsule({102, 24}, {102, 40}, 3.5), capsule({94, 32}, {110, 32}, 3.5)), pal::white);
}

void tabIcon(Canvas& cv, const std::function<void(Canvas&)>& drawOn, bool on) {
    drawOn(cv);
    // Recolours the finished drawing by brightness, so outlines, fills and highlights remain apart
    // in the grey version. This also means that a tab needs just one drawing for both states.
    if (!on) cv.tintByLuma(pal::offDark, pal::offLight);
}

// ---- rewards and gift -----------------------------------------------------

void rewardGlow(Canvas& cv) {
    std::vector<Sdf> rays;
    for (int i = 0; i < 12; ++i) {
        double a = i * kPi / 6;
        // Rays are 30 degrees apart and reach 0.13 radians to each side, about 15 degrees in all,
        // so rays and gaps are nearly equal. Their length of 70 goes beyond the circle of 60 that
        // trims them, which gives every ray a rounded end.
        rays.push_back(polygon({{64, 64}, V{64, 64} + V{std::cos(a - 0.13), std::sin(a - 0.13)} * 70,
                                V{64, 64} + V{std::cos(a + 0.13), std::sin(a + 0.13)} * 70}));
    }
    Sdf rayShape = inter(unite(rays), circle({64, 64}, 60));
    // The fade reaches zero alpha at the same radius of 60 that bounds the rays, so the glow has
    // no hard edge. Callers paint this before the reward itself.
    cv.fill(rayShape, radial({64, 64}, 60, withAlpha(hex(0xFFF0A0), 0.75), withAlpha(hex(0xFFF0A0), 0.0)));
    cv.fill(circle({64, 64}, 44), radial({64, 64}, 44, withAlpha(hex(0xFFF6C8), 0.95), withAlpha(hex(0xFFF6C8), 0.0)), 8);
}

void sparkle(Canvas& cv, V c, double r) {
    // The arms and their rounding follow r, but the golden border keeps a width of 2 pixels at any
    // size.
    Sdf s = grow(star(c, 4, r, r * 0.3), r * 0.08);
    cv.fill(grow(s, 2), withAlpha(hex(0xF2A422), 0.9));
    cv.fill(s, pal::white);
}

void coinPile(Canvas& cv) {
    // The front coin is last and slightly larger. Each coin brings its own outline, which keeps
    // them apart where they overlap.
    coin(cv, Xf{{42, 66}, 0.5});
    coin(cv, Xf{{86, 66}, 0.5});
    coin(cv, Xf{{64, 84}, 0.56});
    sparkle(cv, {100, 30}, 12);
}

void chest(Canvas& cv) {
    Sdf box = roundBox({64, 88}, V{44, 24}, 8);
    Sdf lid = roundBox4({64, 58}, V{46, 14}, 16, 16, 4, 4);
    Sdf heap = unite({circle({42, 44}, 14), circle({64, 38}, 16), circle({86, 44}, 14)});
    sticker(cv, kIcon, unite({box, lid, heap}));
    // The middle coin is last so that it lies over its neighbours. The box and lid are painted
    // after the loop and hide the lower parts, so the coins seem to rise from inside.
    for (V c : {V{42, 44}, V{86, 44}, V{64, 38}}) {
        // The test on y picks out the middle coin, at y = 38: it gets radius 15, the outer ones at
        // y = 44 get 13. Moving a coin across y = 40 would change its size as well.
        Sdf k = circle(c, c.y < 40 ? 15 : 13);
        cv.fill(grow(k, 2.5), pal::ink);
        cv.fill(k, vgrad(c.y - 14, hex(0xFFE680), c.y + 14, hex(0xFFB52E)));
        cv.fill(stroke(circle(c, c.y < 40 ? 10 : 8.5), 2.5), withAlpha(hex(0xE59A22), 0.85));
    }
    cv.fill(box, vgrad(64, hex(0xC27A3E), 112, hex(0x8A4E22)));
    cv.fill(lid, vgrad(44, hex(0xD8904C), 72, hex(0xA8642E)));
    cv.fill(capsule({22, 72}, {106, 72}, 2.5), pal::ink);
    for (double x : {36.0, 92.0}) {
        // Cutting the bands to the joined box and lid makes them end at the chest's edge. They
        // come after the dark seam and therefore run across it.
        cv.fill(inter(unite(box, lid), roundBox({x, 80}, V{6, 40}, 1)), vgrad(44, pal::gold, 112, pal::goldDeep));
    }
    Sdf plate = roundBox({64, 76}, V{9, 11}, 3);
    cv.fill(grow(plate, 2.5), pal::ink);
    cv.fill(plate, vgrad(64, hex(0xFFE680), 88, pal::goldDeep));
    cv.fill(circle({64, 75}, 2.5), pal::ink);
    gloss(cv, lid, roundBox({64, 50}, V{36, 3}, 3), 0.35);
    sparkle(cv, {108, 26}, 11);
    sparkle(cv, {20, 34}, 8);
}

void gift(Canvas& cv) {
    Sdf box = roundBox({64, 90}, V{40, 27}, 8);
    Sdf lid = roundBox({64, 58}, V{47, 12}, 6);
    Sdf loopL = rotate(ellipse({46, 36}, V{18, 11}), {46, 36}, 0.45);
    Sdf loopR = rotate(ellipse({82, 36}, V{18, 11}), {82, 36}, -0.45);
    sticker(cv, kIcon, unite({box, lid, loopL, loopR}));
    cv.fill(box, vgrad(62, hex(0xFF86B6), 118, hex(0xE2447F)));
    gloss(cv, box, roundBox({40, 88}, V{5, 14}, 4), 0.35);
    // A line centred on the lid's lower edge at y = 70. The lid is painted next and covers the
    // upper half, which leaves the lower half as its shadow on the box.
    cv.fill(capsule({24, 70}, {104, 70}, 2.5), withAlpha(hex(0xB82E64), 0.7));
    cv.fill(lid, vgrad(46, hex(0xFFA3C8), 70, hex(0xFF6FA8)));
    Sdf ribbonV = roundBox({64, 80}, V{9, 34}, 1);
    cv.fill(inter(unite(box, lid), ribbonV), vgrad(46, hex(0xFFE680), 118, pal::goldDeep));
    cv.fill(loopL, vgrad(24, hex(0xFFE680), 48, pal::goldDeep));
    cv.fill(loopR, vgrad(24, hex(0xFFE680), 48, pal::goldDeep));
    // Smaller, darker ellipses with the same tilt as the loops make them look hollow. The knot
    // comes later and hides where the loops meet.
    cv.fill(rotate(ellipse({49, 37}, V{8, 4}), {49, 37}, 0.45), hex(0xD98A14));
    cv.fill(rotate(ellipse({79, 37}, V{8, 4}), {79, 37}, -0.45), hex(0xD98A14));
    Sdf knot = roundBox({64, 42}, V{9, 8}, 4);
    cv.fill(grow(knot, 3), pal::ink);
    cv.fill(knot, vgrad(34, hex(0xFFE680), 50, pal::goldDeep));
    gloss(cv, lid, roundBox({50, 52}, V{14, 2.5}, 2.5), 0.5);
}

void finished(Canvas& cv) {
    Sdf disc = circle({64, 62}, 48);
    sticker(cv, kIcon, disc);
    cv.fill(disc, vgrad(14, hex(0x7BE58A), 110, hex(0x2FAE4C)));
    gloss(cv, grow(disc, -5), ellipse({64, 34}, V{30, 14}), 0.35);
    // The same tick is used for the soft shadow and the white mark, so both follow when its points
    // change.
    Sdf tick = polyline({{40, 64}, {57, 80}, {89, 46}}, 8.5);
    cv.fill(move(tick, V{0, 3.5}), withAlpha(hex(0x1F7A34), 0.6), 1.5);
    cv.fill(tick, pal::white);
}

void advert(Canvas& cv) {
    Sdf screen = roundBox({62, 68}, V{50, 38}, 16);
    Sdf tag = roundBox({98, 30}, V{22, 14}, 14);
    sticker(cv, kIcon, unite(screen, tag));
    cv.fill(screen, vgrad(30, hex(0xBE9BFF), 106, hex(0x7346E0)));
    gloss(cv, grow(screen, -5), roundBox({62, 40}, V{36, 4}, 4), 0.35);
    // The corners average to x = 62.7, so the triangle's weight sits on the screen's middle at 62,
    // although its bounding box lies further right.
    Sdf play = grow(polygon({{54, 52}, {54, 84}, {80, 68}}), 5);
    cv.fill(move(play, V{0, 3}), withAlpha(hex(0x4A2AA8), 0.5), 1.5);
    cv.fill(play, pal::white);
    cv.fill(tag, vgrad(16, hex(0xFFE680), 44, pal::goldDeep));
    textGlyph(cv, "AD", 19, {98, 30}, solid(pal::ink));
}

void priceTag(Canvas& cv) {
    Sdf tagBody = grow(polygon({{38, 44}, {104, 44}, {104, 84}, {38, 84}, {18, 64}}), 8);
    Sdf hole = circle({34, 64}, 6);
    // Tag and hole turn about the same point by the same angle, so the hole stays in its place
    // near the pointed end.
    Sdf tag = rotate(tagBody, {64, 64}, -0.42);
    Sdf holeR = rotate(hole, {64, 64}, -0.42);
    // Does the work of sticker by hand, because sticker would fill the hole with ink. The hole is
    // cut from the shadow, the ink and the fill alike.
    cv.fill(move(grow(subtract(tag, holeR), 5), V{0, 3.5}), withAlpha(hex(0x1E1433), 0.22), 5);
    // The hole has radius 6. Ink starts at radius 4 and the yellow fill at radius 9, which leaves
    // an ink ring 5 units wide around the opening, as wide as the outer outline.
    cv.fill(subtract(grow(tag, 5), grow(holeR, -2)), pal::ink);
    cv.fill(subtract(tag, grow(holeR, 3)), vgrad(20, hex(0xFFE680), 108, hex(0xF29A1E)));
    cv.fill(stroke(subtract(grow(tag, -7), grow(holeR, 8)), 2.5), withAlpha(pal::white, 0.55));
    coin(cv, Xf{{72, 62}, 0.36});
}

// Booster button background (the game puts the booster's icon on top).
void boosterBack(Canvas& cv, bool selected) {
    Sdf lip = roundBox({64, 70}, V{54, 52}, 30);
    Sdf face = roundBox({64, 62}, V{54, 52}, 30);
    // A selected button gets a golden glow around it in place of the drop shadow.
    if (selected) cv.fill(grow(lip, 3), withAlpha(hex(0xFFC21F), 0.85), 8);
    else cv.fill(move(lip, V{0, 3}), withAlpha(hex(0x1E1433), 0.22), 6);
    cv.fill(lip, selected ? hex(0xE08A1C) : hex(0xB3BDE0));
    cv.fill(face, selected ? vgrad(10, hex(0xFFF6CC), 114, hex(0xFFD54A)) : vgrad(10, pal::white, 114, hex(0xE6ECFB)));
    cv.fill(stroke(face, selected ? 5 : 3), selected ? hex(0xF2A422) : hex(0xC8D0EC));
}

void booster(Canvas& cv, bool selected, const std::function<void(Canvas&, const Xf&)>& item) {
    boosterBack(cv, selected);
    // Scaled to 0.72 and centred on (64, 62), the middle of the button's face, which sits 8 pixels
    // above its lip.
    item(cv, Xf{{64, 62}, 0.72});
}

// ---- tutorial pages -------------------------------------------------------

void hand(Canvas& cv, V tip, double s, double angle) {
    // Positions are offsets from the fingertip, scaled by s. The finger's end, at (0, 8) with
    // radius 8.5, reaches half a unit above tip, so tip is the spot that the hand touches.
    auto P = [&](double x, double y) { return tip + V{x * s, y * s}; };
    Sdf finger = capsule(P(0, 8), P(0, 40), 8.5 * s);
    Sdf palm = roundBox(P(9, 56), V{18 * s, 18 * s}, 10 * s);
    Sdf knuckles = unite({capsule(P(10, 40), P(10, 44), 7.5 * s), capsule(P(21, 44), P(21, 48), 7 * s)});
    Sdf thumb = capsule(P(-12, 56), P(-16, 44), 7 * s);
    Sdf sleeve = roundBox(P(9, 80), V{19 * s, 8 * s}, 4 * s);
    Sdf all = unite({finger, palm, knuckles, thumb, sleeve});
    // Turning about the tip keeps the finger on its target at any angle. The single parts are
    // still unturned, so each fill below has to apply the same rotation itself.
    all = rotate(all, tip, angle);
    // Moved after the rotation, so the shadow falls straight down however the hand is tilted.
    cv.fill(move(grow(all, 3.5 * s), V{0, 3 * s}), withAlpha(hex(0x1E1433), 0.2), 4 * s);
    cv.fill(grow(all, 3.5 * s), pal::ink);
    cv.fill(rotate(unite({finger, palm, knuckles, thumb}), tip, angle), pal::skin);
    cv.fill(rotate(capsule(P(4, 46), P(15, 46), 1.1 * s), tip, angle), withAlpha(hex(0xC98A66), 0.8));
    cv.fill(rotate(capsule(P(15, 50), P(26, 50), 1.1 * s), tip, angle), withAlpha(hex(0xC98A66), 0.8));
    cv.fill(rotate(roundBox(P(0, 14), V{4.5 * s, 5 * s}, 3 * s), tip, angle), withAlpha(pal::white, 0.6));
    // The gradient is measured in canvas rows and does not turn with the sleeve, which goes
    // unnoticed at the small angles used here.
    cv.fill(rotate(sleeve, tip, angle), vgrad(tip.y + 70 * s, hex(0x6CC0FF), tip.y + 90 * s, hex(0x2E80E6)));
}

void tapRings(Canvas& cv, V c) {
    cv.fill(ring(c, 13, 2.5), withAlpha(pal::white, 0.95));
    cv.fill(ring(c, 21, 2), withAlpha(pal::white, 0.6));
}

void card(Canvas& cv) {
    Sdf c = roundBox({128, 96}, V{124, 92}, 22);
    cv.fill(c, hex(0xCFE2F8));
    cv.fill(grow(c, -3), vgrad(0, hex(0xF4F9FF), 192, hex(0xE3EEFC)));
}

const C kTileGrey = hex(0xDADDE8);
const C kTileText = hex(0x6C7088);
// Tile and palette colours, found by number - 1. tile wraps around after 5, but paletteDot does
// not, so a dot's number must be 1 to 5.
const C kColours[] = {hex(0xFF6B6B), hex(0xFFC93C), hex(0x4DA8FF), hex(0x4CCB6A), hex(0xA77BFF)};

void tile(Canvas& cv, V c, double size, int number, bool painted, bool highlight = false) {
    // The box is 3 pixels smaller than the spacing: tiles of size 26 are 23 wide with a gap of 3
    // between them.
    Sdf t = roundBox(c, V{size / 2 - 1.5, size / 2 - 1.5}, 3.5);
    if (painted) {
        cv.fill(t, kColours[(number - 1) % 5]);
        // A lighter strip near the top, cut to the tile. At size 26 it is centred 7.8 pixels above
        // the middle and is about 6 high. Painted tiles then return without a number, and
        // highlight has no effect on them.
        cv.fill(inter(t, roundBox(c - V{0, size * 0.3}, V{size / 2, size * 0.12}, 2)), withAlpha(pal::white, 0.25));
        return;
    }
    cv.fill(t, highlight ? hex(0xB8BCCF) : kTileGrey);
    textGlyph(cv, std::to_string(number), size * 0.55, c, solid(highlight ? hex(0x3F4460) : kTileText));
}

void paletteDot(Canvas& cv, V c, double r, int number, bool selected) {
    if (selected) {
        // With r = 15 the white disc has radius 22 and leaves a band of 7 around the dot; the thin
        // ring marks its edge against the white bar.
        cv.fill(circle(c, r + 7), pal::white);
        cv.fill(ring(c, r + 7, 1.5), hex(0x9FB0D6));
    }
    cv.fill(circle(c + V{0, 2}, r), shade(kColours[number - 1], 0.7));
    cv.fill(circle(c, r), kColours[number - 1]);
    gloss(cv, circle(c, r - 2), ellipse(c - V{0, r * 0.5}, V{r * 0.6, r * 0.3}), 0.35);
    textGlyph(cv, std::to_string(number), r * 1.1, c, solid(pal::white), 1.6, shade(kColours[number - 1], 0.6));
}

void tutorialPalette(Canvas& cv) {
    card(cv);
    // Number 2 is the example throughout this page: the highlighted tiles, the selected dot at
    // index 1, the rings at x = 106 and the hand all refer to it. Choosing another number means
    // changing each of them.
    const int nums[2][7] = {{1, 2, 2, 3, 1, 2, 4}, {2, 3, 1, 2, 4, 3, 2}};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 7; ++c) tile(cv, {50 + c * 26.0, 28 + r * 26.0}, 26, nums[r][c], false, nums[r][c] == 2);
    Sdf bar = roundBox({128, 98}, V{104, 24}, 24);
    cv.fill(move(bar, V{0, 3}), withAlpha(hex(0x1E1433), 0.15), 4);
    cv.fill(bar, pal::white);
    double xs[] = {62, 106, 150, 194};
    for (int i = 0; i < 4; ++i) paletteDot(cv, {xs[i], 98}, 15, i + 1, i == 1);
    tapRings(cv, {106, 98});
    hand(cv, {108, 102}, 0.85, 0.12);
}

void tutorialPaint(Canvas& cv) {
    card(cv);
    const int nums[4][7] = {{1, 1, 2, 2, 3, 3, 1}, {1, 2, 2, 2, 2, 3, 1}, {4, 2, 2, 4, 2, 2, 4}, {4, 4, 1, 1, 1, 4, 4}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 7; ++c) {
            // Paints the 2s of the upper two rows and, further down, those in the first three
            // columns. The next 2 in row 2 is at column 4, at x = 50 + 104 = 154 and y = 28 + 52 =
            // 80, where the rings and the hand point.
            bool painted = nums[r][c] == 2 && (r < 2 || c < 3);
            tile(cv, {50 + c * 26.0, 28 + r * 26.0}, 26, nums[r][c], painted, nums[r][c] == 2);
        }
    // Drag trail over the tiles already painted.
    for (int i = 0; i < 4; ++i) cv.fill(circle({76 + i * 13.0, 54}, 2.8), withAlpha(pal::white, 0.9));
    tapRings(cv, {154, 80});
    hand(cv, {156, 84}, 0.85, 0.1);
    sparkle(cv, {178, 64}, 9);
}

void tutorialZoom(Canvas& cv) {
    card(cv);
    // Same size as the page, so the tiles can be laid over the card at (0, 0) with no change to
    // their coordinates. They are spaced 40 apart, not 26 as on the earlier pages, to look zoomed
    // in.
    Canvas tiles(256, 192);
    const int nums[3][5] = {{1, 2, 2, 3, 3}, {2, 2, 4, 4, 3}, {1, 4, 4, 1, 1}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 5; ++c) tile(tiles, {48 + c * 40.0, 40 + r * 40.0}, 40, nums[r][c], r == 0 && c < 2, false);
    cv.draw(tiles, 0, 0);
    auto arrow = [&](V from, V to) {
        V d = to - from;
        double l = len(d);
        // u points along the arrow and n across it. The two ends must differ, since a zero length
        // would divide by zero.
        V u = d * (1.0 / l), n{-u.y, u.x};
        // The head runs from 4 beyond the end to 12 before it and is 11 wide on each side. The
        // shaft stops 6 short, inside the head, so its round cap doesn't show.
        Sdf a = unite(capsule(from, to - u * 6, 4.5), grow(polygon({to + u * 4, to - u * 12 + n * 11, to - u * 12 - n * 11}), 2));
        cv.fill(grow(a, 3), pal::ink);
        cv.fill(a, pal::white);
    };
    // The arrows point down left and up right, away from each other, to show two fingers
    // spreading.
    arrow({112, 90}, {78, 124});
    arrow({144, 86}, {178, 52});
    for (V c : {V{104, 98}, V{152, 78}}) {
        cv.fill(circle(c, 12), withAlpha(pal::white, 0.5));
        cv.fill(circle(c, 8), withAlpha(pal::blue, 0.85));
    }
    hand(cv, {153, 80}, 0.8, -0.2);
}

void tutorialBoosters(Canvas& cv) {
    card(cv);
    // Left: the bomb paints a disc of tiles.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            double dx = c - 1.5, dy = r - 1.8;
            // Distance is counted in tiles from a centre at column 1.5, row 1.8. Row 0 gives at
            // least 0.25 + 3.24 and stays grey; row 2 gives at most 2.25 + 0.04, so its four tiles
            // are painted; rows 1 and 3 get their middle two.
            bool painted = dx * dx + dy * dy < 2.6;
            int n = 1 + (r * 3 + c) % 4;
            tile(cv, {38 + c * 22.0, 86 + r * 22.0}, 22, n, painted);
        }
    for (int i = 0; i < 7; ++i) {
        // The angles run from -0.08 pi to -0.92 pi. Negative angles point up here, so the seven
        // dashes fan out over the top of the tiles, 50 to 58 pixels from the block's middle.
        double ang = -kPi * (0.08 + i * 0.14);
        V d{std::cos(ang), std::sin(ang)};
        V c{71, 120};
        cv.fill(capsule(c + d * 50, c + d * 58, 2.2), withAlpha(hex(0xFFB52E), 0.9));
    }
    bomb(cv, Xf{{64, 48}, 0.42});
    // Right: the bucket paints every tile of one number.
    const int nums[4][4] = {{3, 1, 3, 2}, {1, 3, 3, 1}, {3, 2, 1, 3}, {2, 3, 2, 3}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) tile(cv, {152 + c * 22.0, 86 + r * 22.0}, 22, nums[r][c], nums[r][c] == 3);
    bucket(cv, Xf{{186, 48}, 0.42});
}

// ---- nine-slice panels and buttons ---------------------------------------

void windowPanel(Canvas& cv) {
    // Panels measure themselves from the canvas instead of using fixed positions. At 160 x 160 the
    // rim ends at y = 148 and the lip at y = 156, so 8 rows of lip show below.
    double w = cv.w(), h = cv.h();
    Sdf lip = roundBox({w / 2, h / 2 + 1}, V{w / 2 - 4, h / 2 - 5}, 40);
    Sdf rim = roundBox({w / 2, h / 2 - 4}, V{w / 2 - 4, h / 2 - 8}, 40);
    cv.fill(move(lip, V{0, 2}), withAlpha(hex(0x1E1433), 0.25), 5);
    cv.fill(lip, hex(0x3F7FD6));
    // The gradient is finished by y = 40, inside the 52 pixel border set in allAssets. The part
    // that gets stretched therefore has one flat colour; a longer gradient would be smeared.
    cv.fill(rim, vgrad(0, hex(0x8CC8FF), 40, hex(0x5FA8F5)));
    cv.fill(grow(rim, -9), pal::cream);
}

void headerRibbon(Canvas& cv) {
    double w = cv.w(), h = cv.h();
    Sdf lip = roundBox({w / 2, h / 2 + 2}, V{w / 2 - 4, h / 2 - 8}, 26);
    Sdf face = roundBox({w / 2, h / 2 - 3}, V{w / 2 - 4, h / 2 - 9}, 26);
    cv.fill(move(lip, V{0, 2}), withAlpha(hex(0x1E1433), 0.25), 4);
    cv.fill(lip, hex(0xC23A78));
    cv.fill(face, vgrad(6, hex(0xFF8CC0), 34, pal::pink));
    gloss(cv, grow(face, -6), roundBox({w / 2, 20}, V{w / 2 - 30, 4}, 4), 0.4);
}

void innerPanel(Canvas& cv) {
    double w = cv.w(), h = cv.h();
    Sdf box = roundBox({w / 2, h / 2}, V{w / 2 - 2, h / 2 - 2}, 22);
    cv.fill(box, hex(0xD9E3F5));
    // The shade at the top ends at y = 26, just inside the 28 pixel border.
    cv.fill(grow(box, -2), vgrad(0, hex(0xE5ECFA), 26, hex(0xF0F4FC)));
}

void highlightFrame(Canvas& cv) {
    double w = cv.w(), h = cv.h();
    Sdf box = roundBox({w / 2, h / 2}, V{w / 2 - 10, h / 2 - 10}, 26);
    // Only strokes are filled, so the middle stays transparent and the framed content shows
    // through. The box keeps 10 pixels from the canvas edge to leave room for the glow.
    cv.fill(stroke(box, 10), withAlpha(hex(0xFFD54A), 0.8), 8);
    cv.fill(stroke(box, 7), hex(0xFFB52E));
    cv.fill(stroke(grow(box, -1), 2), hex(0xFFF0A8));
}

void pushButton(Canvas& cv, C base) {
    double w = cv.w(), h = cv.h();
    double r = 32;
    Sdf lip = roundBox({w / 2, h / 2 + 2}, V{w / 2 - 6, h / 2 - 8}, r);
    Sdf face = roundBox({w / 2, h / 2 - 4}, V{w / 2 - 6, h / 2 - 10}, r);
    cv.fill(move(lip, V{0, 2}), withAlpha(hex(0x1E1433), 0.25), 5);
    cv.fill(lip, deepen(base));
    // Like the panels, the gradient ends at y = 40, before the stretched middle begins at 48.
    cv.fill(face, vgrad(8, shade(base, 1.2), 40, base));
    cv.fill(stroke(face, 3), withAlpha(shade(base, 0.8), 0.5));
    gloss(cv, grow(face, -6), roundBox({w / 2, 22}, V{w / 2 - 30, 5}, 5), 0.38);
}

void pill(Canvas& cv, C fill, C rim, double rimWidth, C lipColour, double lip, double r) {
    double w = cv.w(), h = cv.h();
    // Half the face's height, after setting aside the lip and a margin of 2 at top and bottom.
    // With h = 56 and lip = 4 it is 24: the face covers rows 2 to 50 and the lip reaches 54.
    double hh = (h - lip) / 2 - 2;
    Sdf face = roundBox({w / 2, hh + 2}, V{w / 2 - 2, hh}, r);
    if (lip > 0) cv.fill(move(face, V{0, lip}), lipColour);
    // The whole face is filled with the rim colour, then a copy shrunk by rimWidth covers all but
    // the border.
    cv.fill(face, rim);
    cv.fill(grow(face, -rimWidth), fill);
}

void progressBack(Canvas& cv) {
    double w = cv.w(), h = cv.h();
    Sdf face = roundBox({w / 2, h / 2}, V{w / 2 - 2, h / 2 - 2}, 14);
    cv.fill(face, hex(0xC9CFE6));
    // Darker at the top and lighter below, so the track looks sunk in.
    cv.fill(grow(face, -3), vgrad(0, hex(0xB4BBD8), 16, hex(0xE3E7F4)));
}

void progressFill(Canvas& cv) {
    double w = cv.w(), h = cv.h();
    // The inset of 5 equals the track's margin of 2 plus its border of 3, and the radius 11 is 14
    // - 3. Drawn over the same rectangle, the bar fits inside the track's border, so these numbers
    // must change together.
    Sdf face = roundBox({w / 2, h / 2}, V{w / 2 - 5, h / 2 - 5}, 11);
    cv.fill(face, vgrad(5, hex(0x8BEA98), 16, hex(0x3DBA55)));
    gloss(cv, face, roundBox({w / 2, 11}, V{w / 2 - 14, 2.5}, 2.5), 0.5);
}

void footerPanel(Canvas& cv) {
    double w = cv.w(), h = cv.h();
    // As wide as the canvas and moved down by 10, so the sides touch the edges and the bottom runs
    // off the canvas. The top edge is the one that shows, which is why the shadow is moved up.
    Sdf face = roundBox4({w / 2, h / 2 + 10}, V{w / 2, h / 2}, 36, 36, 0, 0);
    cv.fill(move(face, V{0, -2}), withAlpha(hex(0x1E1433), 0.18), 6);
    cv.fill(face, pal::white);
}

void toastPanel(Canvas& cv) {
    double w = cv.w(), h = cv.h();
    Sdf face = roundBox({w / 2, h / 2}, V{w / 2 - 2, h / 2 - 2}, 24);
    cv.fill(face, withAlpha(hex(0x2A2145), 0.85));
}

// Fixed 128 x 128 canvas with no stretch borders, which is what kIcon and the round buttons are
// laid out for.
Asset icon(std::string name, std::function<void(Canvas&)> f) {
    return Asset{std::move(name), "icon", 128, 128, false, {}, std::move(f)};
}
Asset nine(std::string name, std::string group, int w, int h, NineSlice b, std::function<void(Canvas&)> f) {
    return Asset{std::move(name), std::move(group), w, h, true, b, std::move(f)};
}

}  // namespace

// Keeps the pointer alone, so the caller must hold the font for as long as assets are drawn.
void setArtFont(const Font* bold) { gBold = bold; }

// The callbacks capture nothing or plain copies, so the returned list can be kept and drawn at any
// later time, in any order.
std::vector<Asset> allAssets() {
    std::vector<Asset> a;
    // Boosters and currency.
    a.push_back(icon("icon_bomb", [](Canvas& c) { bomb(c, kIcon); }));
    a.push_back(icon("icon_bucket", [](Canvas& c) { bucket(c, kIcon); }));
    a.push_back(icon("icon_help", [](Canvas& c) { magnifier(c, kIcon); }));
    a.push_back(icon("icon_gold", [](Canvas& c) { coin(c, kIcon); }));
    a.push_back(icon("booster_bomb", [](Canvas& c) { booster(c, false, bomb); }));
    a.push_back(icon("booster_bomb_selected", [](Canvas& c) { booster(c, true, bomb); }));
    a.push_back(icon("booster_bucket", [](Canvas& c) { booster(c, false, bucket); }));
    a.push_back(icon("booster_bucket_selected", [](Canvas& c) { booster(c, true, bucket); }));
    a.push_back(icon("booster_help", [](Canvas& c) { booster(c, false, magnifier); }));
    a.push_back(icon("button_booster", [](Canvas& c) { boosterBack(c, false); }));
    a.push_back(icon("button_booster_selected", [](Canvas& c) { boosterBack(c, true); }));
    // Picture cell badges.
    a.push_back(icon("icon_lock", [](Canvas& c) { padlock(c, kIcon); }));
    a.push_back(icon("icon_advert", advert));
    a.push_back(icon("icon_finished", finished));
    a.push_back(icon("icon_price", priceTag));
    // Home tabs.
    a.push_back(icon("tab_level_on", [](Canvas& c) { tabIcon(c, house, true); }));
    a.push_back(icon("tab_level_off", [](Canvas& c) { tabIcon(c, house, false); }));
    a.push_back(icon("tab_mywork_on", [](Canvas& c) { tabIcon(c, pictureFrame, true); }));
    a.push_back(icon("tab_mywork_off", [](Canvas& c) { tabIcon(c, pictureFrame, false); }));
    a.push_back(icon("tab_create_on", [](Canvas& c) { tabIcon(c, camera, true); }));
    a.push_back(icon("tab_create_off", [](Canvas& c) { tabIcon(c, camera, false); }));
    // Settings toggles.
    const std::pair<const char*, Toggle> toggles[] = {
        {"sound", Toggle::Sound}, {"music", Toggle::Music}, {"effects", Toggle::Effects}, {"vibration", Toggle::Vibration}};
    for (const auto& [n, k] : toggles) {
        // A plain copy for the lambdas to capture, since C++17 does not allow capturing a
        // structured binding. The button colours below do the same.
        Toggle kind = k;
        a.push_back(icon(std::string("toggle_") + n + "_on", [kind](Canvas& c) { toggle(c, kind, true); }));
        a.push_back(icon(std::string("toggle_") + n + "_off", [kind](Canvas& c) { toggle(c, kind, false); }));
    }
    // Navigation buttons.
    a.push_back(icon("button_back", [](Canvas& c) { roundButton(c, pal::blue); buttonGlyph(c, pal::blue, arrowGlyph(true)); }));
    // The colour is given twice and must match, as buttonGlyph derives the glyph's drop from it.
    a.push_back(icon("button_next", [](Canvas& c) { roundButton(c, pal::green); buttonGlyph(c, pal::green, arrowGlyph(false)); }));
    a.push_back(icon("button_close", [](Canvas& c) { roundButton(c, pal::red); buttonGlyph(c, pal::red, crossGlyph()); }));
    a.push_back(icon("button_map", [](Canvas& c) { roundButton(c, pal::orange); mapGlyph(c, pal::orange); }));
    a.push_back(icon("button_settings", [](Canvas& c) { roundButton(c, pal::purple); buttonGlyph(c, pal::purple, gearGlyph()); }));
    // Daily rewards and the gift.
    a.push_back(icon("reward_gold", [](Canvas& c) { rewardGlow(c); coinPile(c); }));
    a.push_back(icon("reward_big_gold", [](Canvas& c) { rewardGlow(c); chest(c); }));
    // The glow goes first, and the item is reduced to 0.86 so that the rays stay visible around
    // it.
    a.push_back(icon("reward_bomb", [](Canvas& c) { rewardGlow(c); bomb(c, Xf{{64, 64}, 0.86}); }));
    a.push_back(icon("reward_bucket", [](Canvas& c) { rewardGlow(c); bucket(c, Xf{{64, 64}, 0.86}); }));
    a.push_back(icon("reward_help", [](Canvas& c) { rewardGlow(c); magnifier(c, Xf{{64, 64}, 0.86}); }));
    a.push_back(icon("icon_gift", gift));
    // Tutorial pages.
    a.push_back(Asset{"tutorial_1", "tutorial", 256, 192, false, {}, tutorialPalette});
    a.push_back(Asset{"tutorial_2", "tutorial", 256, 192, false, {}, tutorialPaint});
    a.push_back(Asset{"tutorial_3", "tutorial", 256, 192, false, {}, tutorialZoom});
    a.push_back(Asset{"tutorial_4", "tutorial", 256, 192, false, {}, tutorialBoosters});
    // Plain white disc, tinted by the game (page markers, dots).
    a.push_back(Asset{"dot", "shape", 32, 32, false, {}, [](Canvas& c) { c.fill(circle({16, 16}, 14), pal::white); }});
    // Nine-slice panels and buttons.
    a.push_back(nine("panel_window", "panel", 160, 160, {52, 52, 52, 60}, windowPanel));
    // Borders must enclose the rounded corners and the gradient. Here the corners end 4 + 26 = 30
    // pixels in and the gradient at y = 34, both within 40.
    a.push_back(nine("panel_header", "panel", 160, 88, {40, 40, 40, 40}, headerRibbon));
    a.push_back(nine("panel_inner", "panel", 96, 96, {28, 28, 28, 28}, innerPanel));
    a.push_back(nine("frame_highlight", "panel", 112, 112, {44, 44, 44, 44}, highlightFrame));
    a.push_back(nine("panel_footer", "panel", 128, 96, {44, 48, 44, 8}, footerPanel));
    a.push_back(nine("panel_toast", "panel", 96, 64, {28, 28, 28, 28}, toastPanel));
    a.push_back(nine("panel_price", "panel", 96, 56, {22, 22, 22, 26},
                     [](Canvas& c) { pill(c, hex(0xFFE27A), pal::goldDeep, 3, hex(0xC97A12), 4, 18); }));
    a.push_back(nine("badge_count", "panel", 56, 56, {22, 22, 22, 24},
                     [](Canvas& c) { pill(c, pal::red, pal::white, 4, hex(0x1E1433, 0.25), 2, 18); }));
    a.push_back(nine("progress_back", "panel", 64, 36, {18, 16, 18, 16}, progressBack));
    // Same size and borders as the track, so both stretch alike and stay aligned.
    a.push_back(nine("progress_fill", "panel", 64, 36, {18, 16, 18, 16}, progressFill));
    const std::pair<const char*, C> buttons[] = {{"green", pal::green}, {"blue", pal::blue},   {"orange", pal::orange},
                                                 {"pink", pal::pink},   {"purple", pal::purple}, {"grey", pal::grey}};
    for (const auto& [n, col] : buttons) {
        C base = col;
        a.push_back(nine(std::string("button_") + n, "button", 192, 104, {48, 48, 48, 46},
                         [base](Canvas& c) { pushButton(c, base); }));
    }
    return a;
}

}  // namespace uikit
