// main.cpp: tarnwick-icon SIZE FILE: draws the game's desktop icon, SIZE x SIZE pixels, as PNG.
// A rounded tile with a 4 x 4 board and a gold star: the star is what the player earns on it.
#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Renders a square icon into a memory surface with cairo and writes it out as a PNG. main checks
// the arguments, scales the context so that one user unit spans the surface, and passes it to
// drawIcon, which paints from back to front: tile, board, star. roundedRect and star only add to
// the context's current path, so the caller sets a source and then fills or strokes. That fill
// must consume the path before the next shape begins, or the shapes would merge.
constexpr double kPi = 3.14159265358979323846;

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  // Starts without a current point; otherwise the first arc would be joined to an earlier one by a
  // stray line.
  cairo_new_sub_path(cr);
  // Cairo's y axis points down, so growing angles run clockwise. This corner turns from -90
  // degrees (top) to 0 (right), and cairo_arc itself draws the straight side that links each
  // corner to the one before.
  cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
  cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
  cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
  cairo_close_path(cr);
}

void star(cairo_t* cr, double cx, double cy, double outer, double inner) {
  for (int i = 0; i < 10; ++i) {
    double radius = (i % 2 == 0) ? outer : inner;
    // Ten corners, 36 degrees apart, alternate between the two radii. Corner 0 lies at -90
    // degrees, which is (cx, cy - outer), so one tip points straight up.
    double angle = -kPi / 2 + i * kPi / 5;
    double x = cx + radius * std::cos(angle);
    double y = cy + radius * std::sin(angle);
    if (i == 0) {
      cairo_move_to(cr, x, y);
    } else {
      cairo_line_to(cr, x, y);
    }
  }
  cairo_close_path(cr);
}

// Draws in a 1 x 1 user space scaled to the surface.
void drawIcon(cairo_t* cr) {
  roundedRect(cr, 0.03, 0.03, 0.94, 0.94, 0.18);
  cairo_pattern_t* back = cairo_pattern_create_linear(0, 0, 0, 1);
  cairo_pattern_add_color_stop_rgb(back, 0, 0.20, 0.31, 0.42);
  cairo_pattern_add_color_stop_rgb(back, 1, 0.08, 0.13, 0.20);
  cairo_set_source(cr, back);
  cairo_fill(cr);
  cairo_pattern_destroy(back);

  const double board = 0.70, origin = 0.15, cell = board / 4;
  for (int row = 0; row < 4; ++row) {
    for (int file = 0; file < 4; ++file) {
      if ((row + file) % 2 == 0) {
        cairo_set_source_rgb(cr, 0.93, 0.86, 0.70);
      } else {
        cairo_set_source_rgb(cr, 0.55, 0.38, 0.24);
      }
      cairo_rectangle(cr, origin + file * cell, origin + row * cell, cell, cell);
      cairo_fill(cr);
    }
  }
  cairo_set_source_rgb(cr, 0.05, 0.07, 0.10);
  cairo_set_line_width(cr, 0.02);
  cairo_rectangle(cr, origin, origin, board, board);
  cairo_stroke(cr);

  star(cr, 0.5, 0.52, 0.30, 0.13);
  // The gradient spans the star's outer circle: 0.52 - 0.30 = 0.22 down to 0.52 + 0.30 = 0.82.
  cairo_pattern_t* gold = cairo_pattern_create_linear(0, 0.22, 0, 0.82);
  cairo_pattern_add_color_stop_rgb(gold, 0, 1.00, 0.88, 0.40);
  cairo_pattern_add_color_stop_rgb(gold, 1, 0.85, 0.55, 0.10);
  cairo_set_source(cr, gold);
  // Keeps the path, because the stroke below outlines the same star.
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(gold);
  cairo_set_source_rgb(cr, 0.25, 0.14, 0.02);
  cairo_set_line_width(cr, 0.025);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: tarnwick-icon SIZE FILE\n");
    return 2;
  }
  // Text that is not a number gives 0, which the range check rejects.
  int size = std::atoi(argv[1]);
  if (size < 16 || size > 1024) {
    std::fprintf(stderr, "tarnwick-icon: SIZE must be 16..1024\n");
    return 2;
  }
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
  cairo_t* cr = cairo_create(surface);
  cairo_scale(cr, size, size);
  drawIcon(cr);
  cairo_destroy(cr);
  // A surface that could not be created carries its error status to this call, so the check below
  // covers that failure too.
  cairo_status_t status = cairo_surface_write_to_png(surface, argv[2]);
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS) {
    std::fprintf(stderr, "tarnwick-icon: %s: %s\n", argv[2], cairo_status_to_string(status));
    return 1;
  }
  return 0;
}
