// Widgets.cpp: panels, buttons, tiles, wheel segments and badges.
#include "tools/artgen/Widgets.h"

#include <cmath>
#include <string>

namespace artgen {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Path of a rectangle whose corners are rounded on the chosen sides only.
void segmentPath(cairo_t* cr, double x, double y, double w, double h, double r, Segment seg) {
  // Whole rounds both sides, Left and Right one each, and any other value leaves all four corners
  // square.
  const bool left = seg == Segment::Whole || seg == Segment::Left;
  const bool right = seg == Segment::Whole || seg == Segment::Right;
  // Starting a new sub-path keeps the first arc from being joined to an earlier current point. The
  // outline then runs clockwise from the top right, and cairo_arc adds the straight edges between
  // the arcs by itself.
  cairo_new_sub_path(cr);
  if (right) {
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
  } else {
    cairo_line_to(cr, x + w, y);
    cairo_line_to(cr, x + w, y + h);
  }
  if (left) {
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
  } else {
    cairo_line_to(cr, x, y + h);
    cairo_line_to(cr, x, y);
  }
  cairo_close_path(cr);
}

}  // namespace

// The skin is built on the first call and shared by reference afterwards. The values are
// positional, so their order must match the fields of Skin.
const Skin& skinA() {
  static const Skin s{'A',
                      Colour::hex(0xFBF3DE),
                      Colour::hex(0xEBD9B0),
                      Colour::hex(0xB08A3A),
                      Colour::hex(0xE2C778),
                      Colour::hex(0x7A4A28),
                      Colour::hex(0x3E2312),
                      Colour::hex(0xD9B660),
                      Colour::hex(0xF6E7C1),
                      Colour::hex(0x3F7550)};
  return s;
}

const Skin& skinB() {
  static const Skin s{'B',
                      Colour::hex(0xF4F7FA),
                      Colour::hex(0xD8E2EB),
                      Colour::hex(0x5C7C99),
                      Colour::hex(0xA9C0D4),
                      Colour::hex(0x2C4A69),
                      Colour::hex(0x14212F),
                      Colour::hex(0xA9C0D4),
                      Colour::hex(0xFFFFFF),
                      Colour::hex(0x4E8CC2)};
  return s;
}

// The margin m is taken off every side to make room for the shadow: w = 300 with m = 10 gives a
// panel 280 wide. With m = 0 the shadow is left out.
void drawPanel(cairo_t* cr, const Skin& skin, double w, double h, double radius, double m) {
  const double x = m, y = m, pw = w - 2 * m, ph = h - 2 * m;
  if (m > 0) {
    roundedRect(cr, x, y, pw, ph, radius);
    softShadow(cr, 0, m * 0.35, m * 0.8, 0.35);
    // The shadow's outline is dropped here so that the panel's own path starts empty.
    cairo_new_path(cr);
  }
  roundedRect(cr, x, y, pw, ph, radius);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, y, 0, y + ph);
  addStop(g, 0, skin.panelTop);
  addStop(g, 1, skin.panelBottom);
  cairo_set_source(cr, g);
  // The path is kept after the fill because the rim is stroked along the same outline.
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  setColour(cr, skin.rim);
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
  const double inset = 7;
  // The inner line needs both sides longer than 21, so a panel 20 wide goes without it. Its radius
  // shrinks with the inset, from 16 to 9 for example, but not below 2.
  if (pw > 3 * inset && ph > 3 * inset) {
    roundedRect(cr, x + inset, y + inset, pw - 2 * inset, ph - 2 * inset,
                std::max(2.0, radius - inset));
    setColour(cr, skin.rimInner);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
  }
}

// Paints from back to front: shadow, body, rim, gloss or inner shade, then the lozenges or the
// icon. The pressed state swaps the shading and shifts the face down within the same w by h, so
// both states can take the same place.
void drawButton(cairo_t* cr, const Skin& skin, double w, double h, bool pressed, Icon icon,
                Segment seg, double iconSize) {
  const double m = 3;  // room for the raised button's shadow
  // For h = 50 the raised body spans y from 3 to 47 and its shadow 5 to 49. Pressed, the body
  // starts 2 lower and loses 1 in height, so it spans 5 to 48.
  const double sink = pressed ? 2.0 : 0.0;
  // Only an outer end gets a side margin, so neighbouring segments meet without a gap. A Left
  // segment 100 wide starts at 3 and has a body of 97 reaching its right edge.
  const double x = m * (seg == Segment::Whole || seg == Segment::Left ? 1 : 0);
  const double right = m * (seg == Segment::Whole || seg == Segment::Right ? 1 : 0);
  const double bw = w - x - right, bh = h - 2 * m;
  // The radius follows the height until the body is 50 high, then stays at 16.
  const double r = std::min(bh * 0.32, 16.0);
  if (!pressed) {
    // The shadow is the body's shape 2 lower and is painted first, so just a strip below the
    // button remains visible.
    segmentPath(cr, x, m + 2, bw, bh, r, seg);
    setColour(cr, Colour{0, 0, 0, 0.35});
    cairo_fill(cr);
  }
  segmentPath(cr, x, m + sink, bw, bh - sink * 0.5, r, seg);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, m, 0, m + bh);
  const Colour top = pressed ? skin.buttonBottom.mix(skin.buttonTop, 0.35) : skin.buttonTop;
  const Colour bottom =
      pressed ? skin.buttonBottom.mix(Colour{0, 0, 0, 1}, 0.25) : skin.buttonBottom;
  // Pressed, the stops change places: the tone mixed with black goes to the top and the lighter
  // one to the bottom, so the face looks hollow.
  addStop(g, 0, pressed ? bottom : top);
  addStop(g, 1, pressed ? top : bottom);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  setColour(cr, pressed ? skin.buttonRim.mix(Colour{0, 0, 0, 1}, 0.25) : skin.buttonRim);
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
  if (!pressed) {
    // Gloss along the top edge.
    segmentPath(cr, x + 4, m + 3, bw - 8, bh * 0.42, std::max(1.0, r - 3), seg);
    cairo_pattern_t* gl = cairo_pattern_create_linear(0, m, 0, m + bh * 0.45);
    addStop(gl, 0, Colour{1, 1, 1, 0.28});
    addStop(gl, 1, Colour{1, 1, 1, 0.02});
    cairo_set_source(cr, gl);
    cairo_fill(cr);
    cairo_pattern_destroy(gl);
  } else {
    // Inner shadow along the top edge.
    segmentPath(cr, x + 2, m + sink + 1, bw - 4, bh * 0.3, std::max(1.0, r - 2), seg);
    cairo_pattern_t* sh = cairo_pattern_create_linear(0, m + sink, 0, m + sink + bh * 0.3);
    addStop(sh, 0, Colour{0, 0, 0, 0.35});
    addStop(sh, 1, Colour{0, 0, 0, 0});
    cairo_set_source(cr, sh);
    cairo_fill(cr);
    cairo_pattern_destroy(sh);
  }
  // The test uses the body without margins: at a body height of 44 the bar must be wider than 154
  // to carry lozenges.
  if (icon == Icon::None && seg == Segment::Whole && bw > 3.5 * bh) {
    // Long menu bars carry a small gold lozenge at each end, clear of the centred caption.
    for (const double cx : {x + bh * 0.45, x + bw - bh * 0.45}) {
      const double cy = m + sink + bh / 2, d = bh * 0.12;
      polyline(cr, {{cx, cy - d}, {cx + d, cy}, {cx, cy + d}, {cx - d, cy}});
      cairo_close_path(cr);
      setColour(cr, pressed ? skin.buttonRim.mix(Colour{0, 0, 0, 1}, 0.3) : skin.buttonRim);
      cairo_fill(cr);
    }
  }
  if (icon != Icon::None) {
    // A size of zero or less selects the default, 0.62 of the body's shorter side: about 27 for a
    // body of 97 by 44.
    const double is = iconSize > 0 ? iconSize : std::min(bw, bh) * 0.62;
    cairo_save(cr);
    // Adding sink moves the icon down together with the pressed face.
    cairo_translate(cr, x + (bw - is) / 2, m + sink + (bh - is) / 2);
    drawIcon(cr, icon, is, pressed ? skin.icon.mix(skin.buttonRim, 0.5) : skin.icon);
    cairo_restore(cr);
  }
}

// The colours depend on kind alone, not on a skin. The margin and corner radius are fixed, so they
// weigh more on a small tile.
void drawTile(cairo_t* cr, TileKind kind, double s) {
  const double m = 4, r = 16;
  Colour top, bottom, rim;
  switch (kind) {
    case TileKind::Open:
      top = Colour::hex(0xFBF3DE);
      bottom = Colour::hex(0xE9D5A6);
      rim = Colour::hex(0xB08A3A);
      break;
    case TileKind::Solved:
      top = Colour::hex(0xF3F0CF);
      bottom = Colour::hex(0xC9D69E);
      rim = Colour::hex(0x6E8B3D);
      break;
    case TileKind::Locked:
      top = Colour::hex(0x8E6A4C);
      bottom = Colour::hex(0x5B3E28);
      rim = Colour::hex(0x3B2616);
      break;
  }
  roundedRect(cr, m, m, s - 2 * m, s - 2 * m, r);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, m, 0, s - m);
  addStop(g, 0, top);
  addStop(g, 1, bottom);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  setColour(cr, rim);
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
  // The number band: the label sits at 0.87 of the height, counted from the bottom.
  cairo_save(cr);
  // The band is a plain rectangle, and the clip cuts its top corners to the tile's rounding. The
  // save and restore around it matter because a clip can otherwise only shrink, and the dividing
  // line and tick come afterwards.
  roundedRect(cr, m, m, s - 2 * m, s - 2 * m, r);
  cairo_clip(cr);
  // For s = 100 the band covers y from 4 to 29, and the label's 0.87 from the bottom is y = 13
  // from the top, inside it.
  cairo_rectangle(cr, m, m, s - 2 * m, s * 0.25);
  setColour(cr, kind == TileKind::Locked ? Colour{0, 0, 0, 0.25} : rim.withAlpha(0.18));
  cairo_fill(cr);
  cairo_restore(cr);
  cairo_move_to(cr, m + 10, m + s * 0.25);
  cairo_line_to(cr, s - m - 10, m + s * 0.25);
  setColour(cr, rim.withAlpha(0.6));
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  if (kind == TileKind::Solved) {
    // A laurel corner mark that tells solved tiles apart at a glance.
    cairo_save(cr);
    // With s = 100 the tick's box runs from 66 to 88, which leaves 8 to the tile's edge at 96.
    cairo_translate(cr, s - 34, s - 34);
    drawIcon(cr, Icon::Tick, 22, Colour::hex(0x4E6F2A, 0.85));
    cairo_restore(cr);
  }
}

// The mask is a wedge of 15 degrees, clockwise from straight up with its point at the centre, so
// 24 turned copies make a full circle. The corners are 0.71 s from the centre and the wedge's
// outer edge is at least 0.99 s away, so no part of the tile is missed. The antialias setting
// stays on the context.
void drawTileMask(cairo_t* cr, double s) {
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);  // alpha is 0 or 1, as a stencil needs
  const double c = s / 2, r = s;                  // reaches past the corners
  polyline(
      cr,
      {{c, c}, {c, c - r}, {c + r * std::sin(15 * kPi / 180), c - r * std::cos(15 * kPi / 180)}});
  cairo_close_path(cr);
  cairo_set_source_rgba(cr, 1, 1, 1, 1);
  cairo_fill(cr);
}

// The radii here and in drawWheelSegment must fit together. For s = 200 the hub reaches 54, the
// segments lie from 60 to 90, and the disc ends at 94.
void drawWheelBackground(cairo_t* cr, const Skin& skin, double s) {
  const double c = s / 2;
  // The shadow disc sits 3 lower, so its bottom edge is at s - 3, still inside the square.
  cairo_arc(cr, c, c + 3, c - 6, 0, 2 * kPi);
  setColour(cr, Colour{0, 0, 0, 0.25});
  cairo_fill(cr);
  cairo_arc(cr, c, c, c - 6, 0, 2 * kPi);
  // The inner point is moved up and to the left, which puts the lighter spot there. It must stay
  // inside the outer circle for the gradient to cover the whole disc.
  cairo_pattern_t* g = cairo_pattern_create_radial(c * 0.8, c * 0.7, 0, c, c, c);
  addStop(g, 0, skin.buttonTop);
  addStop(g, 1, skin.buttonBottom);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  setColour(cr, skin.buttonRim);
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
  // The hub where the "solved/total" label goes.
  cairo_arc(cr, c, c, s * 0.27, 0, 2 * kPi);
  setColour(cr, skin.panelTop);
  cairo_fill_preserve(cr);
  setColour(cr, skin.rim);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
}

void drawWheelSegment(cairo_t* cr, const Skin& skin, double s, double degrees, bool solved) {
  const double c = s / 2;
  // Half of the gap is cut from each end, and the 12% limit keeps narrow segments from losing too
  // much. 30 degrees gives a gap of 2 and a sector from 1 to 29, while 10 degrees gives 1.2 and a
  // sector from 0.6 to 9.4.
  const double gap = std::min(2.0, degrees * 0.12);
  ringSector(cr, c, c, s * 0.30, s * 0.45, gap / 2, degrees - gap / 2);
  if (solved) {
    // Both circles match the ring's own radii, so the two colours spread over exactly the width of
    // the band.
    cairo_pattern_t* g = cairo_pattern_create_radial(c, c, s * 0.30, c, c, s * 0.45);
    addStop(g, 0, Colour::hex(0xFFE9A0));
    addStop(g, 1, Colour::hex(0xC9962E));
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    setColour(cr, Colour::hex(0x7A5414));
  } else {
    // An open segment is translucent, so the wheel beneath shows through.
    setColour(cr, skin.panelBottom.withAlpha(0.35));
    cairo_fill_preserve(cr);
    setColour(cr, skin.buttonRim.withAlpha(0.6));
  }
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
}

// Index 0 means locked: grey tones, no ribbon, and the lock in place of the given icon. For other
// indexes just odd or even matters, as it selects the ribbon's colour. A caption that is not empty
// takes precedence over either icon.
void drawBadge(cairo_t* cr, double s, int index, const char* caption, Icon icon) {
  const bool locked = index == 0;
  const double c = s / 2;
  // Medal: a scalloped gold (or grey) disc with a ribbon tail.
  if (!locked) {
    // side mirrors the tail about the centre line. The tails are painted before the disc, which
    // hides their upper ends: for s = 128 they start at y = 74 and the disc reaches down to about
    // 104.
    for (int side = -1; side <= 1; side += 2) {
      polyline(cr, {{c + side * 10, c + 10},
                    {c + side * 28, s - 4},
                    {c + side * 18, s - 12},
                    {c + side * 10, s - 2},
                    {c + side * 2, c + 10}});
      cairo_close_path(cr);
      setColour(cr, Colour::hex(index % 2 ? 0x8E2B2B : 0x234A72));
      cairo_fill(cr);
    }
  }
  const double r = s * 0.36;
  cairo_new_sub_path(cr);
  for (int i = 0; i < 48; ++i) {
    const double a = i * 2 * kPi / 48;
    // Points alternate between the full radius and 0.93 of it, so 48 points give 24 teeth.
    const double rr = r * (i % 2 ? 0.93 : 1.0);
    cairo_line_to(cr, c + rr * std::cos(a), c * 0.9 + rr * std::sin(a));
  }
  cairo_close_path(cr);
  cairo_pattern_t* g = cairo_pattern_create_linear(c - r, c * 0.9 - r, c + r, c * 0.9 + r);
  addStop(g, 0, locked ? Colour::hex(0xD6D2CA) : Colour::hex(0xFFF0A8));
  addStop(g, 0.5, locked ? Colour::hex(0xA9A398) : Colour::hex(0xE2B53E));
  addStop(g, 1, locked ? Colour::hex(0x6F6A62) : Colour::hex(0x9C6C18));
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  setColour(cr, locked ? Colour::hex(0x55514B) : Colour::hex(0x7A5414));
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
  cairo_arc(cr, c, c * 0.9, r * 0.72, 0, 2 * kPi);
  setColour(cr, locked ? Colour::hex(0x8A857C) : Colour::hex(0xB8861F));
  cairo_fill(cr);
  const Colour ink = locked ? Colour::hex(0xE4E0D8) : Colour::hex(0xFFF6D2);
  if (caption && *caption) {
    // Captions of up to two bytes get the larger text, so "12" uses 0.8 of r and "100" uses 0.62.
    // The length counts bytes, so a character outside ASCII counts more than once.
    centredText(cr, caption, c, c * 0.9 + 1, r * (std::string(caption).size() > 2 ? 0.62 : 0.8),
                true, ink);
  } else {
    const double is = r * 1.0;
    cairo_save(cr);
    // The icon is centred on the disc, which lies at 0.9 of c, not on the middle of the square.
    cairo_translate(cr, c - is / 2, c * 0.9 - is / 2);
    drawIcon(cr, locked ? Icon::Lock : icon, is, ink);
    cairo_restore(cr);
  }
}

}  // namespace artgen
