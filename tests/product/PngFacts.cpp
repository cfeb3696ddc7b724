// PngFacts.cpp: PNG size and colour variety through cairo's PNG reader.
#include "tests/product/PngFacts.h"

#include <cairo.h>

#include <cstdint>
#include <cstring>
#include <set>

namespace tarnwick::product {

// Judges colour variety from a grid of 64 by 64 samples, so the count never exceeds 4096 and may
// be lower than the picture's true number.
PngFacts readPngFacts(const std::filesystem::path& file) {
  PngFacts facts;
  cairo_surface_t* surface = cairo_image_surface_create_from_png(file.c_str());
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return facts;
  }
  cairo_surface_flush(surface);
  facts.readable = true;
  facts.width = cairo_image_surface_get_width(surface);
  facts.height = cairo_image_surface_get_height(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  cairo_format_t format = cairo_image_surface_get_format(surface);
  std::set<std::uint32_t> colours;
  // Both formats store four bytes per pixel, which the offset below relies on; with another format
  // the count stays 0.
  if (data != nullptr && (format == CAIRO_FORMAT_ARGB32 || format == CAIRO_FORMAT_RGB24)) {
    for (int gy = 0; gy < 64; ++gy) {
      for (int gx = 0; gx < 64; ++gx) {
        // Multiplying before dividing spreads the samples and keeps them inside: width 768 gives
        // 0, 12, up to 756, and width 48 repeats some columns.
        int x = gx * facts.width / 64, y = gy * facts.height / 64;
        std::uint32_t pixel;
        std::memcpy(&pixel, data + y * stride + x * 4, sizeof pixel);
        colours.insert(pixel);
      }
    }
  }
  facts.distinctColours = static_cast<int>(colours.size());
  cairo_surface_destroy(surface);
  return facts;
}

}  // namespace tarnwick::product
