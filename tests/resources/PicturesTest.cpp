// PicturesTest.cpp: the built pictures, sheets and sound keep the promises the game relies on.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The folder comes from TARNWICK_BUILD_DIR. Without that variable the path is relative, so the
// tests must then be started from the build folder.
fs::path resources() {
  const char* build = std::getenv("TARNWICK_BUILD_DIR");
  return fs::path(build ? build : ".") / "resources";
}

// A loaded PNG with straight (not premultiplied) access to its pixels.
class Picture {
 public:
  // When loading fails, cairo hands back an error surface rather than null. The destructor can
  // therefore destroy it in either case, and the failure shows only through ok().
  explicit Picture(const fs::path& path) : s_(cairo_image_surface_create_from_png(path.c_str())) {}
  ~Picture() { cairo_surface_destroy(s_); }
  // The object owns its surface; a copied pointer would be destroyed twice.
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;

  // Check this before reading pixels: an error surface has no pixel data for raw() to point into.
  bool ok() const { return cairo_surface_status(s_) == CAIRO_STATUS_SUCCESS; }
  int width() const { return cairo_image_surface_get_width(s_); }
  int height() const { return cairo_image_surface_get_height(s_); }
  // Rows lie stride bytes apart, which may be more than 4 * width, so the offset must use the
  // stride. The four bytes are copied out as one native-endian word with alpha in the top byte and
  // blue in the lowest. Nothing checks x and y; callers must stay inside the picture.
  std::uint32_t raw(int x, int y) const {
    const auto* row = cairo_image_surface_get_data(s_) + y * cairo_image_surface_get_stride(s_);
    std::uint32_t px;
    std::memcpy(&px, row + 4 * x, 4);
    return px;
  }
  int alpha(int x, int y) const { return raw(x, y) >> 24; }
  // The weights add up to 1, so white gives 1.0 and pure red 0.299. Cairo keeps colours multiplied
  // by alpha, so a translucent pixel would read too dark.
  double luma(int x, int y) const {  // of an opaque pixel, 0..1
    const std::uint32_t p = raw(x, y);
    return (0.299 * ((p >> 16) & 0xFF) + 0.587 * ((p >> 8) & 0xFF) + 0.114 * (p & 0xFF)) / 255.0;
  }
  // The sizes are compared first, so that o.raw() is never asked for a pixel outside the other
  // picture.
  bool samePixels(const Picture& o) const {
    if (width() != o.width() || height() != o.height()) return false;
    for (int y = 0; y < height(); ++y) {
      for (int x = 0; x < width(); ++x) {
        if (raw(x, y) != o.raw(x, y)) return false;
      }
    }
    return true;
  }

 private:
  cairo_surface_t* s_;
};

// One resolution folder and the factor by which its pictures exceed the smallest set: a width of
// 674 there is 1348 at scale 2.
struct Set {
  const char* folder;
  int scale;
};
const Set kSets[] = {{"768x1024", 1}, {"1536x2048", 2}};

}  // namespace

// The board layer puts its 8 x 8 squares at (0.066765, 0.086053) of the picture from its lower
// left corner, 0.8664690 of it wide and high; the picture's squares must sit exactly there.
TEST(ContentPictures, BoardSquaresSitWhereTheBoardLayerPutsThem) {
  for (const auto& set : kSets) {
    for (const char* style : {"wood", "othello"}) {
      for (const char* skin : {"A", "B"}) {
        const fs::path path =
            resources() / set.folder / style / (std::string(skin) + "_chessboard.png");
        Picture board(path);
        ASSERT_TRUE(board.ok()) << path;
        const double w = board.width(), h = board.height();
        ASSERT_EQ(board.width(), 674 * set.scale) << path;
        // Both the left margin and the board's side are fractions of the width. At 674 pixels that
        // makes a margin of 45, a side of 584 and squares of 73.
        const double left = 0.066765 * w, inner = 0.8664690 * w;
        // The layer measures upwards from the lower edge but picture rows count downwards, so the
        // bottom margin and the board's side are both taken off the height.
        const double top = h - 0.086053 * h - 0.8664690 * h;
        const double side = inner / 8;
        for (int r = 0; r < 8; ++r) {
          // Each square is compared with its right neighbour, so the loop stops at the seventh
          // file.
          for (int f = 0; f + 1 < 8; ++f) {
            // Samples the centre of a square, the point that tolerates small shifts best. In the
            // small set, file 0 is read at x = 45 + 36.5, cut to 81.
            const auto at = [&](int file) {
              return board.luma(static_cast<int>(left + (file + 0.5) * side),
                                static_cast<int>(top + (r + 0.5) * side));
            };
            // The subtraction is turned round on dark squares, so a correct pattern gives a
            // positive difference everywhere. A board mirrored or shifted by one square would make
            // it negative.
            const bool light = (f + r) % 2 == 0;  // a8 (file 0, row 0) is light
            EXPECT_GT(light ? at(f) - at(f + 1) : at(f + 1) - at(f), 0.1)
                << path << " file " << f << " row " << r;
          }
        }
        // One pixel left of the playing area is the dark frame, one pixel inside is a8.
        const int y = static_cast<int>(top + 0.5 * side);
        EXPECT_GT(
            board.luma(static_cast<int>(left) + 1, y) - board.luma(static_cast<int>(left) - 1, y),
            0.2)
            << path;
        // The square inside the bottom edge is a1, a dark one since (0 + 7) % 2 is 1. Only a
        // change of pixel value across the edge is asked for, not a lighter inside.
        const int x = static_cast<int>(left + 0.5 * side);
        const int bottomEdge = static_cast<int>(top + inner);
        EXPECT_NE(board.raw(x, bottomEdge - 2), board.raw(x, bottomEdge + 2)) << path;
      }
    }
  }
}

TEST(ContentPictures, TileMaskIsAHardFifteenDegreeWedgeFromTwelveOClock) {
  for (const auto& set : kSets) {
    Picture mask(resources() / set.folder / "icon_level_mask.png");
    ASSERT_TRUE(mask.ok());
    // The width stands for both directions; the mask is read as a square.
    const int s = mask.width();
    for (int y = 0; y < s; ++y) {
      for (int x = 0; x < s; ++x) {
        const int a = mask.alpha(x, y);
        // A single smoothed edge pixel, with an alpha between the two values, fails the test.
        ASSERT_TRUE(a == 0 || a == 255) << x << "," << y << " alpha " << a;
      }
    }
    const double c = s / 2.0, r = s * 0.4;
    // Degrees run clockwise from the top: sine moves right, and cosine is subtracted because rows
    // grow downwards. 90 degrees lands at (c + r, c). With r at 0.4 of the side, each sample stays
    // inside the picture.
    const auto at = [&](double degrees) {
      const double t = degrees * 3.14159265358979 / 180;
      return mask.alpha(static_cast<int>(c + r * std::sin(t)),
                        static_cast<int>(c - r * std::cos(t)));
    };
    // 7.5 is the middle of a wedge from 0 to 15. The next two samples lie just outside its two
    // edges, and 180 is the opposite side.
    EXPECT_EQ(at(7.5), 255);
    EXPECT_EQ(at(-5), 0);
    EXPECT_EQ(at(22), 0);
    EXPECT_EQ(at(180), 0);
  }
}

TEST(ContentPictures, PressedButtonsDifferFromNormalOnesAndKeepTheirSize) {
  int pairs = 0;
  for (const auto& set : kSets) {
    // The iterator does not descend, so pictures in the style subfolders are not paired here.
    for (const auto& entry : fs::directory_iterator(resources() / set.folder)) {
      const std::string name = entry.path().filename().string();
      // The length test comes first because size() - 6 would wrap round for a shorter name.
      if (name.size() < 6 || name.compare(name.size() - 6, 6, "_0.png") != 0) continue;
      const fs::path pressed =
          entry.path().parent_path() / (name.substr(0, name.size() - 6) + "_1.png");
      // A "_0.png" picture without a "_1.png" partner is no button pair and is passed over.
      if (!fs::exists(pressed)) continue;
      Picture a(entry.path()), b(pressed);
      ASSERT_TRUE(a.ok() && b.ok()) << name;
      // Sizes need their own checks: samePixels() also returns false when they differ, which alone
      // would satisfy the last expectation.
      EXPECT_EQ(a.width(), b.width()) << name;
      EXPECT_EQ(a.height(), b.height()) << name;
      EXPECT_FALSE(a.samePixels(b)) << name;
      ++pairs;
    }
  }
  // Without this the test would pass when no pair was found at all.
  EXPECT_GT(pairs, 0);
}

// Every piece is drawn, the two styles differ, and white pieces are lighter than black ones.
TEST(ContentPictures, PiecesAreDrawnAndTheTwoStylesDiffer) {
  for (const auto& set : kSets) {
    for (const char* piece : {"pawn", "knight", "bishop", "rook", "queen", "king"}) {
      // Mean brightness of the flat drawing, white at index 0 and black at index 1.
      double mean[2] = {0, 0};
      for (int black = 0; black < 2; ++black) {
        const std::string tail = std::string(black ? "_black_" : "_white_") + piece + ".png";
        Picture flat(resources() / set.folder / ("2D" + tail));
        Picture shaded(resources() / set.folder / ("3D" + tail));
        ASSERT_TRUE(flat.ok() && shaded.ok()) << tail;
        // 73 is the side of one board square in the small set: 584 / 8.
        EXPECT_EQ(flat.width(), 73 * set.scale);
        EXPECT_FALSE(flat.samePixels(shaded)) << tail;
        int opaque = 0;
        double sum = 0;
        for (int y = 0; y < flat.height(); ++y) {
          for (int x = 0; x < flat.width(); ++x) {
            // Only solid pixels count, since luma() is meaningful for those alone.
            if (flat.alpha(x, y) == 255) {
              ++opaque;
              sum += flat.luma(x, y);
            }
          }
        }
        // At least a fifth of the square is solid piece, so it reads at phone size.
        EXPECT_GT(opaque, flat.width() * flat.height() / 5) << tail;
        // The expectation above does not stop the test, so a drawing without solid pixels still
        // gets here; max() keeps the division from being by zero.
        mean[black] = sum / std::max(1, opaque);
      }
      EXPECT_GT(mean[0], mean[1] + 0.3) << piece;
    }
  }
}

TEST(ContentPictures, SheetFramesLieInsideTheirTextures) {
  // Group 1 is the frame's name, 2 and 3 its corner, 4 and 5 its size. Only plain digits match, so
  // a negative or fractional rectangle is not found and shows up as a wrong frame count.
  const std::regex rect(
      R"(<key>([^<]+)</key>\s*<dict>\s*<key>frame</key>\s*<string>\{\{(\d+),(\d+)\},\{(\d+),(\d+)\}\}</string>)");
  for (const auto& set : kSets) {
    for (const char* sheet :
         {"quillfern_games_logo", "finchwell_main_logo", "ccactivityindicator"}) {
      std::ifstream f(resources() / set.folder / (std::string(sheet) + ".plist"));
      std::stringstream text;
      // A plist that cannot be opened leaves the text empty; no frame matches and the count below
      // fails.
      text << f.rdbuf();
      const std::string plist = text.str();
      Picture texture(resources() / set.folder / (std::string(sheet) + ".png"));
      ASSERT_TRUE(texture.ok()) << sheet;
      int frames = 0;
      // The iterator points into plist, which must therefore stay alive and unchanged during the
      // loop.
      for (std::sregex_iterator it(plist.begin(), plist.end(), rect), end; it != end; ++it) {
        const int x = std::stoi((*it)[2]), y = std::stoi((*it)[3]);
        const int w = std::stoi((*it)[4]), h = std::stoi((*it)[5]);
        EXPECT_LE(x + w, texture.width()) << (*it)[1];
        EXPECT_LE(y + h, texture.height()) << (*it)[1];
        EXPECT_GT(w, 0);
        ++frames;
      }
      // The count must be exact, so the loop cannot pass by matching nothing.
      EXPECT_EQ(frames, std::string(sheet) == "ccactivityindicator" ? 12 : 1) << sheet;
    }
  }
}

TEST(ContentSound, ClickIsAShortQuietMonoPcmWave) {
  std::ifstream f(resources() / "snd_set.wav", std::ios::binary);
  // The extra parentheses keep this from being parsed as a function declaration.
  std::vector<unsigned char> d((std::istreambuf_iterator<char>(f)),
                               std::istreambuf_iterator<char>());
  // Every fixed offset below lies in the first 44 bytes, so a shorter file must stop the test
  // here.
  ASSERT_GT(d.size(), 44u);
  // WAVE numbers are little-endian, so they are put together byte by byte: 0x10 0x00 gives 16.
  const auto u16 = [&](std::size_t i) { return d[i] | (d[i + 1] << 8); };
  const auto u32 = [&](std::size_t i) {
    return static_cast<std::uint32_t>(u16(i) | (u16(i + 2) << 16));
  };
  EXPECT_EQ(std::string(d.begin(), d.begin() + 4), "RIFF");
  EXPECT_EQ(std::string(d.begin() + 8, d.begin() + 12), "WAVE");
  EXPECT_EQ(u16(20), 1);   // PCM
  EXPECT_EQ(u16(22), 1);   // mono
  EXPECT_EQ(u16(34), 16);  // bits
  const std::uint32_t rate = u32(24), bytes = u32(40);
  // The header must be exactly 44 bytes with the samples running to the end of the file. The fixed
  // offsets and the loop from 44 rely on this.
  ASSERT_EQ(bytes + 44, d.size());
  // A mono 16-bit sample takes two bytes: 8820 bytes at 44100 Hz would last 0.1 s.
  const double seconds = bytes / 2.0 / rate;
  EXPECT_GT(seconds, 0.03);
  EXPECT_LT(seconds, 0.2);
  int peak = 0;
  for (std::size_t i = 44; i + 1 < d.size(); i += 2) {
    // The cast to int16_t brings the sign back, so 0xFFFF counts as -1 and not 65535. Widening to
    // int before abs() leaves room for 32768.
    peak = std::max(peak, std::abs(static_cast<int>(static_cast<std::int16_t>(u16(i)))));
  }
  EXPECT_GT(peak, 3000);                                       // audible
  EXPECT_LT(peak, 20000);                                      // soft: well below full scale
  EXPECT_EQ(static_cast<std::int16_t>(u16(d.size() - 2)), 0);  // ends in silence, no click-off
}
