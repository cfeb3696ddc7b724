// Pieces.cpp: piece outlines in a 100-unit box, and flat or shaded painting of them.
//
// Each piece is a few overlapping parts (base, collar, body, head). The outline of the union is
// made by stroking every part at twice the outline width and then filling every part on top,
// which hides the strokes inside the union; detail lines are drawn last.
#include "tools/artgen/Pieces.h"

#include <cmath>
#include <functional>
#include <vector>

#include "tools/artgen/Canvas.h"

namespace artgen {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kOutline = 3.4;  // outline width in box units, ~2.5 px on a 73 px square

using Part = std::function<void(cairo_t*)>;

void circle(cairo_t* cr, double x, double y, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, x, y, r, 0, 2 * kPi);
}

// The shared foot: a wide plinth and a collar above it.
void base(std::vector<Part>& parts, double top = 74) {
  parts.push_back([](cairo_t* cr) { roundedRect(cr, 20, 82, 60, 10, 3.5); });
  parts.push_back([top](cairo_t* cr) { roundedRect(cr, 27, top, 46, 82 - top + 2, 3); });
}

std::vector<Part> pawnParts() {
  std::vector<Part> p;
  base(p, 76);
  p.push_back([](cairo_t* cr) {
    cairo_move_to(cr, 33, 77);
    cairo_curve_to(cr, 35, 66, 40, 60, 42, 52);
    cairo_line_to(cr, 58, 52);
    cairo_curve_to(cr, 60, 60, 65, 66, 67, 77);
    cairo_close_path(cr);
  });
  p.push_back([](cairo_t* cr) { roundedRect(cr, 34, 47, 32, 8, 4); });
  p.push_back([](cairo_t* cr) { circle(cr, 50, 34, 13.5); });
  return p;
}

std::vector<Part> rookParts() {
  std::vector<Part> p;
  base(p);
  p.push_back([](cairo_t* cr) {
    polyline(cr, {{31, 76}, {34, 38}, {66, 38}, {69, 76}});
    cairo_close_path(cr);
  });
  p.push_back([](cairo_t* cr) {
    polyline(cr, {{25, 40},
                  {25, 14},
                  {36, 14},
                  {36, 22},
                  {44.5, 22},
                  {44.5, 14},
                  {55.5, 14},
                  {55.5, 22},
                  {64, 22},
                  {64, 14},
                  {75, 14},
                  {75, 40}});
    cairo_close_path(cr);
  });
  return p;
}

std::vector<Part> knightParts() {
  std::vector<Part> p;
  base(p);
  p.push_back([](cairo_t* cr) {
    cairo_move_to(cr, 31, 78);
    cairo_curve_to(cr, 31, 70, 38, 64, 44, 58);  // chest
    cairo_curve_to(cr, 38, 58, 30, 62, 25, 63);  // under the jaw
    cairo_curve_to(cr, 19, 64, 15, 58, 16, 53);  // mouth
    cairo_curve_to(cr, 17, 46, 25, 38, 32, 31);  // nose bridge
    cairo_curve_to(cr, 34, 25, 36, 19, 39, 12);  // forehead to the ear
    cairo_line_to(cr, 45, 20);                   // ear
    cairo_curve_to(cr, 58, 19, 70, 27, 74, 42);  // crest
    cairo_curve_to(cr, 78, 56, 73, 70, 71, 78);  // back of the neck
    cairo_close_path(cr);
  });
  return p;
}

std::vector<Part> bishopParts() {
  std::vector<Part> p;
  base(p);
  p.push_back([](cairo_t* cr) { roundedRect(cr, 31, 66, 38, 9, 4); });
  p.push_back([](cairo_t* cr) {
    cairo_move_to(cr, 37, 68);
    cairo_curve_to(cr, 26, 58, 28, 38, 50, 20);
    cairo_curve_to(cr, 72, 38, 74, 58, 63, 68);
    cairo_close_path(cr);
  });
  p.push_back([](cairo_t* cr) { circle(cr, 50, 15, 6); });
  return p;
}

const double kQueenTips[5][2] = {{17, 30}, {33, 21}, {50, 17}, {67, 21}, {83, 30}};

std::vector<Part> queenParts() {
  std::vector<Part> p;
  base(p);
  p.push_back([](cairo_t* cr) {
    cairo_move_to(cr, 33, 76);
    cairo_curve_to(cr, 30, 62, 22, 44, 17, 30);
    cairo_line_to(cr, 29, 44);
    cairo_line_to(cr, 33, 21);
    cairo_line_to(cr, 42, 41);
    cairo_line_to(cr, 50, 17);
    cairo_line_to(cr, 58, 41);
    cairo_line_to(cr, 67, 21);
    cairo_line_to(cr, 71, 44);
    cairo_line_to(cr, 83, 30);
    cairo_curve_to(cr, 78, 44, 70, 62, 67, 76);
    cairo_close_path(cr);
  });
  for (const auto& t : kQueenTips) {
    const double x = t[0], y = t[1];
    p.push_back([x, y](cairo_t* cr) { circle(cr, x, y, 4.8); });
  }
  return p;
}

std::vector<Part> kingParts() {
  std::vector<Part> p;
  base(p);
  p.push_back([](cairo_t* cr) {
    cairo_move_to(cr, 33, 76);
    cairo_curve_to(cr, 30, 64, 18, 52, 22, 42);
    cairo_curve_to(cr, 26, 32, 40, 32, 50, 40);
    cairo_curve_to(cr, 60, 32, 74, 32, 78, 42);
    cairo_curve_to(cr, 82, 52, 70, 64, 67, 76);
    cairo_close_path(cr);
  });
  p.push_back([](cairo_t* cr) {
    cairo_move_to(cr, 44, 40);
    cairo_curve_to(cr, 42, 32, 44, 27, 50, 25);
    cairo_curve_to(cr, 56, 27, 58, 32, 56, 40);
    cairo_close_path(cr);
  });
  p.push_back([](cairo_t* cr) { roundedRect(cr, 46.5, 5, 7, 22, 1.5); });
  p.push_back([](cairo_t* cr) { roundedRect(cr, 40, 10, 20, 7, 1.5); });
  return p;
}

std::vector<Part> partsFor(PieceKind kind) {
  switch (kind) {
    case PieceKind::Pawn:
      return pawnParts();
    case PieceKind::Knight:
      return knightParts();
    case PieceKind::Bishop:
      return bishopParts();
    case PieceKind::Rook:
      return rookParts();
    case PieceKind::Queen:
      return queenParts();
    case PieceKind::King:
      return kingParts();
  }
  return {};
}

// Inner lines that make a piece readable at a glance: collars, the mitre's slit, the eye.
void details(cairo_t* cr, PieceKind kind) {
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  switch (kind) {
    case PieceKind::Pawn:
      break;
    case PieceKind::Rook:
      cairo_move_to(cr, 34, 40);
      cairo_line_to(cr, 66, 40);
      cairo_move_to(cr, 32, 70);
      cairo_line_to(cr, 68, 70);
      cairo_stroke(cr);
      break;
    case PieceKind::Knight:
      circle(cr, 34, 36, 2.6);
      cairo_fill(cr);
      circle(cr, 21, 55, 1.6);
      cairo_fill(cr);
      cairo_move_to(cr, 47, 23);
      cairo_curve_to(cr, 60, 28, 66, 44, 64, 60);
      cairo_stroke(cr);
      break;
    case PieceKind::Bishop:
      cairo_move_to(cr, 57, 36);
      cairo_line_to(cr, 46, 50);
      cairo_stroke(cr);
      break;
    case PieceKind::Queen:
      cairo_move_to(cr, 30, 64);
      cairo_curve_to(cr, 42, 60, 58, 60, 70, 64);
      cairo_stroke(cr);
      break;
    case PieceKind::King:
      cairo_move_to(cr, 30, 64);
      cairo_curve_to(cr, 42, 60, 58, 60, 70, 64);
      cairo_move_to(cr, 50, 42);
      cairo_line_to(cr, 50, 60);
      cairo_stroke(cr);
      break;
  }
}

struct Paints {
  Colour outline;
  Colour detail;
  Colour fillTop;  // flat looks use fillTop only
  Colour fillBottom;
  bool shaded = false;
};

Paints paintsFor(bool black, PieceLook look) {
  switch (look) {
    case PieceLook::Flat:
      return black ? Paints{Colour::hex(0x0B1520), Colour::hex(0x9DB7CF), Colour::hex(0x1F3A57),
                            Colour::hex(0x1F3A57)}
                   : Paints{Colour::hex(0x182636), Colour::hex(0x182636), Colour::hex(0xFAF4E6),
                            Colour::hex(0xFAF4E6)};
    case PieceLook::SkinB:
      return black ? Paints{Colour::hex(0xE9F1F8), Colour::hex(0xE9F1F8), Colour::hex(0x182636),
                            Colour::hex(0x182636)}
                   : Paints{Colour::hex(0x2D5C88), Colour::hex(0x2D5C88), Colour::hex(0xFFFFFF),
                            Colour::hex(0xFFFFFF)};
    case PieceLook::Shaded:
      return black ? Paints{Colour::hex(0x140903), Colour::hex(0xC98E5A), Colour::hex(0x8A4B2A),
                            Colour::hex(0x2A1208), true}
                   : Paints{Colour::hex(0x2E1A08), Colour::hex(0x7A5022), Colour::hex(0xFFF3D6),
                            Colour::hex(0xC48B45), true};
  }
  return {};
}

void traceAll(cairo_t* cr, const std::vector<Part>& parts) {
  for (const auto& part : parts) part(cr);
}

}  // namespace

const char* pieceName(PieceKind kind) {
  switch (kind) {
    case PieceKind::Pawn:
      return "pawn";
    case PieceKind::Knight:
      return "knight";
    case PieceKind::Bishop:
      return "bishop";
    case PieceKind::Rook:
      return "rook";
    case PieceKind::Queen:
      return "queen";
    case PieceKind::King:
      return "king";
  }
  return "";
}

void drawPiece(cairo_t* cr, PieceKind kind, bool black, PieceLook look, double size) {
  const auto parts = partsFor(kind);
  const Paints paints = paintsFor(black, look);
  cairo_save(cr);
  // The 100-unit box, centred and slightly inset; the base line sits at 93% of the square.
  const double k = size * 0.90 / 100.0;
  cairo_translate(cr, size * 0.05, size * 0.015);
  cairo_scale(cr, k, k);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);

  if (paints.shaded) {
    // Cast shadow: an ellipse under the plinth and a faint copy of the body to the lower right.
    cairo_save(cr);
    cairo_translate(cr, 50, 92);
    cairo_scale(cr, 1.0, 0.22);
    cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 0, 0, 0, 36);
    addStop(g, 0, Colour{0, 0, 0, 0.45});
    addStop(g, 1, Colour{0, 0, 0, 0});
    cairo_set_source(cr, g);
    cairo_arc(cr, 0, 0, 36, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
    cairo_save(cr);
    cairo_translate(cr, 2.5, 2.5);
    traceAll(cr, parts);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.22);
    cairo_set_line_width(cr, kOutline * 2);
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
    cairo_restore(cr);
  }

  // Wood pieces get a heavier, darker outline: the light wood is close to the light squares'
  // colour, and the outline is what makes its shape read at a glance.
  const double outline = paints.shaded ? kOutline * 1.5 : kOutline;
  for (const auto& part : parts) {
    part(cr);
    setColour(cr, paints.outline);
    cairo_set_line_width(cr, outline * 2);
    cairo_stroke(cr);
  }

  cairo_pattern_t* fill = nullptr;
  if (paints.shaded) {
    // Turned wood: a horizontal gradient with the light on the left, then a vertical falloff.
    fill = cairo_pattern_create_linear(18, 0, 84, 0);
    addStop(fill, 0.0, paints.fillTop.mix(paints.fillBottom, 0.35));
    addStop(fill, 0.28, paints.fillTop);
    addStop(fill, 0.62, paints.fillTop.mix(paints.fillBottom, 0.55));
    addStop(fill, 1.0, paints.fillBottom);
  }
  for (const auto& part : parts) {
    part(cr);
    if (fill) {
      cairo_set_source(cr, fill);
    } else {
      setColour(cr, paints.fillTop);
    }
    cairo_fill(cr);
  }
  if (fill) cairo_pattern_destroy(fill);

  if (paints.shaded) {
    // Grain and a gloss highlight, clipped to the piece.
    cairo_save(cr);
    traceAll(cr, parts);
    cairo_clip(cr);
    Random rng(static_cast<std::uint64_t>(kind) * 31 + (black ? 7 : 3));
    cairo_set_line_width(cr, 0.7);
    for (int i = 0; i < 26; ++i) {
      const double x = rng.range(16, 84);
      const double wobble = rng.range(-3, 3);
      cairo_move_to(cr, x, 4);
      cairo_curve_to(cr, x + wobble, 35, x - wobble, 65, x + wobble * 0.5, 96);
      cairo_set_source_rgba(cr, black ? 0 : 0.40, black ? 0 : 0.24, black ? 0 : 0.08,
                            black ? rng.range(0.05, 0.13) : rng.range(0.10, 0.22));
      cairo_stroke(cr);
    }
    cairo_pattern_t* gloss = cairo_pattern_create_linear(20, 0, 48, 0);
    addStop(gloss, 0, Colour{1, 1, 1, 0});
    addStop(gloss, 0.55, Colour{1, 1, 1, black ? 0.28 : 0.5});
    addStop(gloss, 1, Colour{1, 1, 1, 0});
    cairo_set_source(cr, gloss);
    cairo_rectangle(cr, 20, 0, 28, 100);
    cairo_fill(cr);
    cairo_pattern_destroy(gloss);
    cairo_restore(cr);
  }

  setColour(cr, paints.detail);
  cairo_set_line_width(cr, kOutline * 0.75);
  details(cr, kind);
  cairo_restore(cr);
}

}  // namespace artgen
