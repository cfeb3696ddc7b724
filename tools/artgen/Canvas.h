// Canvas.h: drawing surfaces in design units, colours, common shapes and the picture writer.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>

namespace artgen {

// An sRGB colour with alpha, components 0..1.
struct Colour {
  double r = 0, g = 0, b = 0, a = 1;
  static Colour hex(std::uint32_t rgb, double alpha = 1.0);
  Colour mix(const Colour& other, double t) const;  // t = 0 gives *this, 1 gives other
  Colour withAlpha(double alpha) const { return {r, g, b, alpha}; }
};

void setColour(cairo_t* cr, const Colour& c);
void addStop(cairo_pattern_t* p, double offset, const Colour& c);

// A deterministic pseudo-random source (splitmix64), so every build draws the same grain.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next();
  double uniform();  // [0, 1)
  double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }

 private:
  std::uint64_t state_;
};

// A point in the current user space.
struct Point {
  double x = 0, y = 0;
};

// Shapes, all in the current user space.
// An open path through `points` in order (a new sub-path at the first); close or stroke it after.
void polyline(cairo_t* cr, std::initializer_list<Point> points);
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double radius);
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points = 5);
// A ring sector from angle a0 to a1 in degrees, 0 at twelve o'clock, growing clockwise.
void ringSector(cairo_t* cr, double cx, double cy, double rInner, double rOuter, double a0,
                double a1);

// A soft shadow of the current path: the path is stroked several times with falling alpha.
// The path is kept.
void softShadow(cairo_t* cr, double dx, double dy, double spread, double alpha);

// Centred text in the given font family, bold or not, size in design units.
void centredText(cairo_t* cr, const std::string& text, double cx, double cy, double size, bool bold,
                 const Colour& c);

// Where pictures go and at what pixel density. A picture of w x h design units becomes a PNG
// of round(w * scale) x round(h * scale) pixels; the painter draws in design units.
class Output {
 public:
  Output(std::filesystem::path root, double scale) : root_(std::move(root)), scale_(scale) {}

  double scale() const { return scale_; }
  const std::filesystem::path& root() const { return root_; }
  int count() const { return count_; }

  // relName may include a subfolder ("wood/A_chessboard.png"). A ".jpg" name is written as
  // a baseline JPEG (quality 90) of the picture on an opaque background.
  void picture(const std::string& relName, double w, double h,
               const std::function<void(cairo_t*)>& paint);
  // A raw image surface for callers that assemble sheets themselves; written as PNG.
  void write(const std::string& relName, cairo_surface_t* surface);
  void note(const std::string& relName, const std::string& text);  // a text file

 private:
  std::filesystem::path root_;
  double scale_;
  int count_ = 0;
};

}  // namespace artgen
