// SdlText.h: rasterises label text with SDL_ttf, using a fallback font for missing glyphs.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "scene/Renderer.h"

struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;

namespace platform {

// Turns a TextRequest into an RGBA surface: white text on transparent, laid out in lines.
//
// Fonts: the requested file first; a code point that font has no glyph for is drawn with the
// fallback font "fonts/fallback.ttc" (resolved through scene::FileUtils), and when that is
// missing too, with the system's sans-serif font found through fontconfig. The text is cut
// into runs of code points that share a font; runs sit on one baseline.
//
// Wrapping: at spaces, and between any two CJK characters (those scripts do not use spaces);
// a word wider than the line stands alone on its line. '\n' always breaks.
//
// Fonts are opened once per file and kept until the object dies; a label of another size sets
// the face's size anew (a face per size cost a copy of the font's tables each, megabytes for
// the CJK fallback). Game thread only (SDL_ttf is not thread-safe).
class SdlText {
 public:
  SdlText();
  ~SdlText();
  SdlText(const SdlText&) = delete;
  SdlText& operator=(const SdlText&) = delete;

  // The rendered text (caller frees it with SDL_FreeSurface), or null for empty text or
  // when no font at all can be opened.
  SDL_Surface* render(const scene::TextRequest& request);

  // The system font fontconfig picks for "sans-serif" (a full path), or "".
  static std::string systemSansFont();
  // The system font fontconfig picks for a pattern such as "sans-serif:lang=ja", or "".
  static std::string systemFont(const std::string& pattern);

 private:
  TTF_Font* font(const std::string& path, int pixelSize);

  struct OpenFont {
    TTF_Font* font = nullptr;  // null: the file could not be opened
    int size = 0;              // the pixel size the face is set to
  };
  std::map<std::string, OpenFont> fonts_;
  bool ready_ = false;
};

}  // namespace platform
