// Canvas.cpp: colours, shapes, soft shadows, text and the PNG/JPEG writer.
#include "tools/artgen/Canvas.h"

#include <jpeglib.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace artgen {

namespace {
// Supplies the drawing basics used by the painters: colour arithmetic, a repeatable random source,
// path builders, a shadow, text and picture output. The path builders only add to the current
// cairo path, so the caller sets the source and then fills or strokes. Output::picture runs a
// paint callback on a new surface scaled to design units, then passes the pixels to writeJpeg or
// Output::write according to the name. Either route adds one to count_, and a picture that cannot
// be opened or saved raises std::runtime_error.
constexpr double kPi = 3.14159265358979323846;
// Turns clock-face degrees into cairo's angles, which start at three o'clock: 0 becomes -pi/2
// (straight up) and 90 becomes 0 (right). Because y grows downwards, larger angles run clockwise.
double rad(double degrees) {
  return (degrees - 90.0) * kPi / 180.0;
}
}  // namespace

// Reads 0xRRGGBB and ignores the top eight bits, so alpha comes only from the second argument.
Colour Colour::hex(std::uint32_t rgb, double alpha) {
  return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, alpha};
}

// Alpha is blended along with the colour. t is not clamped, so a value outside 0..1 extrapolates.
Colour Colour::mix(const Colour& o, double t) const {
  return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t, a + (o.a - a) * t};
}

void setColour(cairo_t* cr, const Colour& c) {
  cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

void addStop(cairo_pattern_t* p, double offset, const Colour& c) {
  cairo_pattern_add_color_stop_rgba(p, offset, c.r, c.g, c.b, c.a);
}

// The state moves by a fixed odd step and the result is a scrambled copy, so the n-th value
// depends only on the seed and n. Adding or reordering draws changes the values later callers
// receive.
std::uint64_t Random::next() {
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// Keeps the top 53 bits, as many as a double holds exactly, and divides by 2^53, so the largest
// result is just below 1.
double Random::uniform() {
  return static_cast<double>(next() >> 11) / 9007199254740992.0;
}

void polyline(cairo_t* cr, std::initializer_list<Point> points) {
  bool first = true;
  for (const Point& p : points) {
    if (first) {
      cairo_move_to(cr, p.x, p.y);
    } else {
      cairo_line_to(cr, p.x, p.y);
    }
    first = false;
  }
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  // Limits the radius to half the shorter side, or opposite corners would overlap: a 32 x 8 bar
  // gets at most 4, which makes its ends semicircles.
  r = std::min(r, std::min(w, h) / 2);
  // cairo_arc draws a line from any current point to its start; a new sub-path prevents that. The
  // straight sides come from the same joining rule between the four arcs.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
  cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
  cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
  cairo_close_path(cr);
}

void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points) {
  cairo_new_sub_path(cr);
  for (int i = 0; i < points * 2; ++i) {
    const double r = (i % 2 == 0) ? outer : inner;
    // Outer and inner vertices alternate in steps of 180 / points degrees. Five points give ten
    // vertices 36 degrees apart, with vertex 0 at the top.
    const double a = rad(i * 180.0 / points);
    if (i == 0) {
      cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    } else {
      cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
  }
  cairo_close_path(cr);
}

void ringSector(cairo_t* cr, double cx, double cy, double rIn, double rOut, double a0, double a1) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, cy, rOut, rad(a0), rad(a1));
  // Runs back along the inner edge in the opposite direction, so the outline encloses just the
  // band. Cairo adds the joining line, and a sector across twelve o'clock, such as 350 to 10,
  // still spans 20 degrees.
  cairo_arc_negative(cr, cx, cy, rIn, rad(a1), rad(a0));
  cairo_close_path(cr);
}

void softShadow(cairo_t* cr, double dx, double dy, double spread, double alpha) {
  // Filling consumes the path, so a copy is replayed for each pass and once more at the end.
  cairo_path_t* path = cairo_copy_path(cr);
  cairo_save(cr);
  cairo_translate(cr, dx, dy);
  const int steps = 6;
  for (int i = steps; i >= 1; --i) {
    cairo_new_path(cr);
    cairo_append_path(cr, path);
    cairo_set_source_rgba(cr, 0, 0, 0, alpha / steps);
    // Half the stroke lies outside the shape, so pass i reaches spread * i / 6 beyond it. Each
    // pass has the same alpha; the fade comes from more passes overlapping near the shape.
    cairo_set_line_width(cr, spread * 2.0 * i / steps);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
  }
  cairo_restore(cr);
  // cairo_restore does not bring back a path, so it is rebuilt here, after the offset has been
  // undone, to leave the caller's shape in its original place.
  cairo_new_path(cr);
  cairo_append_path(cr, path);
  cairo_path_destroy(path);
}

void centredText(cairo_t* cr, const std::string& text, double cx, double cy, double size, bool bold,
                 const Colour& c) {
  cairo_save(cr);
  cairo_select_font_face(cr, "Linux Libertine O", CAIRO_FONT_SLANT_NORMAL,
                         bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
  cairo_text_extents_t ext;
  cairo_text_extents(cr, text.c_str(), &ext);
  // Centres the visible ink, not the advance width or baseline. With width 100 and x_bearing 2 at
  // cx 250, the pen starts at 198 and the ink spans 200 to 300.
  cairo_move_to(cr, cx - ext.width / 2 - ext.x_bearing, cy - ext.height / 2 - ext.y_bearing);
  setColour(cr, c);
  cairo_show_text(cr, text.c_str());
  cairo_restore(cr);
}

namespace {

void writeJpeg(const std::filesystem::path& path, cairo_surface_t* s) {
  const int w = cairo_image_surface_get_width(s);
  const int h = cairo_image_surface_get_height(s);
  const int stride = cairo_image_surface_get_stride(s);
  const unsigned char* data = cairo_image_surface_get_data(s);
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) throw std::runtime_error("cannot write " + path.string());
  jpeg_compress_struct info;
  jpeg_error_mgr err;
  // The error handler has to be in place before jpeg_create_compress, which can itself report
  // errors.
  info.err = jpeg_std_error(&err);
  jpeg_create_compress(&info);
  jpeg_stdio_dest(&info, f);
  info.image_width = static_cast<JDIMENSION>(w);
  info.image_height = static_cast<JDIMENSION>(h);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  // The defaults depend on in_color_space, so that is set first; quality follows because the
  // defaults would overwrite it.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 90, TRUE);
  jpeg_start_compress(&info, TRUE);
  std::vector<unsigned char> row(static_cast<std::size_t>(w) * 3);
  while (info.next_scanline < info.image_height) {
    // Cairo's ARGB32 is native-endian premultiplied; the picture was painted opaque.
    const auto* px = reinterpret_cast<const std::uint32_t*>(data + info.next_scanline * stride);
    for (int x = 0; x < w; ++x) {
      row[x * 3 + 0] = (px[x] >> 16) & 0xFF;
      row[x * 3 + 1] = (px[x] >> 8) & 0xFF;
      row[x * 3 + 2] = px[x] & 0xFF;
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  // Finishing writes the remaining buffered data to f, so it must come before fclose.
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::fclose(f);
}

}  // namespace

void Output::picture(const std::string& relName, double w, double h,
                     const std::function<void(cairo_t*)>& paint) {
  const int pw = static_cast<int>(std::lround(w * scale_));
  const int ph = static_cast<int>(std::lround(h * scale_));
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pw, ph);
  cairo_t* cr = cairo_create(s);
  // The match is case-sensitive and needs a character before the extension; other names are
  // written as PNG.
  const bool jpeg = relName.size() > 4 && relName.compare(relName.size() - 4, 4, ".jpg") == 0;
  if (jpeg) {
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
  }
  cairo_scale(cr, scale_, scale_);
  paint(cr);
  cairo_destroy(cr);
  // Completes pending drawing before writeJpeg reads the pixel memory directly.
  cairo_surface_flush(s);
  if (jpeg) {
    const auto path = root_ / relName;
    std::filesystem::create_directories(path.parent_path());
    writeJpeg(path, s);
    ++count_;
  } else {
    write(relName, s);
  }
  cairo_surface_destroy(s);
}

// The surface stays the caller's to destroy. count_ rises only after a successful save.
void Output::write(const std::string& relName, cairo_surface_t* surface) {
  const auto path = root_ / relName;
  std::filesystem::create_directories(path.parent_path());
  if (cairo_surface_write_to_png(surface, path.c_str()) != CAIRO_STATUS_SUCCESS) {
    throw std::runtime_error("cannot write " + path.string());
  }
  ++count_;
}

void Output::note(const std::string& relName, const std::string& text) {
  const auto path = root_ / relName;
  std::filesystem::create_directories(path.parent_path());
  std::ofstream f(path, std::ios::binary);
  f << text;
  // A failed open leaves the stream in a failed state, so this one test covers both opening and
  // writing. Notes are not added to count_.
  if (!f) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace artgen
