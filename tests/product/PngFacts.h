// PngFacts.h: what product tests need to know about a PNG picture the program wrote.
#pragma once

#include <filesystem>

namespace tarnwick::product {

struct PngFacts {
  bool readable = false;
  int width = 0;
  int height = 0;
  int distinctColours = 0;  // counted over a 64 x 64 grid of sample points, at most 4096
};

PngFacts readPngFacts(const std::filesystem::path& file);

}  // namespace tarnwick::product
