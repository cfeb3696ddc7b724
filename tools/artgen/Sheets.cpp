// Sheets.cpp: packing frames into one texture and writing its frames/metadata property list.
#include "tools/artgen/Sheets.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace artgen {

namespace {

// Builds the nested form used in the property list: rect(2, 0, 64, 32) gives "{{2,0},{64,32}}".
std::string rect(int x, int y, int w, int h) {
  std::ostringstream s;
  s << "{{" << x << ',' << y << "},{" << w << ',' << h << "}}";
  return s.str();
}

std::string size(int w, int h) {
  std::ostringstream s;
  s << '{' << w << ',' << h << '}';
  return s.str();
}

}  // namespace

// Works in three passes over the frames: place them, paint them, then list them. placed[i] belongs
// to frames[i] throughout, so the passes must keep the same order. perRow must not be zero once
// there is a second frame, as it is used as a divisor.
void writeSheet(Output& out, const std::string& base, const std::vector<Frame>& frames,
                int perRow) {
  constexpr int kGap = 2;  // pixels between frames, so filtering never bleeds across
  struct Placed {
    int x, y, w, h;
  };
  std::vector<Placed> placed;
  int x = 0, y = 0, rowHeight = 0, sheetW = 0, sheetH = 0;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    // With perRow = 3 a new row opens at frames 3 and 6, below the tallest frame of the row
    // before.
    if (i > 0 && static_cast<int>(i) % perRow == 0) {
      x = 0;
      y += rowHeight + kGap;
      rowHeight = 0;
    }
    // Sizes are rounded to whole pixels before placing, so the painted area and the listed
    // rectangle agree: 33 units at scale 1.5 become 50 pixels.
    const int w = static_cast<int>(std::lround(frames[i].w * out.scale()));
    const int h = static_cast<int>(std::lround(frames[i].h * out.scale()));
    placed.push_back({x, y, w, h});
    x += w + kGap;
    rowHeight = std::max(rowHeight, h);
    // x already includes the gap after this frame, so it is taken off again. Frames 10 and 20 wide
    // leave x at 34 and the sheet 32 wide.
    sheetW = std::max(sheetW, x - kGap);
    sheetH = std::max(sheetH, y + h);
  }

  cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, sheetW, sheetH);
  cairo_t* cr = cairo_create(sheet);
  for (std::size_t i = 0; i < frames.size(); ++i) {
    cairo_save(cr);
    // The clip and the offset are set in pixels, before the scale, so a frame cannot paint into
    // its neighbour. Its paint function then works in design units from (0, 0), and the restore
    // drops both clip and transform for the next frame.
    cairo_rectangle(cr, placed[i].x, placed[i].y, placed[i].w, placed[i].h);
    cairo_clip(cr);
    cairo_translate(cr, placed[i].x, placed[i].y);
    cairo_scale(cr, out.scale(), out.scale());
    frames[i].paint(cr);
    cairo_restore(cr);
  }
  cairo_destroy(cr);
  // The flush completes pending drawing before the surface's pixels are read for the file.
  cairo_surface_flush(sheet);
  out.write(base + ".png", sheet);
  cairo_surface_destroy(sheet);

  std::ostringstream p;
  p << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    << "<plist version=\"1.0\">\n<dict>\n\t<key>frames</key>\n\t<dict>\n";
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const auto& f = placed[i];
    // Names go into the XML unescaped, so they must not contain characters such as & or <. Frames
    // are not trimmed, which is why the offset is zero and the source rectangle is the full frame.
    p << "\t\t<key>" << frames[i].name << "</key>\n\t\t<dict>\n"
      << "\t\t\t<key>frame</key>\n\t\t\t<string>" << rect(f.x, f.y, f.w, f.h) << "</string>\n"
      << "\t\t\t<key>offset</key>\n\t\t\t<string>{0,0}</string>\n"
      << "\t\t\t<key>rotated</key>\n\t\t\t<false/>\n"
      << "\t\t\t<key>sourceColorRect</key>\n\t\t\t<string>" << rect(0, 0, f.w, f.h) << "</string>\n"
      << "\t\t\t<key>sourceSize</key>\n\t\t\t<string>" << size(f.w, f.h) << "</string>\n"
      << "\t\t</dict>\n";
  }
  p << "\t</dict>\n\t<key>metadata</key>\n\t<dict>\n"
    << "\t\t<key>format</key>\n\t\t<integer>2</integer>\n"
    << "\t\t<key>realTextureFileName</key>\n\t\t<string>" << base << ".png</string>\n"
    << "\t\t<key>size</key>\n\t\t<string>" << size(sheetW, sheetH) << "</string>\n"
    << "\t\t<key>textureFileName</key>\n\t\t<string>" << base << ".png</string>\n"
    << "\t</dict>\n</dict>\n</plist>\n";
  out.note(base + ".plist", p.str());
}

}  // namespace artgen
